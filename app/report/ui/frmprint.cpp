// The print dialog and the printer set-up.
#include "frmprint.h"

#include "printing.h"
#include "reportuitexts.h"

#include "controls/errortipbox.h"
#include "controls/fieldmaker.h"
#include "controls/numberbox.h"
#include "controls/updown.h"
#include "general/message.h"
#include "general/ui/window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace ruziv::reportui {

namespace {
// The ids of the range options.
enum RangeOption { AllPages = 0, PageRange = 1 };

// The picture of collated (1 2 3, 1 2 3) or uncollated (1 1, 2 2, 3 3) copies.
class CollatePicture : public QWidget {
public:
    explicit CollatePicture(QCheckBox *collate, QWidget *parent)
        : QWidget(parent), m_collate(collate)
    {
        // Room for two stacks of sheets side by side.
        setFixedSize(110, 44);
    }

protected:
    // Collated: each stack draws its three sheets back to front, numbered 3, 2, 1, so 1 lies in
    // front. Uncollated: k == 2 is skipped, leaving two sheets per stack, both labelled with the
    // stack's number: 1 1 and 2 2. Grey outlines while disabled.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const bool collated = m_collate->isChecked();
        for (int set = 0; set < 2; ++set)
            for (int k = 0; k < 3; ++k) {
                const int number = collated ? 3 - k : 2 - set;
                if (!collated && k == 2)
                    continue;
                const QRect sheet(4 + set * 55 + k * 8, 4 + k * 5, 24, 30);
                p.fillRect(sheet, Qt::white);
                p.setPen(isEnabled() ? Qt::black : Qt::gray);
                p.drawRect(sheet);
                p.drawText(sheet, Qt::AlignCenter, QString::number(collated ? number : set + 1));
            }
    }

private:
    QCheckBox *m_collate;
};

QString PrinterNameOrNone(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("（プリンタがありません）") : name;
}
} // namespace

PrinterDialog SystemPrinterDialog(QWidget *parent)
{
    // The dialog is a function so a caller can put another in its place; setOptions({}) turns off
    // every optional part of the system dialog.
    return [parent](QPrinter &printer) {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(reportuitext::PrinterSetupTitle());
        dialog.setOptions({});
        return dialog.exec() == QDialog::Accepted;
    };
}

// Starts from the saved settings. An unknown paper code, or paper other than A4 or A4Small, or
// landscape, asks a question: Yes keeps the choice, No reopens the dialog with the printer as
// changed, Cancel returns false without saving. Only a kept choice is saved.
bool PrinterSetup(MessageSink &sink, const PrinterDialog &dialog)
{
    QPrinter printer(QPrinter::HighResolution);
    ApplyPrinterSettings(printer, SavedPrinterSettings());
    for (;;) {
        if (!dialog(printer))
            return false;
        const int code = PaperSizeCode(printer);
        const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
        QString question;
        if (code >= papersize::Unknown)
            question = reportuitext::UnknownPaperQuestion();
        else if ((code != papersize::A4 && code != papersize::A4Small) || landscape)
            question = reportuitext::NotA4PortraitQuestion();
        if (!question.isEmpty()) {
            const int answer = sink.message(
                question, kx::MB_YESNOCANCEL | kx::MB_ICONEXCLAMATION | kx::MB_DEFBUTTON2,
                reportuitext::PrinterSetupTitle());
            if (answer == kx::IDNO)
                continue;
            if (answer != kx::IDYES)
                return false;
        }
        SavedPrinterSettings() = SettingsOfPrinter(printer);
        return true;
    }
}

frmPrint::frmPrint(const report::ReportDocument &doc, const QString &title,
                   const QString &composedDevice, MessageSink &sink, QWidget *parent)
    : QDialog(parent), m_doc(doc), m_title(title), m_composedDevice(composedDevice), m_sink(sink)
{
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("印刷"));
    QWidget *printerBox = printerGroup();
    QWidget *rangeBox = rangeGroup(doc.pageCount());
    QWidget *copiesBox = copiesGroup();

    auto *start = new QPushButton(QStringLiteral("印刷開始"), this);
    start->setObjectName(QStringLiteral("cmdPrint"));
    start->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("中止"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(start);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(printerBox);
    layout->addWidget(rangeBox);
    layout->addWidget(copiesBox);
    layout->addLayout(buttons);

    // The groups are built before these connections because they need m_from, m_to, m_copies and
    // m_range.
    connect(start, &QPushButton::clicked, this, [this] { StartPrinting(); });
    // the numeric fields keep Enter to themselves: here it presses the default button
    for (kx::NumberBox *box : {m_from, m_to, m_copies})
        connect(box, &kx::NumberBox::KeyPress, start, [start](int key) {
            // 13 is Enter; animateClick presses the default button visibly.
            if (key == 13)
                start->animateClick();
        });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_range, &QButtonGroup::idToggled, this, [this] { rangeChanged(); });

    // Starts with all pages, range 1 to the page count, one copy, uncollated; rangeChanged then
    // disables the range fields and probe may disable copies.
    m_range->button(AllPages)->setChecked(true);
    m_from->setNumber(QStringLiteral("1"));
    m_to->setNumber(QString::number(doc.pageCount()));
    m_copies->setNumber(QStringLiteral("1"));
    m_collate->setChecked(false);
    rangeChanged();
    probe();
    place();
}

QWidget *frmPrint::printerGroup()
{
    auto *printerBox = new QGroupBox(QStringLiteral("使用するﾌﾟﾘﾝﾀ"), this);
    m_printer = new QLabel(printerBox);
    m_printer->setObjectName(QStringLiteral("lblPrinter"));
    auto *settings = new QPushButton(QStringLiteral("設定(&S)..."), printerBox);
    settings->setObjectName(QStringLiteral("cmdSetting"));
    connect(settings, &QPushButton::clicked, this, &frmPrint::Settings);
    auto *pl = new QHBoxLayout(printerBox);
    pl->addWidget(m_printer, 1);
    pl->addWidget(settings);
    return printerBox;
}

QWidget *frmPrint::rangeGroup(int pageCount)
{
    auto *rangeBox = new QGroupBox(QStringLiteral("印刷範囲"), this);
    m_range = new QButtonGroup(this);
    auto *all = new QRadioButton(QStringLiteral("全%1ﾍﾟｰｼﾞ(&A)").arg(pageCount), rangeBox);
    all->setObjectName(QStringLiteral("optAll"));
    auto *pages = new QRadioButton(QStringLiteral("ﾍﾟｰｼﾞ指定(&G)"), rangeBox);
    pages->setObjectName(QStringLiteral("optPages"));
    m_range->addButton(all, AllPages);
    m_range->addButton(pages, PageRange);
    const kx::FieldMaker make(rangeBox, kx::FieldStyle().fixedWidth(60));
    m_from = make.number(QStringLiteral("txtFrom"), QStringLiteral("0"), {}, 4);
    m_to = make.number(QStringLiteral("txtTo"), QStringLiteral("0"), {}, 4);
    // The arrows stay within 1 and at least 1, even for a report with no pages.
    const int last = std::max(1, pageCount);
    m_fromUpDown = make.upDownWithin(m_from, QStringLiteral("txtFromUpDown"), 1, last);
    m_toUpDown = make.upDownWithin(m_to, QStringLiteral("txtToUpDown"), 1, last);
    auto *fromLabel = new QLabel(QStringLiteral("ﾍﾟｰｼﾞから(&F)"), rangeBox);
    fromLabel->setBuddy(m_from);
    auto *toLabel = new QLabel(QStringLiteral("ﾍﾟｰｼﾞまで(&T)"), rangeBox);
    toLabel->setBuddy(m_to);
    auto *rl = new QGridLayout(rangeBox);
    rl->addWidget(all, 0, 0, 1, 6);
    rl->addWidget(pages, 1, 0, 1, 6);
    rl->addWidget(m_from, 2, 0);
    rl->addWidget(m_fromUpDown, 2, 1);
    rl->addWidget(fromLabel, 2, 2);
    rl->addWidget(m_to, 2, 3);
    rl->addWidget(m_toUpDown, 2, 4);
    rl->addWidget(toLabel, 2, 5);
    return rangeBox;
}

QWidget *frmPrint::copiesGroup()
{
    auto *copiesBox = new QGroupBox(QStringLiteral("印刷部数"), this);
    const kx::FieldMaker make(copiesBox, kx::FieldStyle().fixedWidth(60));
    m_copies = make.number(QStringLiteral("txtCopies"), QStringLiteral("0"), {}, 3);
    m_copiesUpDown = make.upDownWithin(m_copies, QStringLiteral("txtCopiesUpDown"), 1, 999);
    m_collate = make.check(QStringLiteral("chkCollate"), QStringLiteral("部単位で印刷(&O)"));
    m_collatePicture = new CollatePicture(m_collate, copiesBox);
    connect(m_collate, &QCheckBox::toggled, m_collatePicture,
            [this] { m_collatePicture->update(); });
    auto *cl = new QGridLayout(copiesBox);
    kx::AddFieldRow(cl, 0, {QStringLiteral("部数(&C)"), m_copies, {}, m_copiesUpDown});
    // Column 2 takes the spare width.
    cl->setColumnStretch(2, 1); // the room left over lies beside the arrows
    cl->addWidget(m_collate, 1, 0, 1, 3);
    cl->addWidget(m_collatePicture, 0, 3, 2, 1);
    return copiesBox;
}

void frmPrint::place()
{
    QWidget *main = parentWidget() ? parentWidget()->window() : nullptr;
    if (!main)
        return;
    const double tx = kx::TwipsPerPixelX(this), ty = kx::TwipsPerPixelY(this);
    adjustSize();
    // 440 and 1200 twips from the main window's corner, kept 30 twips inside the right edge and
    // 400 above the bottom of the screen's free area, never negative; at 15 twips per pixel that
    // is 29 px right and 80 px down.
    QPoint at = main->geometry().topLeft() + QPoint(int(440 / tx), int(1200 / ty));
    if (const QScreen *screen = main->screen()) {
        const QRect s = screen->availableGeometry();
        at.setX(std::max(0, std::min(at.x(), s.right() - int(30 / tx) - width())));
        at.setY(std::max(0, std::min(at.y(), s.bottom() - int(400 / ty) - height())));
    }
    move(at);
}

void frmPrint::probe()
{
    const QString device = SavedPrinterSettings().DeviceName;
    m_printer->setText(PrinterNameOrNone(device));
    const PrinterAbilities can = ProbePrinter(device);
    m_copies->setEnabled(can.copies);
    m_copiesUpDown->setEnabled(can.copies);
    // Without copy support the count is forced back to 1.
    if (!can.copies)
        m_copies->setNumber(QStringLiteral("1"));
    m_collate->setEnabled(can.collate);
    m_collatePicture->setEnabled(can.collate);
}

void frmPrint::rangeChanged()
{
    const bool pages = m_range->checkedId() == PageRange;
    for (QWidget *w : {static_cast<QWidget *>(m_from), static_cast<QWidget *>(m_to),
                       static_cast<QWidget *>(m_fromUpDown), static_cast<QWidget *>(m_toUpDown)})
        w->setEnabled(pages);
}

void frmPrint::Settings()
{
    // A copy is taken first because PrinterSetup replaces the saved settings.
    const PrinterSettings before = SavedPrinterSettings();
    if (!PrinterSetup(m_sink, printerDialog ? printerDialog : SystemPrinterDialog(this)))
        return;
    const PrinterSettings &now = SavedPrinterSettings();
    // The note covers a device other than the one the report was composed for, and a change of
    // orientation or paper size.
    const QString note = reportuitext::PrinterChangedNote(now.DeviceName != m_composedDevice,
                                                          now.Orientation != before.Orientation ||
                                                              now.PaperSize != before.PaperSize);
    if (!note.isEmpty())
        m_sink.message(note, kx::MB_ICONASTERISK, reportuitext::PrintTitle());
    probe();
}

bool frmPrint::StartPrinting()
{
    int first = 1, last = m_doc.pageCount();
    if (m_range->checkedId() == PageRange) {
        // The range is clamped: of 10 pages, 0 to 25 gives 1 to 10, and 7 to 3 gives 7 to 7. All
        // pages of an empty report gives 1 to 0.
        first = std::clamp(m_from->Number().toInt(), 1, std::max(1, last));
        last = std::clamp(m_to->Number().toInt(), first, std::max(1, last));
    }
    QPrinter printer(QPrinter::HighResolution);
    ApplyPrinterSettings(printer, SavedPrinterSettings());
    // Copies and collation are set only when probe left them enabled.
    if (m_copies->isEnabled())
        printer.setCopyCount(std::max(1, m_copies->Number().toInt()));
    if (m_collate->isEnabled())
        printer.setCollateCopies(m_collate->isChecked());
    printer.setDocName(PrintJobName(m_title, first, last));
    // configurePrinter sees the printer after all settings, so it can override any of them.
    if (configurePrinter)
        configurePrinter(printer);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Printing needs a saved device name unless the output is PDF.
    const bool usable = !SavedPrinterSettings().DeviceName.isEmpty() ||
                        printer.outputFormat() == QPrinter::PdfFormat;
    const bool ok = usable && PrintPages(m_doc, printer, first, last);
    // The cursor comes back before any failure message.
    QApplication::restoreOverrideCursor();
    if (!ok)
        m_sink.message(reportuitext::PrintFailed(), kx::MB_ICONHAND, reportuitext::Title());
    // The dialog closes whether or not printing succeeded; the result is only returned.
    accept();
    return ok;
}

} // namespace ruziv::reportui
