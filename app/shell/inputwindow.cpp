// The input-window seam: the base class, the factory per Tag and the placeholder window shown
// until the input windows are built.
#include "inputwindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace ruziv::shell {

namespace {
InputWindowFactory &factoryRef()
{
    static InputWindowFactory factory;
    return factory;
}

class PlaceholderWindow : public InputWindow {
public:
    explicit PlaceholderWindow(const QString &tag) : InputWindow(tag)
    {
        auto *label = new QLabel(
            InputWindowCaption(tag) + QStringLiteral("\n\nこの入力ウィンドウは準備中です。"), this);
        label->setAlignment(Qt::AlignCenter);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(label);
        resize(420, 260);
    }
};
} // namespace

InputWindow::InputWindow(const QString &tag, QWidget *parent) : QWidget(parent), m_tag(tag)
{
    setObjectName(QStringLiteral("frmInp") + tag);
    setWindowTitle(InputWindowCaption(tag));
    setAttribute(Qt::WA_DeleteOnClose);
}

void InputWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit unloading(false);
}

QString InputWindow::HelpPage() const
{
    return QStringLiteral("input-%1.html").arg(m_tag.toLower());
}

QStringList &windowTagsRef()
{
    static QStringList tags;
    return tags;
}

void SetInputWindowFactory(InputWindowFactory factory, const QStringList &windowTags)
{
    factoryRef() = std::move(factory);
    windowTagsRef() = factoryRef() ? windowTags : QStringList();
}

bool ShowsCheckFailures(const QString &tag)
{
    return windowTagsRef().contains(tag);
}

InputWindow *MakeInputWindow(const QString &tag, frmMain &main)
{
    if (factoryRef())
        if (InputWindow *w = factoryRef()(tag, main))
            return w;
    return new PlaceholderWindow(tag);
}

QString InputWindowCaption(const QString &tag)
{
    if (tag == QLatin1String("Kouu"))
        return QStringLiteral("降雨データ");
    if (tag == QLatin1String("Shogen"))
        return QStringLiteral("調整池諸元");
    if (tag == QLatin1String("Keijo"))
        return QStringLiteral("調整池形状");
    if (tag == QLatin1String("Graph"))
        return QStringLiteral("グラフ設定");
    return QStringLiteral("初期データ");
}

} // namespace ruziv::shell
