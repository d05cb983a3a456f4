// The pond-specification window: panels by facility type, the orifice tabs over their working
// copy, the check boxes, the datum labels, storing (typed 0 apart from empty) and the size button.
#include "frminpshogen.h"

#include "app/calc/checks.h"
#include "app/calc/checktexts.h"
#include "app/calc/orificesearch.h"
#include "controls/errortipbox.h"
#include "controls/numberbox.h"
#include "controls/numbertext.h"
#include "fieldservices.h"
#include "frmmain.h"
#include "general/message.h"
#include "general/using.h"
#include "inputfields.h"
#include "prgmsgbox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace ruziv::shell {

// The type picture of an orifice: a circle or a box.
class OrificePicture : public QWidget {
public:
    // m_circle picks the shape that paintEvent draws, and the fixed 44×44 size keeps both pictures
    // the same in the shape row.
    OrificePicture(bool circle, QWidget *parent) : QWidget(parent), m_circle(circle)
    {
        setFixedSize(44, 44);
    }

protected:
    // Insets the 44-pixel square by 6 on each side, which gives a 32×32 area. The circle fills
    // that area. The box is inset 6 more at top and bottom, so it draws 32 wide and 20 high.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 0, 128), 2));
        p.setBrush(QColor(160, 192, 224));
        const QRectF r = QRectF(rect()).adjusted(6, 6, -6, -6);
        if (m_circle)
            p.drawEllipse(r);
        else
            p.drawRect(r.adjusted(0, 6, 0, -6));
    }

private:
    bool m_circle;
};

namespace {

constexpr double TypedZero = 1e-30; // m, added to a typed level so that 0 stays apart from empty
constexpr int LabelWidth = 120;     // pixels

// Labels of the five orifice tabs, indexed by the 0-based tab number k.
const QString Circled[5] = {QStringLiteral("①"), QStringLiteral("②"), QStringLiteral("③"),
                            QStringLiteral("④"), QStringLiteral("⑤")};

// The default locale with group separators turned off, so a value such as 12345 is written as
// plain digits that the fields read back unchanged.
QLocale plainLocale()
{
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc;
}

// The text a case value shows: empty when it is 0 (fields that may hold 0 or less) or 0 and below.
QString valueText(double v, bool mayBeZero)
{
    // Fields that may hold 0 or less (levels, the slope) hide only an exact 0 and still show a
    // negative value such as -2.5. Other fields hide every value of 0 or below.
    if (mayBeZero ? v == 0 : v <= 0)
        return {};
    // Turns the TypedZero marker back into 0. A level typed as "0" is stored as 1e-30 and shows
    // again as "0" rather than empty or "1e-30".
    if (std::fabs(v) < 1e-20)
        v = 0;
    // Uses up to 15 significant digits in 'g' form, so a stored value reads back without visible
    // rounding.
    return plainLocale().toString(v, 'g', 15);
}

// Blank or whitespace-only text counts as 0. Any other text is read through kx::LocaleValue.
double fieldValue(const QString &text)
{
    return text.trimmed().isEmpty() ? 0 : kx::LocaleValue(text.trimmed());
}

// What a field stores: 0 when empty; a field that may hold 0 stores value + 1e-30.
double storedValue(const QString &text, bool mayBeZero)
{
    // An empty field stores 0 whatever its kind, which is how a blank stays apart from a typed 0.
    if (text.trimmed().isEmpty())
        return 0;
    // For example, "0" typed in a level field stores 1e-30, while "0" in a width field stores 0,
    // the same as empty. "2.5" in a level field stores 2.5 plus a negligible 1e-30.
    return fieldValue(text) + (mayBeZero ? TypedZero : 0);
}

// The raw text, not its value, so the orifice working copy can tell blank from 0.
QString numberText(kx::NumberBox *b)
{
    return b->Number();
}

// Lays out caption, field and unit on one grid row. It returns the caption label so callers can
// rename it later (lblB, lblGL, lblPipeH, lblOutpH). With a group given, it collects the label,
// the field and any unit label so that EnableControls can switch the whole row.
QLabel *addRow(QGridLayout *g, int row, const QString &caption, QWidget *field, const QString &unit,
               QList<QWidget *> *group = nullptr)
{
    QLabel *u = nullptr;
    QLabel *label = kx::AddFieldRow(g, row, {caption, field, unit}, 0, &u);
    label->setMinimumWidth(LabelWidth); // the fields of all frames line up
    if (group) {
        *group << label << field;
        if (u)
            *group << u;
    }
    return label;
}

} // namespace

// Registers under the key "Shogen", the same key that RegisterFrmInpShogen uses. The general
// panel, the pipe panel and the pump frame are all built before any set-up runs.
frmInpShogen::frmInpShogen(frmMain &main, QWidget *parent)
    : InputWindowBase(QStringLiteral("Shogen"), main, parent)
{
    setWindowTitle(QStringLiteral("諸元データの入力"));
    auto *layout = new QVBoxLayout(this);
    buildGeneralPanel();
    buildPipePanel();
    buildPumpFrame();
    layout->addWidget(fraGeneral);
    layout->addWidget(fraPipe);
    // The pump group box is found by the object name set in buildPumpFrame, because only its inner
    // frames are kept as members.
    layout->addWidget(findChild<QGroupBox *>(QStringLiteral("fraPump")));
    auto *bottom = new QHBoxLayout;
    cmdCalcSize = new QPushButton(QStringLiteral("ｵﾘﾌｨｽｻｲｽﾞ(&C)"), this);
    cmdCalcSize->setObjectName(QStringLiteral("cmdCalcSize"));
    cmdCalcSize->setToolTip(QStringLiteral("オリフィスのサイズを自動計算します"));
    // Keeps the size button from turning into the default button when it has focus, so Enter does
    // not start a size search.
    cmdCalcSize->setAutoDefault(false);
    connect(cmdCalcSize, &QPushButton::clicked, this, &frmInpShogen::CalcOrificeSize);
    bottom->addWidget(cmdCalcSize);
    // The stretch factor 1 gives the shared button row the remaining width beside the size button.
    bottom->addWidget(buttonRow(), 1);
    layout->addLayout(bottom);
    layout->addStretch();
    // the initial-data window stored another facility type: the panels follow it
    LoadWindow();
}

// Every number field in this window is made with the same style, a 90-pixel minimum width and an
// empty-field prompt. The key names the field in NewNumberBox.
kx::NumberBox *frmInpShogen::field(const char *key, const QString &prompt)
{
    return NewNumberBox(
        InputFieldMaker(this, this, kx::FieldStyle().minimumWidth(90).emptyPrompt()), key, prompt);
}

// The general-pond panel holds the ground level, the orifice tabs above one shared orifice frame,
// and the spillway frame.
void frmInpShogen::buildGeneralPanel()
{
    fraGeneral = new QWidget(this);
    fraGeneral->setObjectName(QStringLiteral("fraGeneral"));
    auto *v = new QVBoxLayout(fraGeneral);
    v->setContentsMargins(0, 0, 0, 0);
    auto *top = new QGridLayout;
    nmbHG = field("HG", QStringLiteral("グランド標高を -99<Ｈg≦9999mの範囲で入力します。"
                                       "グランド標高位置の滞水時間が表示されます。"));
    addRow(top, 0, QStringLiteral("グランド敷高  Ｈg"), nmbHG, QStringLiteral("m"));
    // Column 3 takes the spare width, so the caption, field and unit columns keep their size at
    // the left.
    top->setColumnStretch(3, 1);
    v->addLayout(top);
    v->addLayout(orificeTabs());
    v->addWidget(orificeFrame());
    // --- spillway
    QGridLayout *yg = flagFrame(fraGeneral, chkYosui, "chkYosui", QStringLiteral("余水吐"),
                                &frmInpShogen::SetUpByYosuiFlag);
    // The spillway fields go into m_yosuiFields, so SetUpByYosuiFlag can enable or disable them
    // with the check box.
    nmbHwL = field("HwL", QStringLiteral("余水吐の標高を 0≦Ｈr≦9999mの範囲で入力します。"));
    nmbYosuB = field("YosuB", QStringLiteral("余水吐の越流幅を 0≦Ｂ≦99mの範囲で入力します。"));
    nmbYosuC = field("YosuC", QStringLiteral("余水吐の流量係数を 1.7≦ｋ≦1.8 の範囲で入力します。"));
    // Rows start at 1 because flagFrame puts the check box on row 0.
    addRow(yg, 1, QStringLiteral("敷高 ＨwL"), nmbHwL, QStringLiteral("m"), &m_yosuiFields);
    addRow(yg, 2, QStringLiteral("越流幅  B"), nmbYosuB, QStringLiteral("m"), &m_yosuiFields);
    addRow(yg, 3, QStringLiteral("放流量係数 Ｃ <sub>３</sub>"), nmbYosuC, {}, &m_yosuiFields);
    // The grid's parent widget is the group box that flagFrame created.
    v->addWidget(yg->parentWidget());
}

// Five checkable tool buttons in one button group act as tabs. Button ids 0–4 stand for orifices
// ①–⑤.
QHBoxLayout *frmInpShogen::orificeTabs()
{
    // --- the orifice tabs
    auto *tabs = new QHBoxLayout;
    // With no spacing, the buttons sit edge to edge like tabs.
    tabs->setSpacing(0);
    auto *tabGroup = new QButtonGroup(this);
    for (int k = 0; k < 5; ++k) {
        auto *b = new QToolButton(fraGeneral);
        b->setObjectName(QStringLiteral("tabOrifice%1").arg(k + 1));
        b->setText(QStringLiteral("ｵﾘﾌｨｽ ") + Circled[k]);
        b->setCheckable(true);
        b->setMinimumWidth(76);
        tabGroup->addButton(b, k);
        tabs->addWidget(b);
        tabOrifice[size_t(k)] = b;
    }
    tabs->addStretch();
    // Turns the 0-based button id into the 1-based orifice number that SelectOrifice expects.
    connect(tabGroup, &QButtonGroup::idClicked, this, [this](int id) { SelectOrifice(id + 1); });
    return tabs;
}

// One set of fields serves all five orifices. The fields show the entry of m_current, and
// saveOrifice and loadOrifice swap the texts when the tab changes.
QGroupBox *frmInpShogen::orificeFrame()
{
    // --- the orifice being edited
    auto *orf = new QGroupBox(fraGeneral);
    orf->setObjectName(QStringLiteral("fraOrifice"));
    auto *og = new QGridLayout(orf);
    const QString kindPrompt = QStringLiteral(
        "オリフィスの形状を選択します。全量をポンプ排出する場合は［なし］を選択します。");
    auto *kinds = new QHBoxLayout;
    auto *kindGroup = new QButtonGroup(this);
    const QString kindNames[3] = {QStringLiteral("円形"), QStringLiteral("矩形"),
                                  QStringLiteral("なし")};
    for (int i = 0; i < 3; ++i) {
        auto *o = new QRadioButton(kindNames[i], orf);
        o->setObjectName(QStringLiteral("optKeijo(%1)").arg(i));
        o->setProperty("prompt", kindPrompt);
        // Button ids 0–2 become kind codes 1–3 in typedKind (i + 1). loadOrifice maps a code back
        // with kind - 1.
        kindGroup->addButton(o, i);
        kinds->addWidget(o);
        optKeijo[size_t(i)] = o;
    }
    // A click on any shape goes through onKindClicked, which clears the balloon, applies the shape
    // and marks the window changed.
    connect(kindGroup, &QButtonGroup::idClicked, this, [this] { onKindClicked(); });
    // Index 0 is the circle and index 1 is the box. SetUpByOrificeKeijo shows at most one of them,
    // and none for "なし".
    m_pictures[0] = new OrificePicture(true, orf);
    m_pictures[1] = new OrificePicture(false, orf);
    kinds->addWidget(m_pictures[0]);
    kinds->addWidget(m_pictures[1]);
    kinds->addStretch();
    og->addLayout(kinds, 0, 0, 1, 3);
    // No prompt is given here: loadDraft sets the sill prompt from sillPrompt, and
    // SetUpByOrificeKeijo sets the prompt of nmbB by shape.
    nmbHc = field("Hc", QString());
    nmbB = field("B", QString());
    nmbD = field("D", QStringLiteral("矩形オリフィスの高さを入力します。"));
    nmbC = field("C", QStringLiteral("ベルマウス有無による流量係数を 0<Ｃ≦1.0 の範囲で入力します。"
                                     "有:0.85～0.95 無:0.6"));
    nmbK = field("K", QStringLiteral("貯留水深が Ｈ≦1.2Ｄ（Ｄはｵﾘﾌｨｽ高)の時の係数を 1.7≦ｋ≦1.8 "
                                     "の範囲で入力します。"));
    addRow(og, 1, QStringLiteral("敷高 Ｈc"), nmbHc, QStringLiteral("m"), &m_orificeFields);
    // lblB is kept so the caption can switch between diameter and width with the shape.
    lblB = addRow(og, 2, QStringLiteral("径 φ"), nmbB, QStringLiteral("m"), &m_orificeFields);
    // The height row goes in its own group, because it is enabled only for a rectangular orifice.
    addRow(og, 3, QStringLiteral("高 Ｄ"), nmbD, QStringLiteral("m"), &m_heightFields);
    addRow(og, 4, QStringLiteral("流量係数 Ｃ<sub>１</sub>"), nmbC, {}, &m_orificeFields);
    addRow(og, 5, QStringLiteral("放流量係数 Ｃ <sub>２</sub>"), nmbK, {}, &m_orificeFields);
    og->setColumnStretch(3, 1);
    return orf;
}

// The storage-pipe panel holds the ground level, the pipe itself and the optional discharge pipe
// with its own check box.
void frmInpShogen::buildPipePanel()
{
    fraPipe = new QWidget(this);
    fraPipe->setObjectName(QStringLiteral("fraPipe"));
    auto *v = new QVBoxLayout(fraPipe);
    v->setContentsMargins(0, 0, 0, 0);
    auto *top = new QGridLayout;
    // The prompts of GL and of both pipe-bottom levels are set by SetUpByHKijun, because they name
    // the height datum.
    nmbGL = field("GL", QString());
    // The unit label is made here and kept in lblGLUnit, so SetUpByHKijun can hide it together
    // with the GL caption and field.
    lblGL = addRow(top, 0, QStringLiteral("GL"), nmbGL, QString());
    lblGLUnit = new QLabel(QStringLiteral("m"));
    top->addWidget(lblGLUnit, 0, 2);
    top->setColumnStretch(3, 1);
    v->addLayout(top);
    auto *pipe = new QGroupBox(QStringLiteral("貯留管"), fraPipe);
    auto *pg = new QGridLayout(pipe);
    nmbPipeD = field("PipeD", QStringLiteral("貯留管の管径を 0<Ｄ≦99mの範囲で入力します。"));
    nmbPipeL = field("PipeL", QStringLiteral("貯留管の延長を 0<Ｌ≦9999mの範囲で入力します。"));
    nmbPipeH = field("PipeH", QString());
    nmbPipeI = field("PipeI", QStringLiteral("貯留管の勾配を -99<I≦99‰の範囲で入力します。"));
    addRow(pg, 0, QStringLiteral("管径 Ｄ"), nmbPipeD, QStringLiteral("m"));
    addRow(pg, 1, QStringLiteral("延長 L"), nmbPipeL, QStringLiteral("m"));
    lblPipeH = addRow(pg, 2, QStringLiteral("管底高 Hb"), nmbPipeH, QStringLiteral("m"));
    addRow(pg, 3, QStringLiteral("勾配 i"), nmbPipeI, QStringLiteral("‰"));
    pg->setColumnStretch(3, 1);
    v->addWidget(pipe);
    QGridLayout *og = flagFrame(fraPipe, chkOutPipe, "chkOutPipe", QStringLiteral("排出管"),
                                &frmInpShogen::SetUpByOutPipeFlag);
    nmbOutpD = field("OutpD", QStringLiteral("排出管の管径を 0<Ｄ≦99mの範囲で入力します。"));
    nmbOutpH = field("OutpH", QString());
    nmbOutPC = field("OutPC", QStringLiteral("排出管のベルマウス有無による流量係数を 0<Ｃ≦1.0 "
                                             "の範囲で入力します。有:0.85～0.95 無:0.6"));
    nmbOutPK =
        field("OutPK", QStringLiteral("排出管と地表との差が Ｈ≦1.2Ｄ（Ｄはｵﾘﾌｨｽ高)の時の係数を "
                                      "1.7≦ｋ≦1.8 の範囲で入力します。"));
    // Rows start at 1 under the check box. The fields join m_outPipeFields so the discharge-pipe
    // check box can switch them.
    addRow(og, 1, QStringLiteral("管径 Ｄ"), nmbOutpD, QStringLiteral("m"), &m_outPipeFields);
    lblOutpH =
        addRow(og, 2, QStringLiteral("管底高 Ho"), nmbOutpH, QStringLiteral("m"), &m_outPipeFields);
    addRow(og, 3, QStringLiteral("流量係数 Ｃ<sub>１</sub>"), nmbOutPC, {}, &m_outPipeFields);
    addRow(og, 4, QStringLiteral("放流量係数 Ｃ <sub>２</sub>"), nmbOutPK, {}, &m_outPipeFields);
    v->addWidget(og->parentWidget());
}

// The pump frame holds the rate, then two level frames: start and stop levels for a general pond,
// and start and stop storage ratios for a storage pipe. SetUpByFacilityType shows only the one
// that matches the facility type.
void frmInpShogen::buildPumpFrame()
{
    QGridLayout *g = flagFrame(this, chkPump, "chkPump", QStringLiteral("ポンプ"),
                               &frmInpShogen::SetUpByPumpFlag);
    QWidget *pump = g->parentWidget();
    // The constructor finds the pump frame by this name.
    pump->setObjectName(QStringLiteral("fraPump"));
    nmbPump = field("Pump", QStringLiteral("ポンプの能力を 0＜Ｐ≦9999 m3/secの範囲で入力します。"));
    addRow(g, 1, QStringLiteral("吐出量 Ｐ "), nmbPump, QStringLiteral("m³/s"), &m_pumpFields);
    g->setColumnStretch(3, 1);
    // general pond: start and stop levels
    fraPumpLevels = new QWidget(pump);
    auto *lg = new QGridLayout(fraPumpLevels);
    lg->setContentsMargins(0, 0, 0, 0);
    nmbPumpHs =
        field("PumpHs", QStringLiteral("ポンプの起動水位を 0＜Ｈ≦9999mの範囲で入力します。ただし、"
                                       "停止水位より高い位置でなければなりません。"
                                       "常時起動する場合は空白とします。"));
    nmbPumpHe =
        field("PumpHe", QStringLiteral("ポンプの停止水位を 0＜Ｈ≦9999mの範囲で入力します。ただし、"
                                       "起動水位より低い位置でなければなりません。"
                                       "停止しない場合は空白とします。"));
    addRow(lg, 0, QStringLiteral("起動水位 Hｓ "), nmbPumpHs, QStringLiteral("m"), &m_pumpFields);
    addRow(lg, 1, QStringLiteral("停止水位 He "), nmbPumpHe, QStringLiteral("m"), &m_pumpFields);
    lg->setColumnStretch(3, 1);
    // The level frame spans the four grid columns on row 2, under the rate row.
    g->addWidget(fraPumpLevels, 2, 0, 1, 4);
    // storage pipe: start and stop storage ratios with their up-downs
    fraPumpRatios = new QWidget(pump);
    auto *rg = new QGridLayout(fraPumpRatios);
    rg->setContentsMargins(0, 0, 0, 0);
    nmbPumpQs =
        field("PumpQs", QStringLiteral("ポンプの起動貯留率を 0＜Ｑ≦100%の範囲で入力します。ただし、"
                                       "停止貯留率より大きくなければなりません。"
                                       "常時起動する場合は空白とします。"));
    nmbPumpQe =
        field("PumpQe", QStringLiteral("ポンプの停止貯留率を 0≦Ｑ＜100%の範囲で入力します。ただし、"
                                       "起動貯留率より小さくなければなりません。"
                                       "停止しない場合は空白とします。"));
    // The up-down arrows of the ratio fields are made on fraPumpRatios, so they hide with it.
    const kx::FieldMaker arrows = InputFieldMaker(this, fraPumpRatios);
    updPumpQs = arrows.upDown(nmbPumpQs, QStringLiteral("updPumpQs"));
    updPumpQe = arrows.upDown(nmbPumpQe, QStringLiteral("updPumpQe"));
    addRow(rg, 0, QStringLiteral("起動貯留率 Qs"), nmbPumpQs, QStringLiteral("%"), &m_pumpFields);
    addRow(rg, 1, QStringLiteral("停止貯留率 Qe"), nmbPumpQe, QStringLiteral("%"), &m_pumpFields);
    rg->addWidget(updPumpQs, 0, 3);
    rg->addWidget(updPumpQe, 1, 3);
    // The arrows join m_pumpFields, so they are enabled and disabled with the pump check box like
    // the fields.
    m_pumpFields << updPumpQs << updPumpQe;
    // Stepping a ratio with its arrows clears any balloon, just as typing in a field does.
    for (QSpinBox *upd : {updPumpQs, updPumpQe})
        connect(upd, &QSpinBox::valueChanged, this, &frmInpShogen::ClearErrorTip);
    // Column 3 holds the arrows here, so column 4 takes the spare width.
    rg->setColumnStretch(4, 1);
    g->addWidget(fraPumpRatios, 3, 0, 1, 4);
}

// Builds a group box with a check box on row 0 and returns its grid. Callers add fields from row 1
// and reach the box through parentWidget. Only a user click runs setUp, because
// QAbstractButton::clicked is not emitted by setChecked. That is why loadDraft calls each set-up
// itself.
QGridLayout *frmInpShogen::flagFrame(QWidget *parent, QCheckBox *&box, const char *name,
                                     const QString &caption, void (frmInpShogen::*setUp)())
{
    auto *frame = new QGroupBox(parent);
    auto *g = new QGridLayout(frame);
    box = new QCheckBox(caption, frame);
    box->setObjectName(QString::fromLatin1(name));
    g->addWidget(box, 0, 0, 1, 3);
    g->setColumnStretch(3, 1);
    connect(box, &QCheckBox::clicked, this, [this, setUp] {
        (this->*setUp)();
        ClearErrorTip();
        MarkChanged();
    });
    return g;
}

// ------------------------------------------------------------------- set-ups

void frmInpShogen::SetUpByFacilityType()
{
    // The storage-pipe panel and the general panel are exclusive. The pump frame stays visible and
    // swaps only its level frame.
    const bool pipe = mainWindow().caseData().isStoragePipe();
    setProperty("helpContext", pipe ? 18032 : 18031);
    fraGeneral->setVisible(!pipe);
    fraPipe->setVisible(pipe);
    // Orifice sizing applies only to a general pond, so the size button hides for a storage pipe.
    cmdCalcSize->setVisible(!pipe);
    fraPumpLevels->setVisible(!pipe);
    fraPumpRatios->setVisible(pipe);
    FitFrame();
}

// The base help page, with an anchor chosen by the facility type stored in the case.
QString frmInpShogen::HelpPage() const
{
    return InputWindow::HelpPage() + (mainWindow().caseData().isStoragePipe()
                                          ? QStringLiteral("#pipe")
                                          : QStringLiteral("#pond"));
}

// Returns the code 1–3 of the first checked shape button. With none checked, it returns the
// circular code.
int frmInpShogen::typedKind() const
{
    for (int i = 0; i < 3; ++i)
        if (optKeijo[size_t(i)]->isChecked())
            return i + 1;
    return CodeValue(OrificeKind::Circular);
}

// True when k ≥ 1 and none of entries 0 to k-1 is "なし". For kinds [円形, なし, 円形], k = 1 gives true,
// and k = 2 and k = 3 give false because entry 1 is absent.
bool frmInpShogen::orificeInUse(int k) const
{
    for (int j = 0; j < k && j < MaxOrifices; ++j)
        if (m_orf[size_t(j)].kind == CodeValue(OrificeKind::Absent))
            return false;
    return k >= 1;
}

void frmInpShogen::SetUpByOrificeKeijo()
{
    // This must come before the tab loop, because orificeInUse reads the kinds in m_orf.
    m_orf[size_t(m_current)].kind = typedKind(); // the current orifice follows its options at once
    const int kind = typedKind();
    m_pictures[0]->setVisible(kind == CodeValue(OrificeKind::Circular));
    m_pictures[1]->setVisible(kind == CodeValue(OrificeKind::Rectangular));
    const bool circle = kind == CodeValue(OrificeKind::Circular);
    lblB->setText(circle ? QStringLiteral("径 φ") : QStringLiteral("幅 Ｂ"));
    nmbB->setProperty("prompt", QStringLiteral("オリフィスの") +
                                    (circle ? QStringLiteral("径") : QStringLiteral("幅")) +
                                    QStringLiteral("を入力します。"));
    // Every orifice field except the height depends on the shape not being "なし". The height needs
    // a rectangle.
    EnableControls(kind != CodeValue(OrificeKind::Absent), m_orificeFields);
    EnableControls(kind == CodeValue(OrificeKind::Rectangular), m_heightFields);
    for (int k = 0; k < MaxOrifices; ++k) {
        QToolButton *tab = tabOrifice[size_t(k)];
        // Tab k is enabled when it is ① or all orifices before it are in use. It is bold when its
        // own orifice is in use too. For kinds [円形, 矩形, なし, …], tabs ①–③ are enabled, ④ and ⑤ are
        // disabled, and only ① and ② are bold.
        const bool enabled = k == 0 || orificeInUse(k);
        tab->setEnabled(enabled);
        QFont f = tab->font();
        f.setBold(enabled && orificeInUse(k + 1));
        tab->setFont(f);
    }
    // The size search works on orifice ① only, so the button needs that tab and a shape other than
    // "なし".
    cmdCalcSize->setEnabled(m_current == 0 && kind != CodeValue(OrificeKind::Absent));
}

void frmInpShogen::SetUpByYosuiFlag()
{
    EnableControls(chkYosui->isChecked(), m_yosuiFields);
}

void frmInpShogen::SetUpByPumpFlag()
{
    EnableControls(chkPump->isChecked(), m_pumpFields);
}

// Whether the GL row shows depends on this check box, so the datum labels are redone as well.
void frmInpShogen::SetUpByOutPipeFlag()
{
    EnableControls(chkOutPipe->isChecked(), m_outPipeFields);
    SetUpByHKijun();
}

// A new facility type switches the panels. New options change the datum captions and prompts.
void frmInpShogen::CaseChanged(const CaseNotice &notice)
{
    if (notice.facilityType)
        SetUpByFacilityType();
    if (notice.options)
        SetUpByHKijun();
}

// Picks a caption suffix and a datum phrase from the height reference. Any other value keeps no
// suffix and the phrase 標高.
void frmInpShogen::SetUpByHKijun()
{
    const CaseOptions &o = mainWindow().caseData().Options;
    QString suffix, datum = QStringLiteral("標高");
    switch (o.HKijun) {
    case HeightReference::TP:
        suffix = QStringLiteral(" (T.P.)");
        datum = QStringLiteral("T.P.による高さ");
        break;
    case HeightReference::OP:
        suffix = QStringLiteral(" (O.P.)");
        datum = QStringLiteral("O.P.による高さ");
        break;
    case HeightReference::GroundSurface:
        suffix = QStringLiteral(" (GL)");
        datum = QStringLiteral("GLからの深さ");
        break;
    case HeightReference::UserText:
        suffix = QStringLiteral(" (") + o.HkMoj + QStringLiteral(")");
        datum = o.HkMoj + QStringLiteral("による高さ");
        break;
    default:
        break;
    }
    lblGL->setText(QStringLiteral("GL") + suffix);
    lblPipeH->setText(QStringLiteral("管底高 Hb") + suffix);
    lblOutpH->setText(QStringLiteral("管底高 Ho") + suffix);
    nmbGL->setProperty("prompt", QStringLiteral("地表の") + datum +
                                     QStringLiteral("を -99<ＧL≦9999mの範囲で入力します。"));
    nmbPipeH->setProperty("prompt", QStringLiteral("貯留管の") + datum +
                                        QStringLiteral("を -99<Ｈ≦9999mの範囲で入力します。"));
    nmbOutpH->setProperty("prompt", QStringLiteral("排出管の") + datum +
                                        QStringLiteral("を -99<Ｈ≦9999mの範囲で入力します。"));
    // GL is asked for only with a discharge pipe, and only when heights are not already measured
    // from GL.
    const bool showGL = chkOutPipe->isChecked() && o.HKijun != HeightReference::GroundSurface;
    for (QWidget *w : {static_cast<QWidget *>(lblGL), static_cast<QWidget *>(nmbGL),
                       static_cast<QWidget *>(lblGLUnit)})
        w->setVisible(showGL);
}

// Adds a reference sediment level to the sill prompt only when a calculated level is positive. The
// adopted level is preferred when it is positive. Either one is shown with three decimals.
QString frmInpShogen::sillPrompt() const
{
    QString prompt = QStringLiteral("オリフィス口の標高を 0<Ｈc≦9999mの範囲で入力します。");
    const PondSpec &p = mainWindow().caseData().Pond;
    if (p.TaisaiCal > 0) {
        const bool adopted = p.TaisaiSpc > 0;
        prompt += adopted ? QStringLiteral("　　(参考： 採用堆砂位 = ")
                          : QStringLiteral("　　(参考： 計算堆砂位 = ");
        prompt += kx::Using(adopted ? p.TaisaiSpc : p.TaisaiCal, QStringLiteral("0.000")) +
                  QStringLiteral(" m)");
    }
    return prompt;
}

// The order is clear balloon, apply shape (which also writes the kind into the working copy), then
// mark changed.
void frmInpShogen::onKindClicked()
{
    ClearErrorTip();
    SetUpByOrificeKeijo();
    MarkChanged();
}

// ------------------------------------------------------------------- the orifice working copy

void frmInpShogen::saveOrifice()
{
    // Texts are kept, not values, so that storeDraft can set the blank flags of each orifice from
    // them.
    OrificeEntry &e = m_orf[size_t(m_current)];
    e.Hc = numberText(nmbHc);
    e.B = numberText(nmbB);
    e.D = numberText(nmbD);
    e.C = numberText(nmbC);
    e.K = numberText(nmbK);
    e.kind = typedKind();
}

void frmInpShogen::loadOrifice()
{
    const OrificeEntry &e = m_orf[size_t(m_current)];
    // Width, height and both coefficients show empty when they read as 0 or below, so "0" typed
    // there comes back empty after a tab switch. The sill level is shown as it is.
    const auto positive = [](const QString &t) { return fieldValue(t) > 0 ? t : QString(); };
    // Filling the fields from the working copy is no edit.
    const QSignalBlocker blocks[] = {QSignalBlocker(nmbHc), QSignalBlocker(nmbB),
                                     QSignalBlocker(nmbD), QSignalBlocker(nmbC),
                                     QSignalBlocker(nmbK)};
    // The signal blockers above keep this refill from counting as an edit.
    nmbHc->setNumber(e.Hc);
    nmbB->setNumber(positive(e.B));
    nmbD->setNumber(positive(e.D));
    nmbC->setNumber(positive(e.C));
    nmbK->setNumber(positive(e.K));
    // A kind code outside 1–3 falls back to circular before it indexes the buttons.
    const int kind = e.kind >= 1 && e.kind <= 3 ? e.kind : CodeValue(OrificeKind::Circular);
    // setChecked does not emit clicked, so SetUpByOrificeKeijo is called at the end instead of
    // onKindClicked.
    optKeijo[size_t(kind - 1)]->setChecked(true);
    // The button group is exclusive, so checking this tab unchecks the one before.
    tabOrifice[size_t(m_current)]->setChecked(true);
    SetUpByOrificeKeijo();
}

// Takes a 1-based number and ignores one outside 1..MaxOrifices. The fields must be saved into the
// old entry before m_current changes, or the edits on the old tab would be lost.
void frmInpShogen::SelectOrifice(int k)
{
    if (k < 1 || k > MaxOrifices)
        return;
    ClearErrorTip();
    saveOrifice();
    m_current = k - 1;
    loadOrifice();
}

// ------------------------------------------------------------------- load, check, store

void frmInpShogen::loadDraft(const CaseData &c)
{
    const PondSpec &p = c.Pond;
    // Levels use valueText with mayBeZero true, so a stored 1e-30 shows as "0", and negative
    // levels show.
    nmbHG->setNumber(valueText(p.HGrd, true));
    nmbGL->setNumber(valueText(p.GL, true));
    nmbPipeD->setNumber(valueText(p.PipeD, false));
    nmbPipeL->setNumber(valueText(p.PipeL, false));
    nmbPipeH->setNumber(valueText(p.PipeH, true));
    nmbPipeI->setNumber(valueText(p.PipeI, true));
    nmbOutpD->setNumber(valueText(p.OutPD, false));
    nmbOutpH->setNumber(valueText(p.OutPH, true));
    nmbOutPC->setNumber(valueText(p.OutPC, false));
    nmbOutPK->setNumber(valueText(p.OutPK, false));
    nmbHwL->setNumber(valueText(p.YosuHL, true));
    nmbYosuB->setNumber(valueText(p.YosuB, false));
    nmbYosuC->setNumber(valueText(p.YosuC, false));
    SetUpDownLimits(nmbPumpQs, updPumpQs);
    SetUpDownLimits(nmbPumpQe, updPumpQe);
    nmbPump->setNumber(valueText(p.QPmp, false));
    nmbPumpHs->setNumber(valueText(p.PmpHs, true));
    nmbPumpHe->setNumber(valueText(p.PmpHe, true));
    nmbPumpQs->setNumber(valueText(p.PmpQs, true));
    nmbPumpQe->setNumber(valueText(p.PmpQe, true));
    chkYosui->setChecked(p.YosuFg);
    chkPump->setChecked(p.PmpFg);
    // The discharge-pipe box follows hasDischargePipe, and storeDraft writes it back as OutPFg -1
    // or 0.
    chkOutPipe->setChecked(p.hasDischargePipe());
    for (int j = 0; j < MaxOrifices; ++j) {
        const Orifice &o = p.Orifices[size_t(j)];
        // The working copy holds display texts made the same way as the fields, and a bad kind
        // code becomes circular.
        m_orf[size_t(j)] = {valueText(o.HOrf, true),  valueText(o.Borf, false),
                            valueText(o.Dorf, false), valueText(o.ccc, false),
                            valueText(o.kkk, false),  CodeValue(o.KjOrf)};
        if (m_orf[size_t(j)].kind < 1 || m_orf[size_t(j)].kind > 3)
            m_orf[size_t(j)].kind = CodeValue(OrificeKind::Circular);
    }
    // The prompt is rebuilt on each load, because the sediment levels come from the case.
    nmbHc->setProperty("prompt", sillPrompt());
    // Every load starts on orifice ①.
    m_current = 0;
    loadOrifice();
    // The set-ups run after the values, because setChecked above triggers none of the flag
    // handlers.
    SetUpByFacilityType();
    SetUpByYosuiFlag();
    SetUpByPumpFlag();
    SetUpByOutPipeFlag();
}

void frmInpShogen::storeDraft(CaseData &draft)
{
    // Brings the fields of the orifice shown into m_orf before the entries are stored.
    saveOrifice();
    PondSpec &p = draft.Pond;
    // z stores with the typed-zero marker for fields that may hold 0 or less. v stores without it.
    const auto z = [](kx::NumberBox *b) { return storedValue(b->Number(), true); };
    const auto v = [](kx::NumberBox *b) { return storedValue(b->Number(), false); };
    p.HGrd = z(nmbHG);
    p.GL = z(nmbGL);
    p.PipeD = v(nmbPipeD);
    p.PipeL = v(nmbPipeL);
    p.PipeH = z(nmbPipeH);
    p.PipeI = z(nmbPipeI);
    // A checked box is stored as -1 and an unchecked one as 0.
    p.OutPFg = chkOutPipe->isChecked() ? -1 : 0;
    p.OutPD = v(nmbOutpD);
    p.OutPH = z(nmbOutpH);
    p.OutPC = v(nmbOutPC);
    p.OutPK = v(nmbOutPK);
    p.YosuFg = chkYosui->isChecked();
    p.YosuHL = z(nmbHwL);
    p.YosuB = v(nmbYosuB);
    p.YosuC = v(nmbYosuC);
    p.PmpFg = chkPump->isChecked();
    p.QPmp = v(nmbPump);
    p.PmpHs = z(nmbPumpHs);
    p.PmpHe = z(nmbPumpHe);
    p.PmpQs = z(nmbPumpQs);
    p.PmpQe = z(nmbPumpQe);
    // --- the orifices: after the first one not in use every type is "なし"
    bool inUse = true;
    // Each entry keeps its own sizes, and only its type depends on the entries before it.
    for (int j = 0; j < MaxOrifices; ++j) {
        const OrificeEntry &e = m_orf[size_t(j)];
        Orifice &o = p.Orifices[size_t(j)];
        o.HOrf = storedValue(e.Hc, true);
        o.Borf = storedValue(e.B, false);
        o.Dorf = storedValue(e.D, false);
        o.ccc = storedValue(e.C, false);
        o.kkk = storedValue(e.K, false);
        // Once an entry is "なし", every later entry stores as "なし". For kinds [円形, なし, 矩形], the
        // stored kinds are [円形, なし, なし].
        o.KjOrf = inUse ? OrificeKind(e.kind) : OrificeKind::Absent;
        inUse = inUse && e.kind != CodeValue(OrificeKind::Absent);
    }
    // --- blank flags: the fields, then the orifice rows from the working copy
    MarkEmptyFields(this, draft.Blank);
    // The five entries share one set of fields, so their blank flags are set from the working-copy
    // texts: codes 36–40 for Hc, 46–50 for B, 51–55 for D, 56–60 for C and 61–65 for K.
    for (int j = 1; j <= MaxOrifices; ++j) {
        const OrificeEntry &e = m_orf[size_t(j - 1)];
        draft.Blank.set(35 + j, e.Hc.trimmed().isEmpty());
        draft.Blank.set(45 + j, e.B.trimmed().isEmpty());
        draft.Blank.set(50 + j, e.D.trimmed().isEmpty());
        draft.Blank.set(55 + j, e.C.trimmed().isEmpty());
        draft.Blank.set(60 + j, e.K.trimmed().isEmpty());
    }
}

// Runs the check in mode 2 and returns true when it passes.
bool frmInpShogen::checkDraft()
{
    return !CheckShogenJouken(2, false);
}

// The window is stored into a copy of the case, so a failed check leaves the case as it was.
// Returns true when the check fails, after showing the balloon.
bool frmInpShogen::CheckShogenJouken(int mode, bool forCalculation)
{
    (void)forCalculation; // the same check serves OK, Update and the calculation
    CaseData copy = mainWindow().caseData();
    storeDraft(copy);
    ClearErrorTip();
    // m_sizing is set only around the size button's check.
    if (m_sizing) {
        // The size button proposes the width and height of orifice ①: they may still be empty.
        Orifice &o = copy.Pond.Orifices[0];
        // Codes 46 and 51 are the width and height of orifice ①. A blank one takes its range
        // minimum from NmbRng, so the check passes without it.
        for (auto [value, row] : {std::pair{&o.Borf, 46}, std::pair{&o.Dorf, 51}})
            if (copy.Blank[row]) {
                *value = NmbRng()[size_t(row)].Min;
                copy.Blank.set(row, false);
            }
    }
    const CheckResult r = CheckPondSpec(copy);
    if (r.passed())
        return false;
    // mode is passed through to ShowErrorTip together with the failing field code.
    showFailure(mode, r.field, FailureMessage(r), r.isRangeFailure());
    return true;
}

// Shows a failure from the check before calculation in mode 2 and always reports it as shown.
bool frmInpShogen::ShowCheckFailure(const CheckResult &failure)
{
    showFailure(2, failure.field, FailureMessage(failure), failure.isRangeFailure());
    return true;
}

// Returns the control registered for a field code when it is a number box, and null otherwise.
kx::NumberBox *frmInpShogen::fieldOfCode(int code)
{
    return qobject_cast<kx::NumberBox *>(ControlOfField(this, code));
}

// Codes 36–65 belong to orifices, with j = (code - 36) % 5 + 1. Code 58 gives 22 % 5 = 2, so j =
// 3, orifice ③. Its tab is selected first, so the shared field shows that entry when the balloon
// appears.
void frmInpShogen::showFailure(int mode, int code, const QString &message, bool rangeFailure)
{
    // --- an orifice's field: its tab first
    if (code >= 36 && code <= 65) {
        const int j = (code - 36) % 5 + 1;
        if (j != currentOrifice())
            SelectOrifice(j);
    }
    QWidget *control = fieldOfCode(code);
    QString text = message;
    // For a range failure, the field's own range message, when it gives one, replaces the general
    // message.
    if (auto *box = qobject_cast<kx::NumberBox *>(control); box && rangeFailure) {
        QString own;
        if (box->NumberRangeError(&own) && !own.isEmpty())
            text = own;
    }
    if (code >= 41 && code <= 45)
        control = optKeijo[2]; // the balloon points at "なし"
    // With no control for the code, the balloon points at the window itself.
    if (!control)
        control = this;
    ShowErrorTip(mode, control, text);
}

// ------------------------------------------------------------------- the orifice-size button

void frmInpShogen::CalcOrificeSize()
{
    // Widens the check so a blank width or height of orifice ① passes. The flag is reset before
    // any return.
    m_sizing = true;
    const bool failed = CheckShogenJouken(0, true);
    m_sizing = false;
    if (failed)
        return;
    OrificeSearchInput in;
    // The inputs come from the fields shown, which are orifice ①'s, because the button is enabled
    // only on that tab.
    in.kind = OrificeKind(typedKind());
    in.sill = fieldValue(nmbHc->Number());
    in.coefficient = fieldValue(nmbC->Number());
    in.QHry = mainWindow().caseData().Initial.QHry;
    in.spillway = chkYosui->isChecked();
    in.spillwayCrest = fieldValue(nmbHwL->Number());
    in.Hskd = mainWindow().caseData().Pond.Hskd;
    const OrificeSearchResult r = OrificeSizeSearch(in);
    if (!r.ok) {
        PrgMsgBox(r.message, kx::MB_ICONEXCLAMATION, checktext::OrificeSearchTitle(), this);
        return;
    }
    // The found size fills the width. A rectangle takes the same size as its height.
    nmbB->setNumber(kx::FormatValue(r.size, nmbB->FormatType()));
    if (in.kind == OrificeKind::Rectangular)
        nmbD->setNumber(kx::FormatValue(r.size, nmbD->FormatType()));
    MarkChanged();
}

// Registers a factory under "Shogen", the key the constructor passes to InputWindowBase.
void RegisterFrmInpShogen()
{
    RegisterInputWindow(QStringLiteral("Shogen"),
                        [](frmMain &main) -> InputWindow * { return new frmInpShogen(main); });
}

} // namespace ruziv::shell
