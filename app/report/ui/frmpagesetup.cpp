// The page-setup window: the four tabs, filling from the case's options, the checks with the
// balloon, OK, and the template write of "現在の設定を既定値とする".
#include "frmpagesetup.h"

#include "reportuitexts.h"

#include "app/calc/checks.h"
#include "app/calc/pagefields.h"
#include "app/case/casetemplate.h"
#include "app/report/fonts.h"
#include "controls/errortipbox.h"
#include "controls/fieldmaker.h"
#include "controls/numberbox.h"
#include "controls/updown.h"
#include "general/message.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ruziv::reportui {

namespace {
// The ids of the colour options.
enum ColourOption { Monochrome = 0, InColour = 1 };

// The index of an entry is the value stored for an item's position. fillItem accepts 0..6, which
// matches these seven entries.
const char *const Positions[] = {"印刷しない", "ページ上左",   "ページ上中央", "ページ上右",
                                 "ページ下左", "ページ下中央", "ページ下右"};
// Only these sizes can be chosen. A stored size that is not listed falls back to the item's
// default in fillItem.
const int Sizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20};
// The first entry is shown when the case has no format. The combo is editable, so other formats
// can be typed.
const char *const Formats[] = {"#", "- # -", "(#)", "P.#", "Page #"};
// The report's own font names, offered when they stand for an installed font.
const char *const ReportFonts[] = {"ＭＳ 明朝",       "ＭＳ ゴシック", "ＭＳ Ｐ明朝",
                                   "ＭＳ Ｐゴシック", "Century",       "Arial"};

// The picture of the chosen page frame: a small sheet with lines of text.
class FramePicture : public QWidget {
public:
    // Keeps the frame button group and reads its checked id on every paint. The idToggled
    // connection in frameTab triggers the repaint.
    explicit FramePicture(QButtonGroup *border, QWidget *parent) : QWidget(parent), m_border(border)
    {
        setFixedSize(90, 120);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Draws a white sheet over a grey shadow offset 3 px, with grey lines every 7 px for text.
        const QRect sheet(5, 2, 80, 113);
        p.fillRect(sheet.translated(3, 3), Qt::gray);
        p.fillRect(sheet, Qt::white);
        p.setPen(Qt::black);
        p.drawRect(sheet);
        const QRect inner = sheet.adjusted(10, 10, -10, -10);
        p.setPen(QColor(160, 160, 160));
        for (int y = inner.top() + 8; y < inner.bottom() - 4; y += 7)
            p.drawLine(inner.left() + 4, y, inner.right() - 4, y);
        p.setPen(QPen(Qt::black, 1.5));
        // The checked id is read as a PageFrame. None, or no checked button, draws no frame.
        switch (PageFrame(m_border->checkedId())) {
        case PageFrame::TopAndBottom:
            p.drawLine(inner.topLeft(), inner.topRight());
            p.drawLine(inner.bottomLeft(), inner.bottomRight());
            break;
        case PageFrame::Box:
            p.drawRect(inner);
            break;
        default:
            break;
        }
    }

private:
    QButtonGroup *m_border;
};

// The literals here are UTF-8 in the source, so they are converted with fromUtf8 rather than as
// Latin-1.
QString Text(const char *s)
{
    return QString::fromUtf8(s);
}
} // namespace

// A report font is added only when it is installed. Duplicates are removed and the list is sorted,
// so the report fonts sit among the installed ones in alphabetical order.
QStringList PageSetupFonts(const QStringList &installed)
{
    QStringList fonts = installed;
    for (const char *f : ReportFonts)
        if (report::IsFontInstalled(Text(f)))
            fonts << Text(f);
    fonts.removeDuplicates();
    fonts.sort();
    return fonts;
}

// m_fonts is built in the initialiser list because makeItem fills every font combo from it while
// the tabs are built below.
frmPageSetup::frmPageSetup(CaseOptions &options, const QStringList &fonts,
                           const TemplateFiles &templates, MessageSink &sink, QWidget *parent)
    : QDialog(parent), m_options(options), m_fonts(PageSetupFonts(fonts)), m_templates(templates),
      m_sink(sink)
{
    setObjectName(QStringLiteral("frmPageSetup"));
    setWindowTitle(QStringLiteral("ﾍﾟｰｼﾞ設定"));
    // The fields built by FieldMaker in marginTab and pageNumberTab name their balloon
    // "ErrorTipBox1".
    m_tip = new kx::ErrorTipBox(this);
    m_tip->setObjectName(QStringLiteral("ErrorTipBox1"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tbsPage"));
    m_tabs->addTab(frameTab(), QStringLiteral("ページ枠・カラー"));
    m_tabs->addTab(marginTab(), QStringLiteral("余白"));
    m_tabs->addTab(pageNumberTab(), QStringLiteral("ページ番号"));
    m_tabs->addTab(headerTab(), QStringLiteral("ヘッダー・フッター"));

    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *asDefault = new QPushButton(QStringLiteral("現在の設定を既定値とする"), this);
    asDefault->setObjectName(QStringLiteral("cmdDefault"));
    // Clicking OK with Ctrl and Shift held accepts the settings as entered, without CheckSettings.
    connect(ok, &QPushButton::clicked, this, [this] {
        const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
        OK((mods & Qt::ShiftModifier) && (mods & Qt::ControlModifier));
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(asDefault, &QPushButton::clicked, this, &frmPageSetup::SetAsDefault);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(asDefault);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    setMinimumWidth(520); // every tab's title in sight
    // fill runs before the hideBalloon connections below, so filling the controls does not call
    // it.
    fill();
    // any change hides the balloon
    for (QComboBox *c : findChildren<QComboBox *>()) {
        connect(c, &QComboBox::currentIndexChanged, this, &frmPageSetup::hideBalloon);
        connect(c, &QComboBox::editTextChanged, this, &frmPageSetup::hideBalloon);
    }
    // Only checkable buttons are connected, so OK, Cancel and the default button do not hide the
    // balloon.
    for (QAbstractButton *b : findChildren<QAbstractButton *>())
        if (b->isCheckable())
            connect(b, &QAbstractButton::toggled, this, &frmPageSetup::hideBalloon);
    for (kx::NumberBox *n : findChildren<kx::NumberBox *>())
        connect(n, &kx::NumberBox::Change, this, &frmPageSetup::hideBalloon);
    connect(m_userText, &QLineEdit::textChanged, this, &frmPageSetup::hideBalloon);
}

QWidget *frmPageSetup::frameTab()
{
    auto *tab = new QWidget;
    auto *colour = new QGroupBox(QStringLiteral("出力時のカラー"), tab);
    // The button ids are the ColourOption values. Settings and fill map between these ids and
    // CaseOptions::Color.
    m_color = new QButtonGroup(this);
    auto *cl = new QVBoxLayout(colour);
    for (auto [id, text] :
         {std::pair{InColour, "カラーを使用する(&C)"}, {Monochrome, "カラーを使用しない(&N)"}}) {
        auto *r = new QRadioButton(Text(text), colour);
        r->setObjectName(id == InColour ? QStringLiteral("optColor") : QStringLiteral("optMono"));
        m_color->addButton(r, id);
        cl->addWidget(r);
    }
    auto *frame = new QGroupBox(QStringLiteral("ページ枠"), tab);
    m_border = new QButtonGroup(this);
    auto *fl = new QGridLayout(frame);
    int row = 0;
    for (auto [frameCode, text] : {std::pair{PageFrame::None, "ﾍﾟｰｼﾞ枠なし(&1)"},
                                   {PageFrame::TopAndBottom, "上下に水平線(&2)"},
                                   {PageFrame::Box, "ページを囲む(&3)"}}) {
        // The button id is the frame's code. checkedId then gives CaseOptions::Border directly,
        // and FramePicture reads it back as a PageFrame.
        const int id = CodeValue(frameCode);
        auto *r = new QRadioButton(Text(text), frame);
        r->setObjectName(QStringLiteral("optBorder%1").arg(id));
        m_border->addButton(r, id);
        fl->addWidget(r, row++, 0);
    }
    m_framePicture = new FramePicture(m_border, frame);
    fl->addWidget(m_framePicture, 0, 1, 3, 1);
    connect(m_border, &QButtonGroup::idToggled, m_framePicture,
            [this] { m_framePicture->update(); });
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(colour);
    layout->addWidget(frame);
    layout->addStretch(1);
    return tab;
}

QWidget *frmPageSetup::marginTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    const char *const labels[] = {"上(&T)", "下(&B)", "左(&L)", "右(&R)"};
    const kx::FieldMaker make(tab, kx::FieldStyle().balloon(QStringLiteral("ErrorTipBox1")));
    for (int k = 0; k < 4; ++k) {
        // The four margins are the page fields TopMargin + 0..3. The order top, bottom, left,
        // right must match the labels here and the arrays in fill and Settings.
        const PageField &f = *FindPageField(pagefield::TopMargin + k);
        // The box takes the field's control name, which is how controlOfField finds it for a
        // failed check.
        auto *box = make.number(QLatin1String(f.control), QStringLiteral("0"), {}, 2);
        m_margins[size_t(k)] = box;
        kx::UpDown *arrows =
            make.upDownWithin(box, box->objectName() + QStringLiteral("UpDown"), f.min, f.max);
        kx::AddFieldRow(grid, k, {Text(labels[k]), box, QStringLiteral("㎜"), arrows});
        box->setToolTipText(QStringLiteral("%1～%2 ㎜").arg(f.min).arg(f.max));
    }
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(4, 1);
    return tab;
}

// The controls' object names get the item's suffix (for example "cmbFontPN"), so the three items'
// controls have distinct names.
frmPageSetup::Item frmPageSetup::makeItem(QWidget *owner, const char *name)
{
    Item it;
    const QString n = QLatin1String(name);
    it.position = new QComboBox(owner);
    it.position->setObjectName(QStringLiteral("cmbLocate") + n);
    for (const char *p : Positions)
        it.position->addItem(Text(p));
    it.font = new QComboBox(owner);
    it.font->setObjectName(QStringLiteral("cmbFont") + n);
    it.font->addItems(m_fonts);
    it.size = new QComboBox(owner);
    it.size->setObjectName(QStringLiteral("cmbSize") + n);
    for (int s : Sizes)
        it.size->addItem(QString::number(s));
    it.bold = new QCheckBox(QStringLiteral("太字"), owner);
    it.bold->setObjectName(QStringLiteral("chkBold") + n);
    it.italic = new QCheckBox(QStringLiteral("斜体"), owner);
    it.italic->setObjectName(QStringLiteral("chkItalic") + n);
    return it;
}

namespace {
// Rows of an item: 印刷位置, フォント, サイズ with 太字 and 斜体.
void LayItem(QGridLayout *grid, int row, QWidget *owner, QComboBox *position, QComboBox *font,
             QComboBox *size, QCheckBox *bold, QCheckBox *italic)
{
    const auto label = [&](const char *text, QWidget *buddy) {
        auto *l = new QLabel(QString::fromUtf8(text), owner);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label("印刷位置(&P)", position), row, 0);
    grid->addWidget(position, row, 1, 1, 3);
    grid->addWidget(label("フォント(&F)", font), row + 1, 0);
    grid->addWidget(font, row + 1, 1, 1, 3);
    grid->addWidget(label("サイズ(&S)", size), row + 2, 0);
    grid->addWidget(size, row + 2, 1);
    grid->addWidget(bold, row + 2, 2);
    grid->addWidget(italic, row + 2, 3);
}
} // namespace

QWidget *frmPageSetup::pageNumberTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    m_pn = makeItem(tab, "PN");
    LayItem(grid, 0, tab, m_pn.position, m_pn.font, m_pn.size, m_pn.bold, m_pn.italic);
    m_format = new QComboBox(tab);
    m_format->setObjectName(QStringLiteral("cmbFormat"));
    m_format->setEditable(true);
    for (const char *f : Formats)
        m_format->addItem(Text(f));
    auto *fl = new QLabel(QStringLiteral("書式(&M)"), tab);
    fl->setBuddy(m_format);
    grid->addWidget(fl, 3, 0);
    grid->addWidget(m_format, 3, 1, 1, 3);
    const PageField &first = *FindPageField(pagefield::FirstPageNumber);
    const kx::FieldMaker make(tab, kx::FieldStyle().balloon(QStringLiteral("ErrorTipBox1")));
    m_startNumber = make.number(QLatin1String(first.control), QStringLiteral("0"), {}, 3);
    auto *sl = new QLabel(QStringLiteral("先頭ﾍﾟｰｼﾞ番号(&N)"), tab);
    sl->setBuddy(m_startNumber);
    auto *startRow = new QHBoxLayout;
    startRow->addWidget(m_startNumber);
    startRow->addWidget(make.upDownWithin(m_startNumber, QStringLiteral("txtStartNumbUpDown"),
                                          first.min, first.max));
    startRow->addStretch(1);
    grid->addWidget(sl, 4, 0);
    grid->addLayout(startRow, 4, 1, 1, 3);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);
    return tab;
}

QWidget *frmPageSetup::headerTab()
{
    auto *tab = new QWidget;
    auto *title = new QGroupBox(QStringLiteral("入力件名"), tab);
    auto *tg = new QGridLayout(title);
    m_hf = makeItem(title, "HF");
    LayItem(tg, 0, title, m_hf.position, m_hf.font, m_hf.size, m_hf.bold, m_hf.italic);
    auto *user = new QGroupBox(QStringLiteral("ユーザー設定"), tab);
    auto *ug = new QGridLayout(user);
    m_userText = new QLineEdit(user);
    m_userText->setObjectName(QStringLiteral("txtUserHdrFtr"));
    // The limit of 30 matches fill, which cuts the stored text to 30 characters.
    m_userText->setMaxLength(30);
    auto *ul = new QLabel(QStringLiteral("印刷文字(&E)"), user);
    ul->setBuddy(m_userText);
    ug->addWidget(ul, 0, 0);
    ug->addWidget(m_userText, 0, 1, 1, 3);
    m_us = makeItem(user, "US");
    LayItem(ug, 1, user, m_us.position, m_us.font, m_us.size, m_us.bold, m_us.italic);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(title);
    layout->addWidget(user);
    layout->addStretch(1);
    return tab;
}

void frmPageSetup::fillItem(const Item &item, int position, const QString &font, int size,
                            bool bold, bool italic, const QString &defaults)
{
    // defaults: "position;font;size;bold;italic", used where the stored value is not listed
    const QStringList d = defaults.split(QLatin1Char(';'));
    // defaults holds "position;font;size;bold;italic". A position outside 0..6 takes the default
    // position.
    item.position->setCurrentIndex(position >= 0 && position <= 6 ? position : d[0].toInt());
    // A font not in the list, such as an uninstalled one, takes the default font. If that is
    // missing too, the index is -1 and the combo shows nothing.
    int f = item.font->findText(font, Qt::MatchExactly);
    if (f < 0)
        f = item.font->findText(d[1], Qt::MatchExactly);
    item.font->setCurrentIndex(f);
    // A size not in Sizes takes the default size: a stored 13 for the page number shows 11.
    int s = item.size->findText(QString::number(size), Qt::MatchExactly);
    if (s < 0)
        s = item.size->findText(d[2], Qt::MatchExactly);
    item.size->setCurrentIndex(s);
    // The bold and italic fields of defaults are not read. The checkboxes always show the stored
    // values.
    item.bold->setChecked(bold);
    item.italic->setChecked(italic);
}

void frmPageSetup::fill()
{
    const CaseOptions &o = m_options;
    m_color->button(o.Color ? InColour : Monochrome)->setChecked(true);
    // A border code outside None..Box is shown as Box.
    const bool listed =
        o.Border >= CodeValue(PageFrame::None) && o.Border <= CodeValue(PageFrame::Box);
    m_border->button(listed ? o.Border : CodeValue(PageFrame::Box))->setChecked(true);
    m_userText->setText(o.UserHdrFtr.left(30));
    m_format->setCurrentText(o.PNFormat.isEmpty() ? m_format->itemText(0) : o.PNFormat);
    // A start number of 0 or less is shown as 1.
    m_startNumber->setNumber(QString::number(o.PNStartNumb <= 0 ? 1 : o.PNStartNumb));
    const int margins[] = {o.PRTopMgn, o.PRBtmMgn, o.PRLftMgn, o.PRRgtMgn};
    for (int k = 0; k < 4; ++k)
        m_margins[size_t(k)]->setNumber(QString::number(margins[k]));
    fillItem(m_pn, o.PNLocate, o.PNFontName, o.PNFontSize, o.PNBold, o.PNItalic,
             QStringLiteral("5;ＭＳ Ｐゴシック;11;-1;0"));
    fillItem(m_hf, o.HFLocate, o.HFFontName, o.HFFontSize, o.HFBold, o.HFItalic,
             QStringLiteral("3;ＭＳ Ｐゴシック;8;0;-1"));
    fillItem(m_us, o.USLocate, o.USFontName, o.USFontSize, o.USBold, o.USItalic,
             QStringLiteral("0;ＭＳ Ｐゴシック;10;0;0"));
}

CaseOptions frmPageSetup::Settings() const
{
    // Starts from the stored options, so options this window has no control for pass through
    // unchanged. m_options itself is not changed here.
    CaseOptions o = m_options;
    o.Color = m_color->checkedId() == InColour;
    o.Border = m_border->checkedId();
    // A box whose text does not parse as an integer, such as a blank one, gives -1 rather than 0.
    const auto number = [](const kx::NumberBox *b) {
        bool ok = false;
        const int v = b->Number().toInt(&ok);
        return ok ? v : -1;
    };
    o.PRTopMgn = number(m_margins[0]);
    o.PRBtmMgn = number(m_margins[1]);
    o.PRLftMgn = number(m_margins[2]);
    o.PRRgtMgn = number(m_margins[3]);
    const auto item = [](const Item &it, int &pos, QString &font, int &size, bool &bold,
                         bool &italic) {
        pos = it.position->currentIndex();
        font = it.font->currentText();
        // With no size selected, the size is 0.
        size = it.size->currentIndex() < 0 ? 0 : it.size->currentText().toInt();
        bold = it.bold->isChecked();
        italic = it.italic->isChecked();
    };
    item(m_pn, o.PNLocate, o.PNFontName, o.PNFontSize, o.PNBold, o.PNItalic);
    item(m_hf, o.HFLocate, o.HFFontName, o.HFFontSize, o.HFBold, o.HFItalic);
    item(m_us, o.USLocate, o.USFontName, o.USFontSize, o.USBold, o.USItalic);
    o.PNFormat = m_format->currentText();
    o.PNStartNumb = number(m_startNumber);
    o.UserHdrFtr = m_userText->text();
    return o;
}

QWidget *frmPageSetup::controlOfField(int field) const
{
    const PageField *f = FindPageField(field);
    // Looks the field's control up by object name among the dialog's children. A field without a
    // control, or an unknown field, gives nullptr.
    return f ? findChild<QWidget *>(QLatin1String(f->control)) : nullptr;
}

bool frmPageSetup::CheckSettings()
{
    // Checks what is entered now, not the stored options, using the same font test as
    // PageSetupFonts.
    const CheckResult r = CheckPageSetup(Settings(), &report::IsFontInstalled);
    if (r.passed())
        return true;
    QWidget *control = controlOfField(r.field);
    // A failure whose field has no control returns false without a balloon, so OK or the default
    // button appears to do nothing.
    if (!control)
        return false;
    // Switches to the field's tab first, so the focused control and its balloon are in view.
    m_tabs->setCurrentIndex(FindPageField(r.field)->tab);
    QString text = r.message;
    // For a range failure, the number box's own range message is preferred. Otherwise the generic
    // text with the field's minimum and maximum is used.
    if (r.isRangeFailure()) {
        auto *box = qobject_cast<kx::NumberBox *>(control);
        if (!box || !box->NumberRangeError(&text) || text.isEmpty())
            text = reportuitext::OutOfRange(r.range->Min, r.range->Max);
    }
    control->setFocus(Qt::OtherFocusReason);
    m_tip->DispErrorTipBox(control, text);
    return false;
}

void frmPageSetup::hideBalloon()
{
    m_tip->ClearErrorTipBox(QStringLiteral("All"));
}

void frmPageSetup::OK(bool skipChecks)
{
    if (!skipChecks && !CheckSettings())
        return;
    // Reached only after the checks pass, or when they are skipped with Ctrl+Shift.
    m_options = Settings();
    accept();
}

void frmPageSetup::SetAsDefault()
{
    if (!CheckSettings())
        return;
    // Stores the checked settings into m_options before writing the template, and the window stays
    // open.
    m_options = Settings();
    const TemplateOutcome written =
        WriteCaseTemplate(m_templates, m_options, TemplateScope::PageSettings);
    // A write that fails shows the refusal's text with the hand icon. Success shows nothing.
    if (!written.written())
        m_sink.message(TemplateRefusal(written), kx::MB_ICONHAND,
                       reportuitext::PageSetupMessageTitle());
}

} // namespace ruziv::reportui
