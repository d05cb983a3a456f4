// The splash and about windows: picture, version line and platform line.
#include "aboutwindow.h"

#include "general/ui/msgbox.h"
#include "general/ui/window.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace ruziv::shell {

// A pond between its banks with the water line and the program's name.
QPixmap ProgramPicture()
{
    // The water is painted before the bank, so the bank's slopes cover the water's slanted sides:
    // both reach (120, 130) and (240, 130) and are about x 84 and 276 at height 80; the blue line
    // then marks the water's top edge.
    QPixmap pm(360, 150);
    pm.fill(QColor(224, 255, 255));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPolygonF bank{{0, 60},   {70, 60},  {120, 130}, {240, 130},
                         {290, 60}, {360, 60}, {360, 150}, {0, 150}};
    QPolygonF water{{84, 80}, {276, 80}, {240, 130}, {120, 130}};
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 150, 220));
    p.drawPolygon(water);
    p.setBrush(QColor(160, 192, 160));
    p.drawPolygon(bank);
    p.setPen(QPen(QColor(0, 0, 255), 2));
    p.drawLine(QPointF(84, 80), QPointF(276, 80));
    p.setPen(QColor(32, 32, 32));
    QFont f = p.font();
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    // The name fills the band from 8 to 48 and the subtitle the band from 40 to 60, above the
    // banks that start at height 60.
    p.drawText(QRectF(0, 8, 360, 40), Qt::AlignCenter, QStringLiteral("ruziv"));
    f.setPixelSize(13);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRectF(0, 40, 360, 20), Qt::AlignCenter, QStringLiteral("雨水調整池の水理計算"));
    return pm;
}

namespace {
QLabel *pictureLabel(QWidget *parent)
{
    auto *picture = new QLabel(parent);
    picture->setPixmap(ProgramPicture());
    picture->setAlignment(Qt::AlignCenter);
    return picture;
}
} // namespace

QString VersionLine()
{
    // RUZIV_VERSION is split at its dots; missing parts read as 0 and parts past the third are
    // dropped, so "2.1" gives "Version 2.1.0".
    const QStringList parts = QStringLiteral(RUZIV_VERSION).split('.');
    auto part = [&](int i) { return i < parts.size() ? parts[i] : QStringLiteral("0"); };
    return QStringLiteral("Version ") + part(0) + "." + part(1) + "." + part(2);
}

QString PlatformLine()
{
    // qVersion gives the version of the Qt library the program runs with, not the one it was built
    // with.
    return QStringLiteral("for Linux (Qt ") + QString::fromLatin1(qVersion()) + QLatin1Char(')');
}

frmSplash::frmSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pictureLabel(this));
    auto *version = new QLabel(VersionLine(), this);
    auto *platform = new QLabel(PlatformLine(), this);
    for (QLabel *l : {version, platform}) {
        l->setAlignment(Qt::AlignCenter);
        layout->addWidget(l);
    }
    setStyleSheet(QStringLiteral("background: white;"));
    // The size is settled before centring, so rect() is the final size; without a primary screen
    // the window keeps its place.
    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // The WindowTopMost mark set here is cleared again in the destructor.
    kx::WindowTopMost(this, true);
}

frmSplash::~frmSplash()
{
    kx::WindowTopMost(this, false);
}

frmAbout::frmAbout(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pictureLabel(this));
    layout->addWidget(new QLabel(VersionLine(), this));
    // The executable's file name without its folder, two spaces, then the platform line.
    layout->addWidget(new QLabel(QFileInfo(QCoreApplication::applicationFilePath()).fileName() +
                                     QStringLiteral("  ") + PlatformLine(),
                                 this));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void frmAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // kx::MsgBeep runs after the base class has handled the show, each time the dialog appears.
    kx::MsgBeep(kx::MB_ICONASTERISK);
}

} // namespace ruziv::shell
