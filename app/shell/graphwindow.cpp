// The graph-settings window: loading, enabling by the three graph boxes, the fill from the last
// calculation, the graph check with its balloon at the failing field, and storing (which only puts
// the prepared report pages out of date).
#include "graphwindow.h"

#include "app/calc/checks.h"
#include "app/calc/graphscales.h"
#include "app/case/nmbrng.h"
#include "controls/errortipbox.h"
#include "controls/numberbox.h"
#include "fieldservices.h"
#include "frmmain.h"
#include "general/strings.h"
#include "general/ui/msgbox.h"
#include "inputfields.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>
#include <stdexcept>

namespace ruziv::shell {

namespace {

// Short alias so that every literal in this file is built as a QStringLiteral.
#define S QStringLiteral

// One scale field: the range-table row that names its control and gives its format, the scale
// handed to its up-down control, and its caption, unit and balloon prompt.
struct FieldSpec {
    int field; // range-table row: control name and format
    double scale;
    QString caption, unit, prompt;
};

// The scale fields in the order of their range-table rows 81–97 (with the boxes at 83, 90 and 94).
const std::array<FieldSpec, 14> &Specs()
{
    // The index in this array is also the index in m_fields and in the values array of
    // loadSettings, and scaleFrame's first-field numbers (2, 5, 8, 11) count in it, so reordering
    // an entry means changing all of them together.
    static const std::array<FieldSpec, 14> specs{{
        {81, 1, S("表示最大時間"), S("hr"),
         S("各グラフの横軸となる時間軸の表示最大時間を入力します。")},
        {82, 100, S("１流達時間の作図長"), S("㎜"),
         S("計算ピッチとなる流達時間あたりの作図長を入力します。")},
        {84, 10, S("最大"), S("m³/s"),
         S(",ﾊｲﾄﾞﾛｸﾞﾗﾌの縦軸(下→上)となる流入量の最大目盛の値を入力します。")},
        {85, 100, S("間隔"), S("m³/s"),
         S(",ﾊｲﾄﾞﾛｸﾞﾗﾌの縦軸(下→上)となる流入量の目盛のピッチを入力します。")},
        {86, 1, S("１目盛作図長"), S("㎜"),
         S("ﾊｲﾄﾞﾛｸﾞﾗﾌの縦軸(下→上)となる流入量の１目盛の作図長を入力します。")},
        {87, 1, S("最大"), S("㎜"),
         S("ﾊｲﾄﾞﾛｸﾞﾗﾌの縦軸(上→下)となる雨量の最大目盛の値を入力します。")},
        {88, 1, S("間隔"), S("㎜"),
         S(",ﾊｲﾄﾞﾛｸﾞﾗﾌの縦軸(上→下)となる雨量の目盛のピッチを入力します。")},
        {89, 1, S("１目盛作図長"), S("㎜"),
         S("ﾊｲﾄﾞﾛｸﾞﾗﾌの縦軸(上→下)となる雨量の１目盛の作図長を入力します。")},
        {91, 1, S("最大"), S("m³"), S("貯留量グラフの縦軸最大目盛の値を入力します。")},
        {92, 1, S("間隔"), S("m³"), S("貯留量グラフの縦軸目盛のピッチを入力します。")},
        {93, 1, S("１目盛作図長"), S("㎜"), S("貯留量グラフの縦軸１目盛の作図長を入力します。")},
        {95, 1, S("最高"), S("m"), S("貯水位グラフの縦軸最高目盛の値を入力します。")},
        {96, 20, S("間隔"), S("m"), S("貯水位グラフの縦軸目盛のピッチを入力します。")},
        {97, 1, S("１目盛作図長"), S("㎜"), S("貯水位グラフの縦軸１目盛の作図長を入力します。")},
    }};
    return specs;
}

// Up to 15 significant digits, so a stored value such as 0.25 comes back as "0.25"; a value not to
// be shown gives an empty box.
QString Shown(double v, bool show)
{
    return show ? QString::number(v, 'g', 15) : QString();
}

} // namespace

// The fields and the switches must exist before the frames, because the frames only place widgets
// already made; LoadWindow comes last, once every control is in place.
frmGraph::frmGraph(frmMain &main) : InputWindowBase(S("Graph"), main)
{
    setWindowTitle(S("グラフ描画の設定"));
    makeFields();
    makeGraphSwitches();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(timeFrame());
    layout->addWidget(scaleFrame(chkHydro, {{S("流入量目盛"), 2}, {S("雨量目盛"), 5}}));
    layout->addWidget(scaleFrame(chkChoryuRyo, {{S("貯留量目盛"), 8}}));
    QGroupBox *level = scaleFrame(chkChosuii, {{S("貯水位目盛"), 11}});
    // The level frame has the graph switch in row 0 and its one scale in row 1, so this switch
    // takes row 2 across six columns.
    static_cast<QGridLayout *>(level->layout())->addWidget(chkQinQout, 2, 0, 1, 6);
    layout->addWidget(level);
    layout->addLayout(bottomRow());
    layout->addWidget(buttonRow());
    setTabOrderByGroup();
    LoadWindow();
}

// setTabOrder chains consecutive pairs, so the list order is the Tab order: time fields, then each
// graph switch followed by its scale fields, then the remaining switches and the buttons.
void frmGraph::setTabOrderByGroup()
{
    // Tab meets each graph's box before the scales it switches
    QList<QWidget *> order{m_fields[0].box, m_fields[1].box, chkHydro};
    for (int i = 2; i < 8; ++i)
        order << m_fields[i].box;
    order << chkChoryuRyo;
    for (int i = 8; i < 11; ++i)
        order << m_fields[i].box;
    order << chkChosuii;
    for (int i = 11; i < 14; ++i)
        order << m_fields[i].box;
    order << chkQinQout << chkFeedPage << findChild<QPushButton *>(S("cmdInit")) << okButton()
          << cancelButton() << updateButton();
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void frmGraph::makeFields()
{
    // Every number box is at least 80 pixels wide.
    const kx::FieldMaker make = InputFieldMaker(this, this, kx::FieldStyle().minimumWidth(80));
    for (const FieldSpec &s : Specs()) {
        kx::NumberBox *box =
            make.number(FieldControlName(s.field), FieldDisplayFormat(s.field, {}), s.prompt);
        // The up-down's name is "upd" plus the range table's control name, which is how
        // upDown(key) and controlsOf find it again by key.
        const QString upDownName = S("upd") + NmbRng()[size_t(s.field)].ControlName;
        // Each field keeps its scale so that the limits and the syncing in loadDraft and
        // loadSettings use the same value as the up-down was made with.
        m_fields.append({box, make.upDown(box, upDownName, s.scale), s.scale});
    }
}

void frmGraph::makeGraphSwitches()
{
    const kx::FieldMaker make(this, {}); // a switch marks the window changed when toggled
    chkHydro = make.check(S("chkHydro"), S("ハイドログラフ"),
                          S("ハイドログラフを印刷する場合にチェックします。"));
    chkChoryuRyo = make.check(S("chkChoryuRyo"), S("貯留量グラフ"),
                              S("貯留量グラフを印刷する場合にチェックします。"));
    chkChosuii = make.check(S("chkChosuii"), S("貯水位グラフ"),
                            S("貯水位グラフを印刷する場合にチェックします。"));
    chkQinQout = make.check(S("chkQinQout"), S("貯水位と放流量グラフ"),
                            S("貯水位と放流量グラフを印刷する場合にチェックします。"));
    chkFeedPage = make.check(S("chkFeedPage"), S("ｸﾞﾗﾌ描画の前に強制 改ﾍﾟｰｼﾞ"));
    // Toggling any switch first re-applies the enabling of the scale fields, then marks the window
    // changed.
    for (QCheckBox *b : {chkHydro, chkChoryuRyo, chkChosuii, chkQinQout, chkFeedPage})
        connect(b, &QCheckBox::toggled, this, [this] {
            applyEnabling();
            MarkChanged();
        });
}

// The group box's layout is a QGridLayout, which is what lets the callers cast it back.
QGroupBox *frmGraph::frame(const QString &title)
{
    auto *g = new QGroupBox(title, this);
    auto *grid = new QGridLayout(g);
    grid->setHorizontalSpacing(4);
    return g;
}

QGroupBox *frmGraph::timeFrame()
{
    QGroupBox *time = frame(S("時間軸（横軸）の設定"));
    auto *grid = static_cast<QGridLayout *>(time->layout());
    for (int i = 0; i < 2; ++i) {
        // Each time field takes four columns (caption, box, up-down, unit), so the two sit side by
        // side in columns 0–7, and column 8 takes the spare width.
        grid->addWidget(new QLabel(Specs()[size_t(i)].caption, this), 0, i * 4);
        grid->addWidget(m_fields[i].box, 0, 1 + i * 4);
        grid->addWidget(m_fields[i].upDown, 0, 2 + i * 4);
        grid->addWidget(new QLabel(Specs()[size_t(i)].unit, this), 0, 3 + i * 4);
    }
    grid->setColumnStretch(8, 1);
    return time;
}

// Row 0 holds the graph switch; each ScaleRow adds one row from row 1, with r.first the index of
// its first of three fields. For example, {"雨量目盛", 5} places fields 5, 6 and 7 (range rows 87–89)
// in row 2 of the hydrograph frame, in columns 1–12 after the caption.
QGroupBox *frmGraph::scaleFrame(QCheckBox *graph, std::initializer_list<ScaleRow> rows)
{
    QGroupBox *g = frame({});
    auto *grid = static_cast<QGridLayout *>(g->layout());
    grid->addWidget(graph, 0, 0, 1, 4);
    int row = 1;
    for (const ScaleRow &r : rows) {
        // one row of a scale: its caption, then maximum, interval and drawn length
        grid->addWidget(new QLabel(r.caption, this), row, 0);
        for (int i = 0; i < 3; ++i) {
            const Field &f = m_fields[r.first + i];
            const FieldSpec &s = Specs()[size_t(r.first + i)];
            auto *label = new QLabel(s.caption, this);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(label, row, 1 + i * 4);
            grid->addWidget(f.box, row, 2 + i * 4);
            grid->addWidget(f.upDown, row, 3 + i * 4);
            grid->addWidget(new QLabel(s.unit, this), row, 4 + i * 4);
        }
        ++row;
    }
    return g;
}

QHBoxLayout *frmGraph::bottomRow()
{
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(chkFeedPage);
    bottom->addStretch();
    auto *init = new QPushButton(S("初期化(&I)"), this);
    // The object name is how setTabOrderByGroup and InitialiseFromResults' error balloon find this
    // button.
    init->setObjectName(S("cmdInit"));
    init->setToolTip(S("現在の計算値から各パラメータを初期化します"));
    connect(init, &QPushButton::clicked, this, &frmGraph::InitialiseFromResults);
    bottom->addWidget(init);
    return bottom;
}

kx::NumberBox *frmGraph::field(const QString &key) const
{
    return findChild<kx::NumberBox *>(S("nmb") + key);
}

QSpinBox *frmGraph::upDown(const QString &key) const
{
    return findChild<QSpinBox *>(S("upd") + key);
}

void frmGraph::loadDraft(const CaseData &c)
{
    // The limits are set before any value is loaded, so that each up-down is synced within its own
    // range.
    for (const Field &f : m_fields)
        SetUpDownLimits(f.box, f.upDown, f.scale);
    loadSettings(c.Graph);
}

void frmGraph::loadSettings(const GraphSettings &g)
{
    // Same order as Specs; the maximum time is held as an int and widened only to be shown.
    const std::array<double, 14> values{double(g.Xmax), g.XPch, g.QMax, g.Qpch, g.QLng,
                                        g.RMax,         g.RPch, g.RLng, g.VMax, g.VPch,
                                        g.VLng,         g.Hmax, g.HPch, g.HLng};
    for (size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        // the level maximum may be negative: only 0 is shown empty
        const bool show = i == 0 ? v >= 1 : i == 11 ? v != 0 : v > 0;
        m_fields[int(i)].box->setNumber(Shown(v, show));
        SyncUpDownFromField(m_fields[int(i)].box, m_fields[int(i)].upDown, m_fields[int(i)].scale);
    }
    chkHydro->setChecked(g.Qplt);
    chkChoryuRyo->setChecked(g.Vplt);
    chkChosuii->setChecked(g.Hplt);
    chkQinQout->setChecked(g.Oplt);
    chkFeedPage->setChecked(g.FedF);
    applyEnabling();
}

void frmGraph::storeSettings(GraphSettings &g) const
{
    // Each value is read back from the box's text, so what is stored is what the box shows.
    auto v = [this](int i) { return kx::Val(m_fields[i].box->Number()); };
    // The int conversion truncates, so a maximum time typed as 12.7 is stored as 12.
    g.Xmax = int(v(0));
    g.XPch = v(1);
    g.QMax = v(2), g.Qpch = v(3), g.QLng = v(4);
    g.RMax = v(5), g.RPch = v(6), g.RLng = v(7);
    g.VMax = v(8), g.VPch = v(9), g.VLng = v(10);
    g.Hmax = v(11), g.HPch = v(12), g.HLng = v(13);
    g.Qplt = chkHydro->isChecked();
    g.Vplt = chkChoryuRyo->isChecked();
    g.Hplt = chkChosuii->isChecked();
    g.Oplt = chkQinQout->isChecked();
    g.FedF = chkFeedPage->isChecked();
}

void frmGraph::storeDraft(CaseData &draft)
{
    storeSettings(draft.Graph);
}

QList<QWidget *> frmGraph::controlsOf(std::initializer_list<const char *> keys) const
{
    QList<QWidget *> list;
    for (const char *k : keys)
        list << field(QLatin1String(k)) << upDown(QLatin1String(k));
    return list;
}

void frmGraph::applyEnabling()
{
    // Each graph switch enables or disables both the boxes and the up-downs of its own scales; the
    // time fields and the two remaining switches are never disabled here.
    EnableControls(chkHydro->isChecked(), controlsOf({"QinMax", "QinPitch", "QinSpan", "UryoMax",
                                                      "UryoPitch", "UryoSpan"}));
    EnableControls(chkChoryuRyo->isChecked(), controlsOf({"QVmax", "QVPitch", "QVSpan"}));
    EnableControls(chkChosuii->isChecked(), controlsOf({"QHMax", "QHPitch", "QHSpan"}));
}

void frmGraph::InitialiseFromResults()
{
    ClearErrorTip();
    GraphSettings derived;
    try {
        // The scales are derived from the open case and the last results; a failure leaves every
        // field as it was and puts its message in a balloon at the init button.
        derived = AutoGraphScales(mainWindow().caseData(), mainWindow().results());
    } catch (const std::exception &e) {
        ShowErrorTip(2, findChild<QPushButton *>(S("cmdInit")), QString::fromUtf8(e.what()));
        return;
    }
    // Only the window's fields change here; applying them to the case is left to OK or Update,
    // like any typed edit.
    loadSettings(derived); // the case keeps its settings until OK or Update
    kx::MsgBeep(kx::MB_ICONASTERISK);
}

// Returns true when the check fails. It checks a copy of the case that holds the window's current
// settings, so the case itself is untouched, and it shows the balloon at the failing field's
// control, or at the window when no control matches.
bool frmGraph::CheckGraphJouken(int mode)
{
    CaseData copy = mainWindow().caseData();
    storeSettings(copy.Graph);
    ClearErrorTip();
    const CheckResult r = CheckGraphSettings(copy);
    if (r.passed())
        return false;
    QWidget *control = ControlOfField(this, r.field);
    auto *box = qobject_cast<kx::NumberBox *>(control);
    QString text = r.message;
    if (r.isRangeFailure() && box)
        box->NumberRangeError(&text);
    ShowErrorTip(mode, control ? control : static_cast<QWidget *>(this), text);
    return true;
}

bool frmGraph::checkDraft()
{
    // Inverted, so that the draft counts as acceptable only when the graph check passes; mode 2 is
    // the same one the init button's balloon uses.
    return !CheckGraphJouken(2);
}

void RegisterGraphWindow()
{
    // Registered under the same Tag that the constructor gives the window.
    RegisterInputWindow(S("Graph"), [](frmMain &m) { return new frmGraph(m); });
}

} // namespace ruziv::shell
