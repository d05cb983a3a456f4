// The initial-data window: its controls, loading and storing, the facility type's greying, the
// layout by the one-area option, the check at the field and the long-storm question.
#include "frminpshoki.h"

#include "app/calc/checks.h"
#include "app/calc/checktexts.h"
#include "fieldservices.h"
#include "frminpkouu.h"
#include "frmmain.h"
#include "gridmodel.h"
#include "inputfields.h"
#include "inputgrid.h"
#include "inputvalues.h"
#include "prgmsgbox.h"

#include "controls/errortipbox.h"
#include "controls/numberbox.h"
#include "general/message.h"
#include "general/ui/msgbox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace ruziv::shell {

namespace {

// The sub-catchment table always has this many rows: it sizes the grid model, the grid's fixed
// height and the loops that load and store Areas and FOuts.
constexpr int AreaRows = 4;
constexpr int TitleLength = 50;       // characters of 件名, 設置場所, 流末河川
constexpr int TitleCutShownMs = 6000; // the balloon about a cut text goes by itself

// For example, a cut of 3 gives "50文字までです。|超えた3文字は入力されませんでした。", with the limit taken from
// TitleLength.
QString TitleCutMessage(int cut)
{
    return QStringLiteral("%1文字までです。|超えた%2文字は入力されませんでした。")
        .arg(TitleLength)
        .arg(cut);
}
// askLongStorm compares QTim·60/Qpch with this: 24 hours at a 1-minute tc is 1440 steps and asks;
// 24 hours at 2 minutes is 720 and does not.
constexpr int LongStormSteps = 750; // rainfall steps beyond which the question is asked
constexpr double TwipsPerPixel = 15;

// Rounds to the nearest pixel: 270 twips gives 18.0 + 0.5, which truncates to 18, and 255 twips
// gives 17.5, which truncates to 17.
int px(double twips)
{
    return int(twips / TwipsPerPixel + 0.5);
}

// Field numbers of the initial-data check.
enum ShokiField {
    // These are the values CheckInitialData puts in CheckResult::field, and showFailure switches
    // on them. FieldArea and FieldDrain also tag the table columns, so a failure in the table and
    // one in the single field share a number.
    FieldFacility = 4,
    FieldArea = 5,
    FieldDrain = 6,
    FieldHouryu = 7,
    FieldKouuTime = 8,
    FieldRyutatsu = 9,
    FieldBreakTime = 10,
    FieldKakuritsu = 11,
};

} // namespace

// The controls are built before LoadWindow, which fills them from the case.
frmInpShoki::frmInpShoki(frmMain &main, QWidget *parent)
    : InputWindowBase(QStringLiteral("Shoki"), main, parent)
{
    setWindowTitle(QStringLiteral("初期データの入力"));
    buildControls();
    LoadWindow();
}

// The add* helpers share one row counter and push their caption labels into one list, so the
// caption column can be widened once for every panel.
void frmInpShoki::buildControls()
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(5);
    QList<QLabel *> captions; // the captions in the first column, of every panel
    int row = 0;
    addTitleRows(grid, row, captions);
    addFacilityFrame(grid, row);
    QGridLayout *oneGrid = addAreaRows(grid, row, captions);
    QGridLayout *houryuGrid = addHouryuRow(grid, row, captions);
    addTimeRows(grid, row, captions);
    grid->setColumnStretch(4, 1);

    // the rows in their own panels (one area, Qc) put their fields under the others'
    int captionWidth = 0;
    // The widest caption of all panels becomes column 0's minimum width in the main grid and both
    // nested grids, so fields in separate layouts still line up.
    for (const QLabel *caption : std::as_const(captions))
        captionWidth = std::max(captionWidth, caption->sizeHint().width());
    for (QGridLayout *g : {grid, oneGrid, houryuGrid}) {
        g->setColumnMinimumWidth(0, captionWidth);
        g->setHorizontalSpacing(6);
    }

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addSpacing(px(270));
    outer->addWidget(buttonRow());
    // With SetFixedSize the window follows the layout's size hint, so hiding the one-area rows or
    // the table shrinks or grows it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    // This must run after addAreaRows has created vfaAreas and areasModel.
    GridInitialize();
}

kx::FieldMaker frmInpShoki::fieldMaker(QWidget *parent)
{
    // Every field made through this maker has a fixed width of 96 pixels.
    return InputFieldMaker(this, parent, kx::FieldStyle().fixedWidth(96));
}

// Returns the caption label, which callers collect for the width alignment in buildControls.
QLabel *frmInpShoki::addNumberRow(QGridLayout *g, int row, const QString &caption,
                                  kx::NumberBox *box, QSpinBox *upDown, const QString &unit)
{
    // caption, field, up-down, unit in the fourth column
    return kx::AddFieldRow(g, row,
                           {caption, box, unit, upDown, QStringLiteral("lbl") + FieldKey(box), 3});
}

void frmInpShoki::addTitleRows(QGridLayout *grid, int &row, QList<QLabel *> &captions)
{
    const kx::FieldMaker make = fieldMaker(this);
    // All three texts are limited by TitleLength and cut by cutToLength, whatever their prompts
    // say.
    for (auto [edit, name, caption, prompt] :
         {std::tuple{&txtTitle, "txtTitle", "件名", "件名を50文字以内で入力して下さい。"},
          {&txtPlace, "txtPlace", "設置場所", "設置場所を50文字以内で入力して下さい。"},
          {&txtRiver, "txtRiver", "流末河川", "河川名を30文字以内で入力して下さい。"}}) {
        *edit = make.text(QLatin1String(name), TitleLength, QString::fromUtf8(prompt));
        (*edit)->setMinimumWidth(320);
        // a longer text (pasted) is cut here, not silently by the field: the balloon says so
        (*edit)->setMaxLength(32767);
        // textEdited is emitted only for user edits, not for setText, so loadDraft and
        // cutToLength's own setText do not run this again.
        connect(*edit, &QLineEdit::textEdited, this, [this, e = *edit] { cutToLength(e); });
        captions << make.label(QString::fromUtf8(caption));
        grid->addWidget(captions.last(), row, 0);
        grid->addWidget(*edit, row++, 1, 1, 4);
    }
}

// Removes the `over` characters just before the cursor. With 53 characters and the cursor at 20
// after a paste, characters 17–19 go and the cursor moves to 17. The clamp keeps cursor − over
// from going negative: a cursor at 1 with over 3 becomes 3, so the first three characters go.
void frmInpShoki::cutToLength(QLineEdit *edit)
{
    const QString text = edit->text();
    const int over = int(text.size()) - TitleLength;
    if (over <= 0)
        return;
    // the end of what was just typed or pasted (it ends at the cursor) goes
    const int cursor = std::clamp(edit->cursorPosition(), over, int(text.size()));
    edit->setText(QString(text).remove(cursor - over, over));
    edit->setCursorPosition(cursor - over);
    // The -1 arguments and TitleCutShownMs are passed as they stand; the balloon is shown at the
    // cut field.
    errorTip()->DispErrorTipBox(edit, TitleCutMessage(over), -1, -1, -1, -1, TitleCutShownMs);
}

void frmInpShoki::addFacilityFrame(QGridLayout *grid, int &row)
{
    auto *fcFrame = new QGroupBox(QStringLiteral("施設種別"), this);
    fcFrame->setObjectName(QStringLiteral("fraFcType"));
    auto *fcRow = new QHBoxLayout(fcFrame);
    fcGroup = new QButtonGroup(this);
    const QStringList fcCaptions{QStringLiteral("一般調整池(&1)"), QStringLiteral("貯留管(&2)")};
    for (int i = 0; i < 2; ++i) {
        optFcType[i] = new QRadioButton(fcCaptions[i], fcFrame);
        optFcType[i]->setObjectName(QStringLiteral("optFcType"));
        optFcType[i]->setProperty("index", i);
        // Button ids are the facility codes themselves: storeDraft casts checkedId straight to
        // FacilityType, and onFacilityType compares it with CodeValue(StoragePipe).
        fcGroup->addButton(optFcType[i], CodeValue(FacilityType::GeneralPond) + i);
        fcRow->addWidget(optFcType[i]);
    }
    fcRow->addStretch();
    // idClicked comes only from user clicks, so loadDraft calls onFacilityType itself after
    // setChecked.
    connect(fcGroup, &QButtonGroup::idClicked, this, [this] { onFacilityType(); });
    grid->addWidget(fcFrame, row++, 0, 1, 5);
}

// The same catchment data has two presentations: one area with one coefficient, or the four-row
// table. SetByOption shows exactly one of them, chosen by Options.OneArea.
QGridLayout *frmInpShoki::addAreaRows(QGridLayout *grid, int &row, QList<QLabel *> &captions)
{
    // --- one area and coefficient (OneArea), or the table of sub-catchments
    oneAreaRows = new QWidget(this);
    auto *oneGrid = new QGridLayout(oneAreaRows);
    oneGrid->setContentsMargins(0, 0, 0, 0);
    const kx::FieldMaker make = fieldMaker(oneAreaRows);
    nmbArea = NewNumberBox(
        make, FieldArea,
        QStringLiteral("流出量算出に必要な集水面積を 0<Ａ≦999ha の範囲で入力します。"));
    nmbDrain = NewNumberBox(
        make, FieldDrain, QStringLiteral("集水面積内の流出係数を 0＜ｆ≦1.0 の範囲で入力します。"));
    updDrain = make.upDown(nmbDrain, QStringLiteral("updDrain"), 10);
    captions << addNumberRow(oneGrid, 0, QStringLiteral("集水面積  A "), nmbArea, nullptr,
                             QStringLiteral("ha"));
    captions << addNumberRow(oneGrid, 1, QStringLiteral("流出係数  ｆ "), nmbDrain, updDrain, {});
    oneGrid->setColumnStretch(4, 1);
    grid->addWidget(oneAreaRows, row++, 0, 1, 5);

    using C = ColumnKind;
    // The table columns reuse the single fields' check numbers and prompts, so both presentations
    // show the same prompts and failures.
    areasModel = new GridModel({{QStringLiteral("№"), C::Fixed},
                                {QStringLiteral("集水面積(ha)"), C::Input, FieldArea,
                                 nmbArea->property("prompt").toString(), QStringLiteral("0.000")},
                                {QStringLiteral("流出係数"), C::Input, FieldDrain,
                                 nmbDrain->property("prompt").toString(), QStringLiteral("0.00")}},
                               AreaRows, this);
    vfaAreas = new InputGrid(areasModel, this, this);
    vfaAreas->setObjectName(QStringLiteral("vfaAreas"));
    grid->addWidget(vfaAreas, row++, 0, 1, 5, Qt::AlignLeft);
    // The nested grid is returned so buildControls can give its caption column the common width.
    return oneGrid;
}

QGridLayout *frmInpShoki::addHouryuRow(QGridLayout *grid, int &row, QList<QLabel *> &captions)
{
    // --- allowable discharge (greyed for a storage pipe)
    houryuRow = new QWidget(this);
    auto *hGrid = new QGridLayout(houryuRow);
    hGrid->setContentsMargins(0, 0, 0, 0);
    nmbHouryu =
        NewNumberBox(fieldMaker(houryuRow), FieldHouryu,
                     QStringLiteral("許容放流量を 0＜Ａ≦999 m3/secの範囲で入力して下さい。"));
    captions << addNumberRow(hGrid, 0, QStringLiteral("許容放流量 Ｑc"), nmbHouryu, nullptr,
                             QStringLiteral("m³/sec"));
    lblHouryu = captions.last();
    // The unit label is looked up by object name in the row widget, after AddFieldRow has created
    // it.
    lblHouryuUnit = houryuRow->findChild<QLabel *>(QStringLiteral("lblHouryuUnit"));
    hGrid->setColumnStretch(4, 1);
    grid->addWidget(houryuRow, row++, 0, 1, 5);
    return hGrid;
}

void frmInpShoki::addTimeRows(QGridLayout *grid, int &row, QList<QLabel *> &captions)
{
    // --- the time frame: duration, concentration time, end of the calculation
    const kx::FieldMaker make = fieldMaker(this);
    nmbKouuTime = NewNumberBox(
        make, FieldKouuTime,
        QStringLiteral(
            "１～７２時間の範囲で入力します。但し、流達時間の整数倍でなければなりません。"));
    updKouuTime = make.upDown(nmbKouuTime, QStringLiteral("updKouuTime"));
    captions << addNumberRow(grid, row++, QStringLiteral("降雨継続時間 T"), nmbKouuTime,
                             updKouuTime, QStringLiteral("時間"));
    nmbRyutatsu = NewNumberBox(
        make, FieldRyutatsu,
        QStringLiteral("１～９９分の範囲で入力します。ハイエトグラフの計算ピッチになります。"));
    updRyutatsu = make.upDown(nmbRyutatsu, QStringLiteral("updRyutatsu"));
    captions << addNumberRow(grid, row, QStringLiteral("流達時間 tc"), nmbRyutatsu, updRyutatsu,
                             QStringLiteral("分"));
    // The button that would derive tc: kept hidden; it only beeps.
    cmdCalcTc = new QToolButton(this);
    cmdCalcTc->setObjectName(QStringLiteral("cmdCalcTc"));
    cmdCalcTc->setText(QStringLiteral("…"));
    cmdCalcTc->setToolTip(QStringLiteral("計算から求める場合にクリックします。"));
    cmdCalcTc->hide();
    // The hidden button only beeps and puts the focus back in the tc field.
    connect(cmdCalcTc, &QToolButton::clicked, this, [this] {
        kx::MsgBeep(kx::MB_ICONASTERISK);
        nmbRyutatsu->setFocus();
    });
    grid->addWidget(cmdCalcTc, row++, 4, Qt::AlignLeft);
    nmbBreakTime = NewNumberBox(
        make, FieldBreakTime,
        QStringLiteral("0～240時間の範囲で入力します。空白のときは全量排出まで計算します。"));
    updBreakTime = make.upDown(nmbBreakTime, QStringLiteral("updBreakTime"));
    captions << addNumberRow(grid, row++, QStringLiteral("計算打切時間 Et"), nmbBreakTime,
                             updBreakTime, QStringLiteral("時間"));
    nmbKakuritsuNen =
        NewNumberBox(make, FieldKakuritsu,
                     QStringLiteral("確率年を入力します。  ＊現バージョンでは使用しません。"));
    updKakuritsuNen = make.upDown(nmbKakuritsuNen, QStringLiteral("updKakuritsuNen"));
    for (QWidget *w : QList<QWidget *>{nmbKakuritsuNen, updKakuritsuNen})
        w->hide(); // the return period is kept with the case but not asked for

    // A change of duration or concentration time asks the long-storm question again.
    for (kx::NumberBox *box : {nmbKouuTime, nmbRyutatsu})
        connect(box, &kx::NumberBox::Change, this, [this] {
            // Before the window is loaded, value changes do not clear the answer. After that, a
            // user change to T or tc makes askLongStorm ask again.
            if (Loaded())
                longStormAccepted = false;
        });
}

// Column widths are in twips. For example, 300 twips gives 20 + 6 = 26 pixels, 1100 gives 73 + 12
// and 900 gives 60 + 12. The fixed size adds the frame, header and four row heights, so all rows
// fit with both scroll bars off.
void frmInpShoki::GridInitialize()
{
    const int widths[] = {300, 1100, 900};
    for (int c = 0; c < 3; ++c)
        vfaAreas->setColumnWidth(c, px(widths[c]) + (c ? 12 : 6));
    vfaAreas->horizontalHeader()->setFixedHeight(px(270) + 4);
    vfaAreas->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vfaAreas->verticalHeader()->setDefaultSectionSize(px(255) + 4);
    vfaAreas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vfaAreas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    int w = 2 * vfaAreas->frameWidth(), h = 2 * vfaAreas->frameWidth();
    for (int c = 0; c < areasModel->columnCount(); ++c)
        w += vfaAreas->columnWidth(c);
    h += vfaAreas->horizontalHeader()->height() + AreaRows * vfaAreas->rowHeight(0);
    vfaAreas->setFixedSize(w, h);
}

// Reads the options from the main window's case, not from this window's draft. FitFrame runs after
// the visibility change so the window takes the new size.
void frmInpShoki::SetByOption()
{
    const bool one = mainWindow().caseData().Options.OneArea;
    oneAreaRows->setVisible(one);
    vfaAreas->setVisible(!one);
    nmbRyutatsu->setFormatType(TcDecimalFormat(mainWindow().caseData().Options.TcKeta));
    FitFrame();
}

void frmInpShoki::onFacilityType()
{
    // Anything but StoragePipe counts as a pond, including no checked button (id -1).
    const bool pond = fcGroup->checkedId() != CodeValue(FacilityType::StoragePipe);
    EnableControls(pond, {lblHouryu, nmbHouryu, lblHouryuUnit});
    // Leaving the table moves the focus past the greyed Qc field when a storage pipe is selected.
    vfaAreas->nextField = pond ? static_cast<QWidget *>(nmbHouryu) : nmbKouuTime;
    MarkChanged();
}

// ------------------------------------------------------------------- loading and storing

void frmInpShoki::loadDraft(const CaseData &c)
{
    const InitialData &d = c.Initial;
    // Called first so the panel matching the option shows before it is filled.
    SetByOption();
    txtTitle->setText(d.Titl);
    txtPlace->setText(d.Plac);
    txtRiver->setText(d.Rivr);
    // a type outside the list shows as a general pond
    optFcType[d.FcType == FacilityType::StoragePipe ? 1 : 0]->setChecked(true);
    onFacilityType();
    nmbArea->setNumber(PositiveText(d.Area));
    nmbDrain->setNumber(PositiveText(d.FOut));
    nmbHouryu->setNumber(PositiveText(d.QHry));
    nmbKouuTime->setNumber(PositiveText(d.QTim));
    nmbRyutatsu->setNumber(PositiveText(d.Qpch));
    nmbBreakTime->setNumber(PositiveText(d.Etim));
    nmbKakuritsuNen->setNumber(PositiveText(d.Kkrt));
    // Cells that hold text rather than a number are shown as their text as typed.
    for (int r = 0; r < AreaRows; ++r) {
        const Cell &a = d.Areas[size_t(r)], &f = d.FOuts[size_t(r)];
        areasModel->setCell(r, 1, a.isNumber() ? PositiveText(a.value()) : a.text);
        areasModel->setCell(r, 2, f.isNumber() ? PositiveText(f.value()) : f.text);
    }
    // The same factor 10 is used here as at the up-down's creation in addAreaRows.
    SetUpDownLimits(nmbDrain, updDrain, 10);
    SyncUpDownFromField(nmbDrain, updDrain, 10);
    for (auto [box, upDown] : {std::pair{nmbKouuTime, updKouuTime},
                               {nmbRyutatsu, updRyutatsu},
                               {nmbBreakTime, updBreakTime},
                               {nmbKakuritsuNen, updKakuritsuNen}}) {
        SetUpDownLimits(box, upDown);
        SyncUpDownFromField(box, upDown);
    }
    // Set last, so any reset from the Change handlers during loading is overwritten by the stored
    // answer.
    longStormAccepted = d.EtmChk;
}

void frmInpShoki::storeDraft(CaseData &draft)
{
    InitialData &d = draft.Initial;
    d.Titl = txtTitle->text();
    d.Plac = txtPlace->text();
    d.Rivr = txtRiver->text();
    // The id is the facility code; see addFacilityFrame.
    d.FcType = FacilityType(fcGroup->checkedId());
    d.Area = FieldNumber(nmbArea);
    d.FOut = FieldNumber(nmbDrain);
    d.QHry = FieldNumber(nmbHouryu);
    d.Kkrt = WholeNumber(nmbKakuritsuNen);
    d.QTim = WholeNumber(nmbKouuTime);
    d.Qpch = FieldNumber(nmbRyutatsu);
    d.Etim = WholeNumber(nmbBreakTime);
    d.EtmChk = longStormAccepted;
    // All four rows are stored, blank ones included; AreaCount records the last data row as
    // LastDataRow reports it.
    d.AreaCount = LastDataRow(*areasModel);
    for (int r = 0; r < AreaRows; ++r) {
        d.Areas[size_t(r)] = CellOf(areasModel->cell(r, 1));
        d.FOuts[size_t(r)] = CellOf(areasModel->cell(r, 2));
    }
}

// Only option changes matter here. The re-layout and filling run without marking the window
// changed.
void frmInpShoki::CaseChanged(const CaseNotice &notice)
{
    if (!notice.options)
        return;
    WithoutChangeMarking([this] {
        SetByOption();
        GridInitialize();
        followCatchment(mainWindow().caseData().Initial);
    });
}

// Fills only empty single fields, and fills the table only when it has no data row, so values the
// user typed survive an option switch.
void frmInpShoki::followCatchment(const InitialData &d)
{
    // the one area or the table the option now shows takes what the case holds, where this
    // window holds nothing typed
    if (nmbArea->Number().trimmed().isEmpty())
        nmbArea->setNumber(PositiveText(d.Area));
    if (nmbDrain->Number().trimmed().isEmpty()) {
        nmbDrain->setNumber(PositiveText(d.FOut));
        SyncUpDownFromField(nmbDrain, updDrain, 10);
    }
    if (LastDataRow(*areasModel) == 0)
        for (int r = 0; r < AreaRows; ++r) {
            const Cell &a = d.Areas[size_t(r)], &f = d.FOuts[size_t(r)];
            areasModel->setCell(r, 1, a.isNumber() ? PositiveText(a.value()) : a.text);
            areasModel->setCell(r, 2, f.isNumber() ? PositiveText(f.value()) : f.text);
        }
}

// ------------------------------------------------------------------- the check

bool frmInpShoki::ShowCheckFailure(const CheckResult &failure)
{
    showFailure(failure);
    return true;
}

// checkDraft returns true when the check passes; CheckShokiJouken returns true on error.
bool frmInpShoki::checkDraft()
{
    return !CheckShokiJouken(2);
}

// The check runs on a copy of the draft, so the case is untouched. A range failure is reported
// before the long-storm question is reached.
bool frmInpShoki::CheckShokiJouken(int mode)
{
    (void)mode;
    const CaseData copy = DraftCopy();
    const CheckResult r = CheckInitialData(copy);
    if (!r.passed()) {
        showFailure(r);
        return true;
    }
    return !askLongStorm(copy);
}

// Returns true when the check may go on. The ratio is skipped when tc is not positive (no division
// by zero), when Etim is not 0, or when the question was already answered yes. For example, 72
// hours at a 5-minute tc is 864 steps and asks.
bool frmInpShoki::askLongStorm(const CaseData &copy)
{
    const InitialData &d = copy.Initial;
    if (!(d.Qpch > 0) || d.Etim != 0 || longStormAccepted)
        return true;
    if (d.QTim * 60.0 / d.Qpch <= LongStormSteps)
        return true;
    // DEFBUTTON2 makes No the default answer.
    const int answer = PrgMsgBox(checktext::LongStormQuestion(LongStormSteps),
                                 kx::MB_YESNO | kx::MB_ICONQUESTION | kx::MB_DEFBUTTON2,
                                 checktext::LongStormTitle(), this);
    if (answer == kx::IDYES) {
        longStormAccepted = true;
        return true;
    }
    // On No, the focus goes to tc, and the false result makes CheckShokiJouken report an error.
    nmbRyutatsu->setFocus();
    return false;
}

// Facility failures show at the first radio button, and area failures in table mode at the grid
// cell, whose row the check counts from 1. Unknown field numbers show at the duration field. Other
// failures go to their field with the text FailureText builds for it.
void frmInpShoki::showFailure(const CheckResult &r)
{
    kx::NumberBox *field = nullptr;
    switch (r.field) {
    case FieldFacility:
        ShowErrorTip(2, optFcType[0], FailureMessage(r));
        return;
    case FieldArea:
        if (!mainWindow().caseData().Options.OneArea) {
            vfaAreas->setFocus();
            vfaAreas->ShowCellFailure(r.row - 1, r.column, FailureMessage(r));
            return;
        }
        field = nmbArea;
        break;
    case FieldDrain:
        field = nmbDrain;
        break;
    case FieldHouryu:
        field = nmbHouryu;
        break;
    case FieldKouuTime:
        field = nmbKouuTime;
        break;
    case FieldRyutatsu:
        field = nmbRyutatsu;
        break;
    case FieldBreakTime:
        field = nmbBreakTime;
        break;
    case FieldKakuritsu:
        field = nmbKakuritsuNen;
        break;
    default:
        ShowErrorTip(2, nmbKouuTime, FailureMessage(r));
        return;
    }
    ShowErrorTip(2, field, FailureText(r, field));
}

} // namespace ruziv::shell
