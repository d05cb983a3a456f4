// The rainfall window: formula kinds with their pictures and greying, the waveform, the tables of
// intensities and inflows sized from T and tc, the inflow kinds, the upstream frames with their
// titles and last calculations, loading and storing, and the check at the field on its tab.
#include "frminpkouu.h"

#include "app/calc/checks.h"
#include "app/case/casepaths.h"
#include "app/case/resulttable.h"
#include "fieldservices.h"
#include "frmmain.h"
#include "gridmodel.h"
#include "inputfields.h"
#include "inputgrid.h"
#include "inputvalues.h"
#include "rainpictures.h"

#include "controls/errortipbox.h"
#include "controls/numberbox.h"
#include "general/oadate.h"
#include "general/ui/commondialog.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace ruziv::shell {

namespace {

// Fixed conversion used by px; px(480) = 32 and px(242) = 16 pixels.
constexpr double TwipsPerPixel = 15;
constexpr double MaxIntensity = 1000; // mm/hr, a cell of the rainfall table
constexpr double MaxInflow = 100;     // m³/s, a cell of the inflow table (as the check refuses)
// The tables are made tall enough to show this many rows; sizeTable leaves room for a scroll bar
// only when a table has more rows than this.
constexpr int VisibleTableRows = 13;
// An upstream title's tooltip begins with this text and a date in DateFormat. storeDraft parses
// the last-calculation time back from that tooltip, so these strings must stay in step.
const QString LastCalcHead = QStringLiteral("最終計算日時： ");
const QString NotCalculated = QStringLiteral("計算が終了していません。");
// Minute resolution: any seconds of a last-calculation time are lost when storeDraft reads it
// back.
const QString DateFormat = QStringLiteral("yyyy/MM/dd hh:mm");

int px(double twips)
{
    // Rounds to the nearest pixel; px(255) = 17 and px(40) = 3.
    return int(twips / TwipsPerPixel + 0.5);
}

// showFailure picks the rainfall tab for any field up to FieldAme and the inflow tab for the rest,
// so the rainfall fields must keep the lower numbers.
enum KouuField {
    FieldTeisuA = 13,
    FieldTeisuB = 14,
    FieldTeisuN = 15,
    FieldTeisuN1 = 16,
    FieldAme = 18,
    FieldInflowQ = 20,
    FieldUpstream = 21,
    FieldRyunyu = 23,
};

// The rows of the tables: 60 × T ÷ tc rounded up (0 when tc is below 1 minute).
int TableSteps(const InitialData &d)
{
    if (d.Qpch < 1)
        return 0;
    // T = 2 and tc = 10 give 12 rows; T = 1 and tc = 7 give 8.571…, so 9. Rounding to six decimals
    // first keeps a quotient such as 12.0000000001 from becoming 13.
    return int(std::ceil(kx::RoundA(60.0 * d.QTim / d.Qpch, 6)));
}

QString promptA(bool longFormula)
{
    // The prompt of constant a, with a note added for the long-duration formula.
    return QStringLiteral("定数を0<ａ≦99999の範囲で入力します。") +
           (longFormula
                ? QStringLiteral("(長時間式のため降雨強度式の tの単位が 時(hr)のときの値です。）")
                : QString());
}

} // namespace

frmInpKouu::frmInpKouu(frmMain &main, QWidget *parent)
    : InputWindowBase(QStringLiteral("Kouu"), main, parent)
{
    setWindowTitle(QStringLiteral("降雨データの入力"));
    // Kept as a member function object, which browseUpstream calls to reach the file dialog.
    chooseUpstreamFile = [this](const QString &folder, const QString &current) {
        return kx::OpenFilename(this, folder, current,
                                QStringLiteral("調整池ﾃﾞｰﾀﾌｧｲﾙ(*.skd)|*.skd"),
                                kx::OFN_HIDEREADONLY);
    };
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabKouu"));
    tabs->addTab(buildRainTab(), QStringLiteral(" 降雨 "));
    tabs->addTab(buildInflowTab(), QStringLiteral("外部流入量"));
    // One help context per tab, in tab order.
    tabs->setProperty("helpContext", QList<QVariant>{18021, 18022});
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(tabs);
    outer->addWidget(buttonRow());
    // The window takes the fixed size of its contents.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    LoadWindow();
    // Opens on the rainfall tab whatever loading selected.
    tabs->setCurrentIndex(0);
}

// ------------------------------------------------------------------- building

QWidget *frmInpKouu::buildRainTab()
{
    // Page 0 of rainPanels holds the formula constants and waveforms, page 1 the intensity table;
    // onFormulaKind switches between them.
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    row->addWidget(formulaKinds(page), 0, Qt::AlignTop);
    // --- the panel of the formula (constants and waveform), or the table of intensities
    rainPanels = new QStackedWidget(page);
    auto *formula = new QWidget;
    auto *fv = new QVBoxLayout(formula);
    fv->addLayout(formulaConstants(formula));
    fv->addWidget(waveforms(formula));
    fv->addStretch();
    rainPanels->addWidget(formula);

    auto *table = new QWidget;
    auto *tv = new QVBoxLayout(table);
    // buildTable also sets ameModel through its reference argument.
    vfaAme = buildTable(
        ameModel, QStringLiteral("降雨強度\n(㎜/hr)"),
        QStringLiteral("降雨強度を0≦I≦1000の範囲で入力します。雨のない時間は0を入力します。"),
        MaxIntensity, QStringLiteral("0.00"));
    vfaAme->setObjectName(QStringLiteral("vfaAme"));
    tv->addWidget(vfaAme, 0, Qt::AlignLeft);
    rainPanels->addWidget(table);
    row->addWidget(rainPanels, 1);
    return page;
}

QGroupBox *frmInpKouu::formulaKinds(QWidget *page)
{
    // --- the formula kinds, each with its picture
    auto *kinds = new QGroupBox(QStringLiteral("降雨強度計算"), page);
    kinds->setObjectName(QStringLiteral("fraKkou"));
    auto *kindGrid = new QGridLayout(kinds);
    // Button ids run 1 to 5, one more than the index, so checkedId casts straight to
    // RainfallFormula and loadDraft checks optKkou[code - 1]. All buttons share one object name
    // and are told apart by their index property. The last kind has a label instead of a picture.
    kkouGroup = new QButtonGroup(this);
    const QStringList captions{QStringLiteral("Talbot"), QStringLiteral("Sherman"),
                               QStringLiteral("久野･石黒"), QStringLiteral("Cleveland"),
                               QStringLiteral("数値入力")};
    for (int i = 0; i < 5; ++i) {
        optKkou[size_t(i)] = new QRadioButton(captions[i], kinds);
        optKkou[size_t(i)]->setObjectName(QStringLiteral("optKkou"));
        optKkou[size_t(i)]->setProperty("index", i);
        kkouGroup->addButton(optKkou[size_t(i)], i + 1);
        kindGrid->addWidget(optKkou[size_t(i)], i, 0);
        if (i < 4) {
            auto *pic = new RainPicture(RainPicture::Formula, i + 1, kinds);
            pic->setObjectName(QStringLiteral("picKkou%1").arg(i + 1));
            pic->setMinimumSize(150, 42);
            kindGrid->addWidget(pic, i, 1);
        } else {
            kindGrid->addWidget(new QLabel(QStringLiteral("単位時間毎に直接手入力"), kinds), i, 1,
                                Qt::AlignCenter);
        }
    }
    connect(kkouGroup, &QButtonGroup::idClicked, this, [this] { onFormulaKind(); });
    return kinds;
}

QGridLayout *frmInpKouu::formulaConstants(QWidget *formula)
{
    // rowB and rowN collect the controls greyed together by onFormulaKind; the n row includes the
    // fraction bar and the denominator box, which SetUpByOption shows only for fractional n.
    auto *constants = new QGridLayout;
    const kx::FieldMaker make = InputFieldMaker(this, formula, kx::FieldStyle().fixedWidth(96));
    nmbTeisuA = NewNumberBox(make, FieldTeisuA, promptA(false));
    nmbTeisuB =
        NewNumberBox(make, FieldTeisuB, QStringLiteral("定数を-99≦ｂ≦99の範囲で入力します。"));
    nmbTeisuN0 =
        NewNumberBox(make, FieldTeisuN, QStringLiteral("定数を0<ｎ≦9の範囲で入力します。"));
    nmbTeisuN1 =
        NewNumberBox(make, FieldTeisuN1, QStringLiteral("定数の分母を0<ｎ≦9の範囲で入力します。"));
    auto *lblA = make.label(QStringLiteral("定数 ａ"), QStringLiteral("lblTeisuA"));
    auto *lblB = make.label(QStringLiteral("定数 ｂ"), QStringLiteral("lblTeisuB"));
    auto *lblN = make.label(QStringLiteral("定数 ｎ"), QStringLiteral("lblTeisuN"));
    lblTeisuN1 = make.label(QString(), QStringLiteral("lblTeisuN1"));
    constants->addWidget(lblA, 0, 0);
    constants->addWidget(nmbTeisuA, 0, 1);
    constants->addWidget(lblB, 1, 0);
    constants->addWidget(nmbTeisuB, 1, 1);
    constants->addWidget(lblN, 2, 0);
    constants->addWidget(nmbTeisuN0, 2, 1);
    fractionBar = new QFrame(formula);
    fractionBar->setObjectName(QStringLiteral("linBunsu"));
    static_cast<QFrame *>(fractionBar)->setFrameShape(QFrame::HLine);
    constants->addWidget(fractionBar, 3, 1);
    constants->addWidget(nmbTeisuN1, 4, 1);
    // The long-duration picture spans the rows of a and b; SetUpByOption shows it only when
    // TChojkn is set.
    picLongDuration = new RainPicture(RainPicture::LongDuration, 0, formula);
    picLongDuration->setObjectName(QStringLiteral("picChojikan"));
    picLongDuration->setFixedSize(70, 40);
    constants->addWidget(picLongDuration, 0, 2, 2, 1, Qt::AlignTop);
    constants->setColumnStretch(3, 1);
    rowB = {lblB, nmbTeisuB};
    rowN = {lblN, nmbTeisuN0, fractionBar, nmbTeisuN1};
    return constants;
}

QGroupBox *frmInpKouu::waveforms(QWidget *formula)
{
    auto *waves = new QGroupBox(QStringLiteral("降雨波形 (集中型)"), formula);
    waves->setObjectName(QStringLiteral("fraHake"));
    auto *waveRow = new QHBoxLayout(waves);
    // Ids 1 to 3 give the waveform codes that storeDraft casts; a click only marks the window
    // changed.
    hakeGroup = new QButtonGroup(this);
    const QStringList waveCaptions{QStringLiteral("前方"), QStringLiteral("中央"),
                                   QStringLiteral("後方")};
    for (int i = 0; i < 3; ++i) {
        auto *col = new QVBoxLayout;
        auto *pic = new RainPicture(RainPicture::Waveform, i + 1, waves);
        pic->setObjectName(QStringLiteral("picHake%1").arg(i + 1));
        pic->setMinimumSize(70, 46);
        optHake[size_t(i)] = new QRadioButton(waveCaptions[i], waves);
        optHake[size_t(i)]->setObjectName(QStringLiteral("optHake"));
        optHake[size_t(i)]->setProperty("index", i);
        hakeGroup->addButton(optHake[size_t(i)], i + 1);
        col->addWidget(pic);
        col->addWidget(optHake[size_t(i)], 0, Qt::AlignHCenter);
        waveRow->addLayout(col);
    }
    connect(hakeGroup, &QButtonGroup::idClicked, this, &InputWindowBase::MarkChanged);
    return waves;
}

QWidget *frmInpKouu::buildInflowTab()
{
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    auto *kinds = new QGroupBox(QStringLiteral("流入量"), page);
    kinds->setObjectName(QStringLiteral("fraInFlow"));
    auto *kindCol = new QVBoxLayout(kinds);
    // Ids 1 to 4 give the inflow codes. inflowPanels page 0 serves both none and constant, page 1
    // the three upstream frames and page 2 the inflow series.
    inflowGroup = new QButtonGroup(this);
    const QStringList captions{QStringLiteral("なし"), QStringLiteral("一定"),
                               QStringLiteral("上流施設"), QStringLiteral("数値入力")};
    for (int i = 0; i < 4; ++i) {
        optInFlow[size_t(i)] = new QRadioButton(captions[i], kinds);
        optInFlow[size_t(i)]->setObjectName(QStringLiteral("optInFlow"));
        optInFlow[size_t(i)]->setProperty("index", i);
        inflowGroup->addButton(optInFlow[size_t(i)], i + 1);
        kindCol->addWidget(optInFlow[size_t(i)]);
    }
    kindCol->addStretch();
    connect(inflowGroup, &QButtonGroup::idClicked, this, [this] { onInflowKind(); });
    row->addWidget(kinds, 0, Qt::AlignTop);

    inflowPanels = new QStackedWidget(page);
    // --- constant inflow
    auto *constant = new QWidget;
    auto *cg = new QGridLayout(constant);
    nmbInflowQ = NewNumberBox(InputFieldMaker(this, constant, kx::FieldStyle().fixedWidth(96)),
                              FieldInflowQ);
    kx::AddFieldRow(cg, 0,
                    {QStringLiteral("外部流入量"), nmbInflowQ, QStringLiteral("m³/sec"), nullptr,
                     QStringLiteral("lblInflowQ")});
    cg->setColumnStretch(3, 1);
    cg->setRowStretch(1, 1);
    inflowPanels->addWidget(constant);
    // --- upstream ponds
    auto *ponds = new QWidget;
    auto *pv = new QVBoxLayout(ponds);
    for (int k = 0; k < 3; ++k)
        pv->addWidget(buildUpstreamFrame(k));
    pv->addStretch();
    inflowPanels->addWidget(ponds);
    // --- inflow series
    auto *table = new QWidget;
    auto *tv = new QVBoxLayout(table);
    vfaRyunyu =
        buildTable(ryunyuModel, QStringLiteral("流入量"),
                   QStringLiteral("流入量を0≦Qi≦100の範囲で入力します。0の場合は空白となります。"),
                   MaxInflow, QStringLiteral("0.0000"));
    vfaRyunyu->setObjectName(QStringLiteral("vfaRyunyu"));
    auto *unit = new QLabel(QStringLiteral("m³/sec"), table);
    unit->setObjectName(QStringLiteral("lblRyunyuUnit"));
    tv->addWidget(unit, 0, Qt::AlignRight);
    tv->addWidget(vfaRyunyu, 0, Qt::AlignLeft);
    inflowPanels->addWidget(table);
    row->addWidget(inflowPanels, 1);
    return page;
}

QWidget *frmInpKouu::buildUpstreamFrame(int k)
{
    static const QStringList marks{QStringLiteral("①"), QStringLiteral("②"), QStringLiteral("③")};
    // Each of the three frames holds a read-only title taken from the chosen file's header, the
    // file name with its browse button, and the inflow time with an up-down control.
    UpstreamFrame &u = upstream[size_t(k)];
    auto *frame = new QGroupBox(QStringLiteral("上流施設 ") + marks[k]);
    frame->setObjectName(QStringLiteral("fraUpstream"));
    frame->setProperty("index", k);
    u.frame = frame;
    auto *g = new QGridLayout(frame);
    u.txtTitle = new QLineEdit(frame);
    u.txtTitle->setObjectName(QStringLiteral("txtUpTitle(%1)").arg(k));
    // The title is only written by readUpstreamHeader, so it can be neither typed into nor
    // focused.
    u.txtTitle->setReadOnly(true);
    u.txtTitle->setFocusPolicy(Qt::NoFocus);
    const kx::FieldMaker make = InputFieldMaker(this, frame, kx::FieldStyle().fixedWidth(80));
    u.txtFile = make.text(QStringLiteral("txtSkdFil(%1)").arg(k), 260,
                          QStringLiteral("上流施設（調整池）のファイル名入力して下さい。"));
    u.txtFile->setMinimumWidth(260);
    u.cmdBrowse = new QPushButton(QStringLiteral("参照..."), frame);
    u.cmdBrowse->setObjectName(QStringLiteral("cmdBrowse(%1)").arg(k));
    u.cmdBrowse->setAutoDefault(false);
    // The browse button shows the same prompt as the file field.
    u.cmdBrowse->setProperty("prompt", u.txtFile->property("prompt"));
    u.nmbRyunyu = make.number(
        QStringLiteral("nmbRyunyu(%1)").arg(k), QStringLiteral("0"),
        QStringLiteral(
            "上流施設（調整池）から流出して現在の調整池に流入するまでの時間を入力します。"));
    u.updRyunyu = make.upDown(u.nmbRyunyu, QStringLiteral("updRyunyu(%1)").arg(k), 100);
    g->addWidget(make.label(QStringLiteral("件名")), 0, 0);
    g->addWidget(u.txtTitle, 0, 1, 1, 4);
    g->addWidget(make.label(QStringLiteral("ﾌｧｲﾙ")), 1, 0);
    g->addWidget(u.txtFile, 1, 1, 1, 3);
    g->addWidget(u.cmdBrowse, 1, 4);
    g->addWidget(make.label(QStringLiteral("流入時間")), 2, 0);
    auto *timeRow = new QHBoxLayout;
    timeRow->addWidget(u.nmbRyunyu);
    timeRow->addWidget(u.updRyunyu);
    timeRow->addWidget(make.label(QStringLiteral("（分）")));
    timeRow->addStretch();
    g->addLayout(timeRow, 2, 1, 1, 4);
    connect(u.txtFile, &QLineEdit::textChanged, this, [this, k] {
        // a new name (typed or chosen with 参照...) answers the balloon about the old one
        errorTip()->ClearErrorTipBox(upstream[size_t(k)].txtFile);
        // Reading the header refreshes the title and its tooltip; updateUpstreamFrames then
        // re-greys the later frames, whose use depends on this one being filled.
        readUpstreamHeader(k);
        updateUpstreamFrames();
    });
    // A time alone also counts as filling a frame, so its change re-greys the frames too.
    connect(u.nmbRyunyu, &kx::NumberBox::Change, this, [this] { updateUpstreamFrames(); });
    connect(u.cmdBrowse, &QPushButton::clicked, this, [this, k] { browseUpstream(k); });
    return frame;
}

InputGrid *frmInpKouu::buildTable(GridModel *&model, const QString &valueHeader,
                                  const QString &prompt, double limit, const QString &format)
{
    using C = ColumnKind;
    // Both tables share this layout: a fixed unlabelled column, a fixed elapsed-time column and
    // one input column. The model starts with no rows, and GridInitialize sets the count from T
    // and tc.
    model = new GridModel({{QString(), C::Fixed},
                           {QStringLiteral("経過時間\n(分)"), C::Fixed},
                           {valueHeader, C::Input, -1, prompt, format}},
                          0, this);
    auto *grid = new InputGrid(model, this, this);
    // The check captures model and limit by value, so each table keeps its own bound. A blank cell
    // passes, and the refusal names the bound, e.g. "I ≦ 100" for the inflow table.
    grid->cellCheck = [model, limit](int, int col, const QString &text) -> QString {
        const QString t = text.trimmed();
        if (model->kind(col) != ColumnKind::Input || t.isEmpty())
            return {};
        if (!kx::IsNumericText(t))
            return NotNumericCellMessage(t);
        const double v = TextNumber(t);
        if (v < 0)
            return QStringLiteral("数値の許容範囲を外れています。| I ≧ 0 ");
        if (v > limit)
            return QStringLiteral("数値の許容範囲を外れています。| I ≦ %1 ").arg(limit);
        return {};
    };
    grid->horizontalHeader()->setFixedHeight(px(480) + 6);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->verticalHeader()->setDefaultSectionSize(px(255) + 4);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Column widths in twips become 33, 67 and 80 pixels, each widened by 8.
    const int widths[] = {500, 1000, 1200};
    for (int c = 0; c < 3; ++c)
        grid->setColumnWidth(c, px(widths[c]) + 8);
    // The height shows exactly VisibleTableRows rows: a header of px(480) + 6 = 38 plus 13 rows of
    // px(255) + 4 = 21, so 38 + 273 = 311 pixels plus both frame edges.
    grid->setFixedHeight(grid->horizontalHeader()->height() +
                         VisibleTableRows * grid->verticalHeader()->defaultSectionSize() +
                         2 * grid->frameWidth());
    return grid;
}

void frmInpKouu::sizeTable(InputGrid *grid)
{
    // Width follows the row count: the column widths and frames, plus px(242) = 16 pixels when
    // more than 13 rows need a scroll bar, or px(40) = 3 otherwise. A 12-row table gets 3 extra
    // pixels and a 14-row one gets 16.
    int w = 2 * grid->frameWidth();
    for (int c = 0; c < 3; ++c)
        w += grid->columnWidth(c);
    w += grid->model()->rowCount() > VisibleTableRows ? px(242) : px(40);
    grid->setFixedWidth(w);
}

// ------------------------------------------------------------------- tables

void frmInpKouu::CaseChanged(const CaseNotice &notice)
{
    // An options change re-lays out the formula fields and rebuilds both tables without marking
    // the window changed; a change of storm steps only rebuilds the tables.
    if (notice.options)
        WithoutChangeMarking([this] {
            SetUpByOption();
            GridInitialize();
        });
    else if (notice.stormSteps)
        GridInitialize();
}

void frmInpKouu::GridInitialize()
{
    const InitialData &d = mainWindow().caseData().Initial;
    const int n = TableSteps(d);
    const QString tcFormat = TcDecimalFormat(mainWindow().caseData().Options.TcKeta);
    // The rain table gets n rows and the inflow table 2n. Both show elapsed time (r + 1) × tc in
    // the option's decimal format, so tc = 10 gives 10, 20, 30…
    for (auto [grid, rows] : {std::pair{vfaAme, n}, std::pair{vfaRyunyu, 2 * n}}) {
        GridModel *m = grid->gridModel();
        const QModelIndex cur = grid->currentIndex();
        const int before = m->rowCount();
        m->setRowCount(rows);
        for (int r = 0; r < rows; ++r)
            m->setCell(r, 1, kx::FormatValue((r + 1) * d.Qpch, tcFormat));
        // rows that come back (a shorter storm lengthened again) show what the case holds
        for (int r = before; r < rows; ++r)
            m->setCell(r, 2, grid == vfaAme ? intensityText(d, r) : inflowText(d, r));
        sizeTable(grid);
        // The current cell is kept, clamped to the new size: row 20 of a table cut to 12 rows
        // becomes row 11. With no current cell, the input column's first row is chosen, and an
        // empty table selects nothing.
        if (rows > 0) {
            const int col = cur.isValid() ? cur.column() : 2;
            const int row = std::clamp(cur.isValid() ? cur.row() : 0, 0, rows - 1);
            grid->setSelectionRange(row, col, row, col);
        }
    }
}

// ------------------------------------------------------------------- kinds and options

void frmInpKouu::onFormulaKind()
{
    using F = RainfallFormula;
    const auto kind = F(kkouGroup->checkedId());
    ClearErrorTip();
    mainWindow().SetStatusText(QString());
    // The table page is shown only for direct input. Constant b is used by Talbot, Kuno-Ishiguro
    // and Cleveland, and n with its denominator by Sherman and Cleveland; the rest are greyed.
    rainPanels->setCurrentIndex(kind == F::DirectInput ? 1 : 0);
    const bool usesB = kind == F::Talbot || kind == F::KunoIshiguro || kind == F::Cleveland;
    const bool usesN = kind == F::Sherman || kind == F::Cleveland;
    EnableControls(usesB, rowB);
    EnableControls(usesN, rowN);
    EnableControls(usesN, {lblTeisuN1});
    MarkChanged();
}

void frmInpKouu::onInflowKind()
{
    using K = AdditionalInflow;
    const auto kind = K(inflowGroup->checkedId());
    // one panel for none and constant (greyed for none), one for the ponds, one for the series
    inflowPanels->setCurrentIndex(kind == K::Upstream ? 1 : kind == K::Series ? 2 : 0);
    // Only constant inflow leaves the flow field and its labels active; for none they stay on page
    // 0 but greyed.
    EnableControls(kind == K::Constant,
                   {nmbInflowQ, findChild<QLabel *>(QStringLiteral("lblInflowQ")),
                    findChild<QLabel *>(QStringLiteral("lblInflowQUnit"))});
    MarkChanged();
}

void frmInpKouu::SetUpByOption()
{
    const CaseOptions &o = mainWindow().caseData().Options;
    // Fractional n (InpBunsu) shows the denominator box and bar, gives the numerator three
    // decimals instead of four and changes its prompt. Pictures 2 and 4, the kinds that use n,
    // draw it as a fraction.
    nmbTeisuN1->setVisible(o.InpBunsu);
    fractionBar->setVisible(o.InpBunsu);
    nmbTeisuN0->setFormatType(o.InpBunsu ? QStringLiteral("0.000") : QStringLiteral("0.0000"));
    nmbTeisuN0->setProperty("prompt", o.InpBunsu
                                          ? QStringLiteral("定数の分子を0<ｎ≦9の範囲で入力します。")
                                          : QStringLiteral("定数を0<ｎ≦9の範囲で入力します。"));
    for (int k = 2; k <= 4; k += 2)
        if (auto *pic = findChild<RainPicture *>(QStringLiteral("picKkou%1").arg(k)))
            pic->setFractionN(o.InpBunsu);
    // The long-duration option shows its picture and adds a note to the prompts of a and b; the
    // upstream times take the tc decimal format.
    picLongDuration->setVisible(o.TChojkn);
    nmbTeisuA->setProperty("prompt", promptA(o.TChojkn));
    nmbTeisuB->setProperty(
        "prompt", QStringLiteral("定数を-99≦ｂ≦99の範囲で入力します。") +
                      (o.TChojkn ? QStringLiteral("(長時間式のため降雨強度式の tの単位が 時(hr)"
                                                  "のときの値です。）")
                                 : QString()));
    const QString tcFormat = TcDecimalFormat(o.TcKeta);
    for (UpstreamFrame &u : upstream)
        u.nmbRyunyu->setFormatType(tcFormat);
}

// ------------------------------------------------------------------- upstream ponds

void frmInpKouu::updateUpstreamFrames()
{
    // A frame is usable only while every frame before it has a file name or a time. With frame 1
    // blank, frames 2 and 3 are greyed; with frame 1 filled and frame 2 blank, only frame 3 is
    // greyed. The first frame is always usable, which matches storeDraft ending the list at the
    // first blank frame.
    bool usable = true;
    for (UpstreamFrame &u : upstream) {
        EnableControls(usable,
                       {u.frame, u.txtTitle, u.txtFile, u.cmdBrowse, u.nmbRyunyu, u.updRyunyu});
        usable = usable && (!u.txtFile->text().trimmed().isEmpty() ||
                            !u.nmbRyunyu->Number().trimmed().isEmpty());
    }
}

void frmInpKouu::readUpstreamHeader(int k)
{
    UpstreamFrame &u = upstream[size_t(k)];
    const QString text = u.txtFile->text().trimmed();
    const QString path = ResolveCasePath(text, checkContext().caseFolder);
    // the pond's file as the case was read stands while it is unchanged: opening reads it once
    if (!text.isEmpty())
        u.fileRead = CurrentUpstreamFile(u.fileRead, path);
    // A blank name uses a default CaseHeader and reads no file; whenever the header's ok is false,
    // the title and tooltip are cleared.
    const CaseHeader h = text.isEmpty() ? CaseHeader{} : u.fileRead->header;
    if (!h.ok) {
        u.txtTitle->clear();
        u.txtTitle->setToolTip(QString());
        return;
    }
    u.txtTitle->setText(h.title);
    // The tooltip carries the last calculation time, or the not-calculated text when lastCalc is
    // 0; storeDraft reads the time back from it.
    u.txtTitle->setToolTip(h.lastCalc != 0
                               ? LastCalcHead + kx::FromOADate(h.lastCalc).toString(DateFormat)
                               : NotCalculated);
}

bool frmInpKouu::eventFilter(QObject *watched, QEvent *event)
{
    // (the base watches every event of the program: a key, End too, or a click in a file field
    // answers a balloon about it)
    const bool keyOrClick = (event->type() == QEvent::KeyPress &&
                             static_cast<QKeyEvent *>(event)->key() != Qt::Key_Kanji &&
                             static_cast<QKeyEvent *>(event)->key() != Qt::Key_Henkan) ||
                            event->type() == QEvent::MouseButtonRelease;
    if (keyOrClick)
        for (const UpstreamFrame &u : upstream)
            if (watched == u.txtFile)
                errorTip()->ClearErrorTipBox(u.txtFile);
    // The event always goes on to the base filter as well.
    return InputWindowBase::eventFilter(watched, event);
}

QString frmInpKouu::HelpPage() const
{
    // The help page gets an anchor for the tab in view.
    return InputWindow::HelpPage() +
           (tabs->currentIndex() == 1 ? QStringLiteral("#inflow") : QStringLiteral("#rainfall"));
}

void frmInpKouu::browseUpstream(int k)
{
    UpstreamFrame &u = upstream[size_t(k)];
    // the dialog opens in the case's folder, where upstream ponds usually lie beside it
    const QString caseFolder = checkContext().caseFolder;
    const QString folder = caseFolder.isEmpty() ? DialogStartFolder() : caseFolder;
    const QString current = ResolveCasePath(u.txtFile->text().trimmed(), caseFolder);
    const QString chosen = chooseUpstreamFile(folder, current);
    // A cancelled dialog gives an empty name and changes nothing.
    if (chosen.isEmpty())
        return;
    // The chosen path goes through UpstreamCasePath with the case folder. Setting it fires
    // textChanged, which reads the header and re-greys the frames.
    u.txtFile->setText(UpstreamCasePath(chosen, caseFolder));
    MarkChanged();
    u.txtFile->setFocus();
}

CheckContext frmInpKouu::checkContext() const
{
    const RunState &s = mainWindow().state();
    // An untitled case gives an empty path and folder, so browseUpstream starts at
    // DialogStartFolder instead.
    const QString path = s.CaseIsUntitled ? QString() : s.CasePath;
    return {path, path.isEmpty() ? QString() : QFileInfo(path).absolutePath()};
}

// ------------------------------------------------------------------- loading and storing

void frmInpKouu::loadDraft(const CaseData &c)
{
    const InitialData &d = c.Initial;
    // Options and table sizes are set up first, so formats and row counts exist before any value
    // is written.
    SetUpByOption();
    GridInitialize();
    // Codes out of range fall back: a formula code of 0 or 6 selects Cleveland, the waveform falls
    // back to the front one and the inflow to none.
    const int kkou = CodeValue(d.Kkou) >= 1 && CodeValue(d.Kkou) <= 5
                         ? CodeValue(d.Kkou)
                         : CodeValue(RainfallFormula::Cleveland);
    optKkou[size_t(kkou - 1)]->setChecked(true);
    // Called by hand because setChecked does not emit idClicked, so panels and greying would
    // otherwise not follow the loaded kind.
    onFormulaKind();
    nmbTeisuA->setNumber(PositiveText(d.KesA));
    // b may be negative, so only exactly 0 shows blank.
    nmbTeisuB->setNumber(d.KesB != 0 ? QString::number(d.KesB, 'g', 15) : QString());
    nmbTeisuN0->setNumber(PositiveText(d.KesN));
    nmbTeisuN1->setNumber(PositiveText(d.KesN1));
    const int hake = CodeValue(d.Hake) >= 1 && CodeValue(d.Hake) <= 3
                         ? CodeValue(d.Hake)
                         : CodeValue(RainfallWaveform::Front);
    optHake[size_t(hake - 1)]->setChecked(true);
    const int inflow = CodeValue(d.InFlowKD) >= 1 && CodeValue(d.InFlowKD) <= 4
                           ? CodeValue(d.InFlowKD)
                           : CodeValue(AdditionalInflow::Absent);
    optInFlow[size_t(inflow - 1)]->setChecked(true);
    onInflowKind();
    nmbInflowQ->setNumber(PositiveText(d.InFlowQ));
    for (int k = 0; k < 3; ++k) {
        UpstreamFrame &u = upstream[size_t(k)];
        SetUpDownLimits(u.nmbRyunyu, u.updRyunyu, 100);
        // The up-down step is tc × 100 rounded and at least 1: tc = 0.004 gives 0.4, which rounds
        // to 0, so the step is 1.
        u.updRyunyu->setSingleStep(std::max(1, int(kx::RoundA(d.Qpch * 100, 0))));
        const UpstreamPond *p = k < d.UpstreamCount() ? &d.UpstreamPonds[size_t(k)] : nullptr;
        // fileRead is set before the name, so the textChanged handler fired by setText finds the
        // file as the case read it and need not open it again.
        u.fileRead = p ? p->FileRead : nullptr;
        u.txtFile->setText(p ? p->SkdFil : QString());
        u.nmbRyunyu->setNumber(p && p->RTm != 0 ? QString::number(p->RTm, 'g', 15) : QString());
        SyncUpDownFromField(u.nmbRyunyu, u.updRyunyu, 100);
    }
    updateUpstreamFrames();
    // Every row is filled here, not only the rows GridInitialize added.
    for (int i = 0; i < ryunyuModel->rowCount(); ++i)
        ryunyuModel->setCell(i, 2, inflowText(d, i));
    for (int i = 0; i < ameModel->rowCount(); ++i)
        ameModel->setCell(i, 2, intensityText(d, i));
    vfaAme->GridAfterAction();
    vfaRyunyu->GridAfterAction();
}

void frmInpKouu::storeDraft(CaseData &draft)
{
    InitialData &d = draft.Initial;
    d.Kkou = RainfallFormula(kkouGroup->checkedId());
    d.KesA = FieldNumber(nmbTeisuA);
    d.KesB = FieldNumber(nmbTeisuB);
    d.KesN = FieldNumber(nmbTeisuN0);
    d.KesN1 = FieldNumber(nmbTeisuN1);
    d.Hake = RainfallWaveform(hakeGroup->checkedId());
    d.InFlowKD = AdditionalInflow(inflowGroup->checkedId());
    d.InFlowQ = FieldNumber(nmbInflowQ);
    // --- the upstream list ends at the first frame left blank
    d.UpstreamPonds.clear();
    for (const UpstreamFrame &u : upstream) {
        const QString file = u.txtFile->text().trimmed();
        if (file.isEmpty() && u.nmbRyunyu->Number().trimmed().isEmpty())
            break;
        UpstreamPond p;
        p.SkdFil = file;
        p.RTm = FieldNumber(u.nmbRyunyu);
        p.UpTitle = u.txtTitle->text();
        p.FileRead = u.fileRead;
        const QString tip = u.txtTitle->toolTip();
        // The last calculation is parsed back from the title's tooltip; the not-calculated text or
        // an empty tooltip gives an invalid time, which is stored as 0.
        const QDateTime when = QDateTime::fromString(
            tip.startsWith(LastCalcHead) ? tip.mid(LastCalcHead.size()) : QString(), DateFormat);
        p.LstCal = when.isValid() ? kx::ToOADate(when) : 0;
        d.UpstreamPonds.push_back(p);
    }
    // --- the series: blank 0, not a number −8888
    d.Qin.clear();
    // The series is stored up to its last filled row.
    for (int i = 0; i < LastDataRow(*ryunyuModel); ++i)
        d.Qin.push_back(SeriesValue(ryunyuModel->cell(i, 2)));
    // intensities typed step by step: an empty cell is no 0 but a value not entered, which the
    // check refuses (a formula's case keeps the table's blanks as 0, unused)
    const bool direct = d.Kkou == RainfallFormula::DirectInput;
    d.Ame.clear();
    // At most MaxDirectIntensities intensities are kept, however many rows the table has.
    for (int i = 0; i < std::min(ameModel->rowCount(), MaxDirectIntensities); ++i) {
        const QString t = ameModel->cell(i, 2).trimmed();
        d.Ame.push_back(direct && t.isEmpty() ? BlankSeriesEntry : SeriesValue(t));
    }
}

QString frmInpKouu::intensityText(const InitialData &d, int row) const
{
    // Rows beyond what is stored or beyond MaxDirectIntensities are blank. For direct input, any
    // value of 0 or more is shown and a negative one is blank; for a formula, PositiveText
    // decides.
    if (row >= std::min(d.AmeCount(), MaxDirectIntensities))
        return {};
    const double v = d.Ame[size_t(row)];
    // typed intensities show every stored value, 0 too: only what was never entered is empty
    if (d.Kkou == RainfallFormula::DirectInput)
        return v >= 0 ? QString::number(v, 'g', 15) : QString();
    return PositiveText(v);
}

QString frmInpKouu::inflowText(const InitialData &d, int row) const
{
    // Rows beyond the stored series are blank.
    return row < d.QinCount() ? PositiveText(d.Qin[size_t(row)]) : QString();
}

// ------------------------------------------------------------------- the check

bool frmInpKouu::ShowCheckFailure(const CheckResult &failure)
{
    showFailure(failure);
    return true;
}

bool frmInpKouu::checkDraft()
{
    return !CheckKouuJouken(2);
}

bool frmInpKouu::CheckKouuJouken(int mode)
{
    (void)mode;
    const CaseData copy = DraftCopy();
    const CheckResult r = CheckRainfall(copy, checkContext());
    if (r.passed())
        return false;
    showFailure(r);
    return true;
}

void frmInpKouu::showFailure(const CheckResult &r)
{
    // Fields up to FieldAme are on the rainfall tab, so FieldInflowQ (20) switches to the inflow
    // tab before its balloon appears.
    const bool rainTab = r.field <= FieldAme;
    tabs->setCurrentIndex(rainTab ? 0 : 1);
    kx::NumberBox *field = nullptr;
    switch (r.field) {
    case FieldTeisuA:
        field = nmbTeisuA;
        break;
    case FieldTeisuB:
        field = nmbTeisuB;
        break;
    case FieldTeisuN:
        field = nmbTeisuN0;
        break;
    case FieldTeisuN1:
        field = nmbTeisuN1;
        break;
    case FieldInflowQ:
        field = nmbInflowQ;
        break;
    case FieldAme:
    case FieldRyunyu: {
        InputGrid *grid = r.field == FieldAme ? vfaAme : vfaRyunyu;
        grid->setFocus();
        // Table failures go to the cell through the grid: the 1-based row, taken as at least 1,
        // becomes 0-based in input column 2.
        grid->ShowCellFailure(std::max(r.row, 1) - 1, 2, FailureMessage(r));
        return;
    }
    case FieldUpstream: {
        // r.row names the frame, clamped to 1..3; column 2 is the inflow time and anything else
        // the file name.
        const UpstreamFrame &u = upstream[size_t(std::clamp(r.row, 1, 3) - 1)];
        if (r.column == 2)
            ShowErrorTip(2, u.nmbRyunyu, FailureText(r, u.nmbRyunyu));
        else
            ShowErrorTip(2, u.txtFile, FailureMessage(r));
        return;
    }
    default:
        // A field with no control here shows its balloon at the tab widget.
        ShowErrorTip(2, tabs, FailureMessage(r));
        return;
    }
    // The constant fields reach this one balloon call after the switch.
    ShowErrorTip(2, field, FailureText(r, field));
}

} // namespace ruziv::shell
