// The pond-shape window: the stage–area table with its volumes, the sediment levels, the drawing
// and the proportional fill.
#include "frminpkeijo.h"

#include "app/calc/checks.h"
#include "app/calc/checktexts.h"
#include "app/calc/hireikeisan.h"
#include "controls/errortipbox.h"
#include "controls/numberbox.h"
#include "controls/numbertext.h"
#include "fieldservices.h"
#include "frmmain.h"
#include "general/message.h"
#include "general/ui/window.h"
#include "general/using.h"
#include "gridmodel.h"
#include "inputfields.h"
#include "inputgrid.h"
#include "ponddrawing.h"
#include "prgmsgbox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace ruziv::shell {

namespace {

// Upper bound of cellCheck for both typed columns; the refusal message there spells out the same
// 300000, so the two must change together.
constexpr double CellMax = 300000; // m and m², the cell check's upper bound
// Field numbers handed to NewNumberBox for the sediment volume box and the adopted level box.
constexpr int FieldSedimentVolume = 76, FieldSedimentLevel = 77; // range-table rows

// The table: row numbers, level and area typed, volume computed and shaded by rows.
class ShapeModel : public GridModel {
public:
    using GridModel::GridModel;
    // Only the volume column's background is overridden: row indices 0, 2, 4… get the lighter grey
    // and 1, 3, 5… the darker one. Every other role and column falls through to GridModel.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::BackgroundRole && index.column() == frmInpKeijo::ColVolume)
            return QBrush(index.row() % 2 == 0 ? QColor(224, 224, 224) : QColor(192, 192, 192));
        return GridModel::data(index, role);
    }
    // Centres the column titles; vertical headers and all other roles keep GridModel's answer.
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return GridModel::headerData(section, o, role);
    }
};

// Blank or all-space text reads as 0, so an empty sediment box or cell counts as zero instead of
// going to LocaleValue.
double cellValue(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? 0 : kx::LocaleValue(t);
}

// Unlike cellValue, this keeps blank, a number and other text apart. Blank gives a default Cell
// and numeric text sets number. Anything else is kept in text, so a bad entry reaches the stored
// case and its check instead of being turned into 0.
Cell cellOf(const QString &text)
{
    const QString t = text.trimmed();
    Cell c;
    if (t.isEmpty())
        return c;
    if (kx::IsNumericText(t))
        c.number = kx::LocaleValue(t);
    else
        c.text = t;
    return c;
}

// Writes a number in the current locale without group separators and with up to 15 significant
// digits, so 1234.5 comes back as 1234.5 and not 1,234.5 in a locale that groups thousands. Text
// cells come back unchanged.
QString textOf(const Cell &c)
{
    if (!c.isNumber())
        return c.text;
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(c.value(), 'g', 15);
}

} // namespace

// Builds the table and the sediment boxes before linking them and before LoadWindow, since loading
// fills model, nmbTaisaRyo and nmbTaisai.
frmInpKeijo::frmInpKeijo(frmMain &main, QWidget *parent)
    : InputWindowBase(QStringLiteral("Keijo"), main, parent)
{
    setWindowTitle(QStringLiteral("調整池形状データの入力"));
    buildTable();
    QGridLayout *sediment = buildSediment();
    vfaKeijo->nextField = nmbTaisaRyo;
    // --- the drawing
    picKeijo = new PondDrawing(this);
    picKeijo->setObjectName(QStringLiteral("picKeijo"));
    picKeijo->setMinimumSize(300, 300);
    // --- layout: table on the left, sediment and drawing on the right
    auto *right = new QVBoxLayout;
    right->addLayout(sediment);
    right->addWidget(picKeijo, 1);
    auto *body = new QHBoxLayout;
    body->addWidget(vfaKeijo);
    body->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttonRow());
    // Lets the main window start the proportional fill in this window. The destructor clears it
    // again, so the main window is never left holding a call into a destroyed window.
    main.handovers.ProportionalFill = [this] { HireiKeisan(); };
    // Comes last because loading writes into every control made above.
    LoadWindow();
}

// Creates a TableRows-row model whose level and area columns take input and whose volume column is
// only written by CalcRowVolume, then wires the grid's hooks for the fill, the cell check and the
// recompute.
void frmInpKeijo::buildTable()
{
    // --- the table
    model = new ShapeModel(
        {{QStringLiteral("№"), ColumnKind::Fixed},
         {QStringLiteral("貯水位\n(m)"), ColumnKind::Input, -1,
          QStringLiteral("オリフィス敷高以上の調整池の変化点位置の標高をｍ単位で入力して下さい。"),
          QStringLiteral("0.000")},
         {QStringLiteral("貯水面積\n(㎡)"), ColumnKind::Input, -1,
          QStringLiteral("変化点位置の貯水面積を ㎡単位で入力して下さい。"), QStringLiteral("0.0")},
         {QStringLiteral("貯水容量\n(m³)"), ColumnKind::Computed, -1, {}, QStringLiteral("0.0")}},
        TableRows, this);
    vfaKeijo = new InputGrid(model, this, this);
    vfaKeijo->setObjectName(QStringLiteral("vfaKeijo"));
    vfaKeijo->offersProportionalFill = true;
    vfaKeijo->canProportionalFill = [this] { return canProportionalFill(); };
    vfaKeijo->cellCheck = [this](int r, int c, const QString &t) { return cellCheck(r, c, t); };
    vfaKeijo->recomputeDerived = [this] { recompute(); };
    // Column widths are given in twips and divided by this window's twips per pixel.
    const double tx = kx::TwipsPerPixelX(this);
    vfaKeijo->setColumnWidth(ColNo, int(350 / tx));
    vfaKeijo->setColumnWidth(ColLevel, int(1100 / tx));
    vfaKeijo->setColumnWidth(ColArea, int(1100 / tx));
    vfaKeijo->setColumnWidth(ColVolume, int(1100 / tx));
    vfaKeijo->horizontalHeader()->setFixedHeight(int(480 / kx::TwipsPerPixelY(this)));
    vfaKeijo->verticalHeader()->setDefaultSectionSize(vfaKeijo->fontMetrics().height() + 6);
    vfaKeijo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vfaKeijo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // the columns plus 242 twips (the scroll bar and the frame)
    vfaKeijo->setFixedWidth(int((350 + 3 * 1100 + 242) / tx) + 2 * vfaKeijo->frameWidth());
    vfaKeijo->setMinimumHeight(420);
    // A typed cell recomputes what follows from the table.
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &from, const QModelIndex &to) {
                // Runs only for a change that touches the level or area column. A write to the
                // volume column alone has from.column() = ColVolume > ColArea and is passed over.
                // m_recomputing stops the writes of CalcRowVolume, loadDraft and the fill from
                // starting recompute again from inside themselves.
                if (!m_recomputing && from.column() <= ColArea && to.column() >= ColLevel)
                    recompute();
            });
}

// Sediment changes are ignored until Loaded() is true, so setting the boxes while loading
// recomputes nothing and marks nothing changed. After that, the computed level must be
// recalculated before the drawing, which reads it.
QGridLayout *frmInpKeijo::buildSediment()
{
    // --- sediment: a change recomputes the computed level and redraws
    const kx::FieldMaker make = InputFieldMaker(
        this, this, kx::FieldStyle().minimumWidth(90).emptyPrompt().onChange([this] {
            if (!Loaded())
                return;
            CalcSedimentLevel();
            DrawGraph();
            MarkChanged();
        }));
    nmbTaisaRyo = NewNumberBox(make, FieldSedimentVolume, QString());
    nmbTaisai = NewNumberBox(make, FieldSedimentLevel, QString());
    lblTaisaiCal = new QLabel(this);
    lblTaisaiCal->setObjectName(QStringLiteral("lblTaisaiCal"));
    lblTaisaiCal->setFrameShape(QFrame::StyledPanel);
    lblTaisaiCal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTaisaiCal->setMinimumWidth(90);
    auto *sediment = new QGridLayout;
    kx::AddFieldRow(sediment, 0, {QStringLiteral("堆砂量(&S)"), nmbTaisaRyo, QStringLiteral("m³")});
    kx::AddFieldRow(sediment, 1, {QStringLiteral("計算堆砂位"), lblTaisaiCal, QStringLiteral("m")});
    kx::AddFieldRow(sediment, 2,
                    {QStringLiteral("採用堆砂位(&A)"), nmbTaisai, QStringLiteral("m")});
    return sediment;
}

frmInpKeijo::~frmInpKeijo()
{
    // Undoes the handover set in the constructor.
    mainWindow().handovers.ProportionalFill = nullptr;
}

// Checks typed input only: fixed and computed columns and blank cells pass. Otherwise the text
// must be numeric and lie in 0..CellMax, so -1 and 300000.1 are refused while 0 and 300000 pass.
// The row is not used.
QString frmInpKeijo::cellCheck(int, int col, const QString &text) const
{
    const QString t = text.trimmed();
    if (model->kind(col) != ColumnKind::Input || t.isEmpty())
        return {};
    if (!kx::IsNumericText(t))
        return NotNumericCellMessage(t);
    const double v = kx::LocaleValue(t);
    if (v < 0)
        return QStringLiteral("数値の許容範囲を外れています。| I ≧ 0 ");
    if (v > CellMax)
        return QStringLiteral("数値の許容範囲を外れています。| I ≦ 300000 ");
    return {};
}

// ------------------------------------------------------------------- derived values

void frmInpKeijo::tableValues(std::vector<double> &levels, std::vector<double> &areas,
                              std::vector<int> *rows) const
{
    // The output vectors are emptied first, so callers may pass vectors that already hold values.
    levels.clear();
    areas.clear();
    if (rows)
        rows->clear();
    // Rows past LastDataRow are not looked at.
    const int n = LastDataRow(*model);
    for (int i = 0; i < n; ++i) {
        const QString level = model->cell(i, ColLevel).trimmed();
        const QString area = model->cell(i, ColArea).trimmed();
        if (level.isEmpty() || area.isEmpty())
            continue; // a row not filled in (an inserted one, say) is no layer of the pond
        levels.push_back(cellValue(level));
        // A negative area is taken as 0; level 12.5 with area -3 gives the pair (12.5, 0).
        areas.push_back(std::max(0.0, cellValue(area)));
        if (rows)
            rows->push_back(i);
    }
}

// A change of facility type discards this window's edits when it is loaded and skips the rest. An
// options change can alter Vtype and so the volumes, and a pond-spec change alters the drawing.
void frmInpKeijo::CaseChanged(const CaseNotice &notice)
{
    if (notice.facilityType) {
        if (Loaded())
            DropEdits(); // closes the window
        return;
    }
    if (notice.options)
        CalcRowVolume();
    if (notice.pondSpec)
        DrawGraph();
}

void frmInpKeijo::CalcRowVolume()
{
    std::vector<double> levels, areas;
    std::vector<int> rows;
    tableValues(levels, areas, &rows);
    // Volumes come back one per filled row, in the order of the compacted vectors.
    const std::vector<double> volumes =
        ShapeRowVolumes(levels, areas, mainWindow().caseData().Options.Vtype);
    m_recomputing = true;
    // Every volume cell is emptied first, so a row that is now blank or past the data keeps no
    // stale volume.
    for (int i = 0; i < TableRows; ++i)
        model->setCell(i, ColVolume, QString());
    // rows maps each volume back to its table row: with rows 0, 1 and 3 filled and row 2 blank,
    // volumes[2] lands on row 3 and row 2 stays empty.
    for (size_t k = 0; k < rows.size() && k < volumes.size(); ++k)
        model->setCell(rows[k], ColVolume, QString::number(volumes[k], 'g', 15));
    m_recomputing = false;
}

// Keeps the result in m_computed, which DrawGraph and storeDraft read. Without a result the label
// and the adopted-level prompt are emptied. With one, the label shows the level to three decimals
// and the prompt says a blank adopted level takes that value.
void frmInpKeijo::CalcSedimentLevel()
{
    std::vector<double> levels, areas;
    tableValues(levels, areas);
    m_computed = ComputeSedimentLevel(levels, areas, mainWindow().caseData().Options.Vtype,
                                      cellValue(nmbTaisaRyo->Number()));
    lblTaisaiCal->setText(m_computed ? kx::Using(m_computed->level, QStringLiteral("0.000"))
                                     : QString());
    nmbTaisai->setProperty("prompt", m_computed ? QStringLiteral("空白の場合は計算値(=") +
                                                      lblTaisaiCal->text() +
                                                      QStringLiteral("m)が採用されます。")
                                                : QString());
}

void frmInpKeijo::DrawGraph()
{
    // The picture gathers the filled table rows, the case's ground level and spillway, the orifice
    // sills, the first outlet's opening and both sediment levels.
    PondPicture p;
    tableValues(p.levels, p.areas);
    const PondSpec &spec = mainWindow().caseData().Pond;
    p.groundLevel = spec.HGrd;
    p.spillway = spec.YosuFg;
    p.spillwayCrest = spec.YosuHL;
    // Orifices are read in order up to the first Absent one; only the first three get a numbered
    // sill mark (1, 2, 3).
    for (int j = 0; j < MaxOrifices; ++j) {
        const Orifice &o = spec.Orifices[size_t(j)];
        if (o.KjOrf == OrificeKind::Absent)
            break;
        if (j < 3)
            p.sills.push_back({j + 1, o.HOrf});
        if (j == 0)
            p.outlet1 = {o.HOrf, o.HOrf + (o.KjOrf == OrificeKind::Rectangular ? o.Dorf : o.Borf)};
    }
    // A blank adopted level is drawn as 0.
    p.adoptedSediment = cellValue(nmbTaisai->Number());
    // The computed sediment level and area are drawn only when CalcSedimentLevel found one.
    if (m_computed) {
        p.computedSediment = m_computed->level;
        p.computedSedimentArea = m_computed->area;
    }
    picKeijo->setPicture(p);
}

void frmInpKeijo::recompute()
{
    // Order matters: CalcSedimentLevel must run before DrawGraph, which draws m_computed.
    CalcRowVolume();
    CalcSedimentLevel();
    DrawGraph();
    MarkChanged();
}

void frmInpKeijo::GridAfterAction()
{
    // HireiKeisan calls this once, after all filled areas are written.
    vfaKeijo->GridAfterAction();
}

// ------------------------------------------------------------------- proportional fill

bool frmInpKeijo::canProportionalFill() const
{
    const CellRange r = vfaKeijo->selectionRange();
    // A three-row selection qualifies; one of two rows leaves no row between its ends to fill.
    return r.c1 == ColArea && r.c2 == ColArea && r.rows() >= 3;
}

void frmInpKeijo::HireiKeisan()
{
    const CellRange sel = vfaKeijo->selectionRange();
    // All TableRows rows are passed as Cells, text included, together with the selection's rows as
    // 1-based numbers; grid rows 2 to 6 become 3 to 7.
    std::vector<Cell> levels(TableRows), areas(TableRows);
    for (int i = 0; i < TableRows; ++i) {
        levels[size_t(i)] = cellOf(model->cell(i, ColLevel));
        areas[size_t(i)] = cellOf(model->cell(i, ColArea));
    }
    const HireiResult r = ruziv::HireiKeisan(levels, areas, sel.r1 + 1, sel.r2 + 1);
    // On failure, r.row and r.column are 1-based. Column 1 means the level column and anything
    // else the area column; that cell is selected, scrolled into view and focused after the
    // message.
    if (!r.ok) {
        PrgMsgBox(r.message, kx::MB_ICONEXCLAMATION, checktext::HireiTitle(), this);
        const int col = r.column == 1 ? ColLevel : ColArea;
        vfaKeijo->setSelectionRange(r.row - 1, col, r.row - 1, col);
        vfaKeijo->scrollTo(model->index(r.row - 1, col));
        vfaKeijo->setFocus();
        return;
    }
    // The new areas are written with m_recomputing set, so no write recomputes on its own;
    // GridAfterAction then acts once for the whole fill.
    m_recomputing = true;
    for (const FilledArea &a : r.areas)
        model->setCell(a.row - 1, ColArea, kx::FormatValue(a.area, QStringLiteral("0.0")));
    m_recomputing = false;
    GridAfterAction();
}

// ------------------------------------------------------------------- load, check, store

void frmInpKeijo::loadDraft(const CaseData &c)
{
    const PondSpec &p = c.Pond;
    m_recomputing = true;
    for (int i = 0; i < TableRows; ++i) {
        // Rows beyond the stored shape count are blanked, so no values from an earlier case
        // remain.
        const bool stored = i < p.ShapeCount();
        model->setCell(i, ColLevel, stored ? textOf(p.Hskd[size_t(i)]) : QString());
        // A stored area that is a number at or below 0 shows as blank; a text area is shown as
        // stored.
        model->setCell(i, ColArea,
                       stored && !(p.Askd[size_t(i)].isNumber() && p.Askd[size_t(i)].value() <= 0)
                           ? textOf(p.Askd[size_t(i)])
                           : QString());
    }
    m_recomputing = false;
    // A sediment volume of 0 shows blank. An adopted level at or below 0 shows blank, which
    // matches storeDraft storing -1 for a blank box, so a blank survives a store and reload.
    nmbTaisaRyo->setNumber(p.TaisaRyo != 0 ? textOf(Cell{p.TaisaRyo, {}}) : QString());
    nmbTaisai->setNumber(p.TaisaiSpc > 0 ? textOf(Cell{p.TaisaiSpc, {}}) : QString());
    vfaKeijo->GridAfterAction(); // recolour, volumes, sediment level, drawing (no change mark)
}

void frmInpKeijo::storeDraft(CaseData &draft)
{
    PondSpec &p = draft.Pond;
    // Rows are stored up to LastDataRow only; blank rows inside that range become default Cells.
    const int n = LastDataRow(*model);
    p.Hskd.assign(size_t(n), Cell{});
    p.Askd.assign(size_t(n), Cell{});
    for (int i = 0; i < n; ++i) {
        p.Hskd[size_t(i)] = cellOf(model->cell(i, ColLevel));
        p.Askd[size_t(i)] = cellOf(model->cell(i, ColArea));
    }
    const QString volume = nmbTaisaRyo->Number().trimmed();
    const QString adopted = nmbTaisai->Number().trimmed();
    p.TaisaRyo = volume.isEmpty() ? 0 : cellValue(volume);
    // A blank adopted level is stored as -1 and an absent computed level as 0.
    p.TaisaiSpc = adopted.isEmpty() ? -1 : cellValue(adopted);
    p.TaisaiCal = m_computed ? m_computed->level : 0;
}

bool frmInpKeijo::checkDraft()
{
    return !CheckKeijoJouken(2);
}

bool frmInpKeijo::CheckKeijoJouken(int mode)
{
    // Checks a copy of the case with this window's values stored into it, so the case itself is
    // untouched. Any earlier balloon is cleared first, and the method returns true when the check
    // fails.
    CaseData copy = mainWindow().caseData();
    storeDraft(copy);
    ClearErrorTip();
    const CheckResult r = CheckPondShape(copy);
    if (r.passed())
        return false;
    showFailure(mode, r);
    return true;
}

bool frmInpKeijo::ShowCheckFailure(const CheckResult &failure)
{
    // Always uses mode 2.
    showFailure(2, failure);
    return true;
}

void frmInpKeijo::showFailure(int mode, const CheckResult &r)
{
    const QString text = FailureMessage(r);
    QWidget *control = ControlOfField(this, r.field);
    // A table failure is shown on its cell. The 1-based row is clamped to 1..TableRows, so row 0
    // shows on the first row and row 30 on the last. Column 2 means the area column and anything
    // else the level column. The cell is marked bad and the balloon placed over it, its rectangle
    // moved from viewport to window coordinates.
    if (control == vfaKeijo) {
        const int row = std::clamp(r.row, 1, TableRows) - 1;
        const int col = r.column == 2 ? ColArea : ColLevel;
        const QModelIndex cell = model->index(row, col);
        vfaKeijo->scrollTo(cell);
        vfaKeijo->setSelectionRange(row, col, row, col);
        model->setBad(row, col, true);
        const QRect rect = vfaKeijo->visualRect(cell);
        ShowErrorTip(mode, vfaKeijo, text,
                     QRect(vfaKeijo->viewport()->mapTo(this, rect.topLeft()), rect.size()));
        return;
    }
    // Any other field shows its balloon at its control, or at the adopted-level box when
    // ControlOfField returns none.
    ShowErrorTip(mode, control ? control : nmbTaisai, text);
}

void RegisterFrmInpKeijo()
{
    RegisterInputWindow(QStringLiteral("Keijo"),
                        [](frmMain &main) -> InputWindow * { return new frmInpKeijo(main); });
}

} // namespace ruziv::shell
