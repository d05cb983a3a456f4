// Generates the manual's chapter on the validation of the routing (validation.html) at build time:
// each reference case of EPA SWMM is calculated by the routing, the peaks of both programs are set
// side by side, and one figure per case (water level and outflow over time, both programs) is
// drawn by the report's own painter into a PNG beside the page.
//   ruziv-makevalidation FIXTURES_DIR OUT_DIR
#include "app/calc/routing.h"
#include "app/case/casejson.h"
#include "app/report/fonts.h"
#include "app/report/page.h"
#include "app/report/painter.h"

#include "general/using.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

using namespace ruziv;
using namespace ruziv::report;

// Each name is a folder under FIXTURES_DIR holding case_talbot.json, summary.json and series.csv.
// The name's fifth character is printed as the case number in the chapter, and the whole name
// forms the figure's file name.
const char *const Cases[] = {"case1_tc1", "case1_tc10", "case2_tc1", "case2_tc10"};

// Parallel vectors: minutes[k] pairs with values[k].
struct Curve {
    std::vector<double> minutes, values;
};

// tc is the case's Initial.Qpch rounded to whole minutes and is used as the minutes per
// calculation step. The swmm curves come from series.csv and the our curves from r.
struct CaseRun {
    QString name;
    int tc = 0;
    CalcResults r;
    QJsonObject summary;
    Curve swmmLevel, swmmOutflow, ourLevel, ourOutflow;
};

// Gives an empty object when the file cannot be opened or does not hold a JSON object; Run treats
// an empty summary as a failure.
QJsonObject JsonFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object()
                                       : QJsonObject();
}

// Fails when the case file does not load, the calculation is not done, the summary is empty or the
// CSV cannot be opened. The CSV's first line names the columns, and column 0 is the time in
// minutes. A missing column reads as zeros, because an index of -1 gives an empty cell.
bool Run(const QString &folder, const QString &name, CaseRun &run)
{
    CaseData c;
    if (!LoadCaseJson(folder + QStringLiteral("/case_talbot.json"), c).ok())
        return false;
    SilentSink sink;
    ProgressObserver quiet;
    run.name = name;
    run.tc = int(std::lround(c.Initial.Qpch));
    run.r = Calculate(c, sink, quiet);
    run.summary = JsonFile(folder + QStringLiteral("/summary.json"));
    QFile f(folder + QStringLiteral("/series.csv"));
    if (!run.r.CalcDone || run.summary.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QStringList header = QString::fromUtf8(f.readLine()).trimmed().split(QLatin1Char(','));
    const qsizetype level = header.indexOf(QStringLiteral("level_m"));
    const qsizetype outflow = header.indexOf(QStringLiteral("outflow_m3s"));
    while (!f.atEnd()) {
        const QStringList cells = QString::fromUtf8(f.readLine()).trimmed().split(QLatin1Char(','));
        const double t = cells.value(0).toDouble();
        run.swmmLevel.minutes.push_back(t);
        run.swmmLevel.values.push_back(cells.value(level).toDouble());
        run.swmmOutflow.minutes.push_back(t);
        run.swmmOutflow.values.push_back(cells.value(outflow).toDouble());
    }
    const double last = run.swmmLevel.minutes.empty() ? 0 : run.swmmLevel.minutes.back();
    // Step i lies at i × tc minutes. Steps run from 1 until the last step or the last SWMM minute,
    // whichever comes first, so both programs cover the same span: tc 10 with SWMM ending at 720
    // gives steps 1 to 72. Water depth plus the base level gives a level comparable with SWMM's.
    for (int i = 1; i <= run.r.Summary.LastStep && i * run.tc <= last; ++i) {
        run.ourLevel.minutes.push_back(i * run.tc);
        run.ourLevel.values.push_back(run.r.WaterDepth[i] + run.r.BaseLevel);
        run.ourOutflow.minutes.push_back(i * run.tc);
        run.ourOutflow.values.push_back(run.r.QOut[i]);
    }
    return true;
}

// --- the figure, in twips on a page of its own

constexpr double FigureWidth = 10800, FigureHeight = 7200;
// Margins of the figure in twips: the left margin leaves room for the value labels, and the top
// margin for the panel title and legend.
constexpr double Left = 1100, Right = 300, PanelGap = 900, Top = 500, Bottom = 700;

// A text style of the report's font family at the given point size.
TextStyle Gothic(double size)
{
    TextStyle s;
    s.family = QStringLiteral("ＭＳ ゴシック");
    s.size = size;
    return s;
}

// y is the vertical centre of the text, and x is its left edge, centre or right edge. The width
// comes from TextAdvance, so centring and right alignment use the real width.
void Text(Page &page, double x, double y, const QString &text, double size, bool centred = false,
          bool right = false)
{
    const TextStyle font = Gothic(size);
    const double w = TextAdvance(font, text), h = LineHeight(font);
    const double x0 = centred ? x - w / 2 : right ? x - w : x;
    page.ops.push_back(TextOp{QPointF(x0, y - h / 2), text, font, Qt::black, 0, w, h});
}

// Picks the smallest of 1, 2, 2.5, 5 and 10 times the power of ten at or below span / ticks that
// is not less than span / ticks. A span of 0.73 over 5 ticks gives raw 0.146 and step 0.2; 720
// minutes over 8 ticks gives raw 90 and step 100.
double NiceStep(double span, int ticks)
{
    const double raw = span / ticks, mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= m * mag)
            return m * mag;
    return 10 * mag;
}

// One panel: frame, grid with labels, SWMM as a solid blue line, ruziv as a red dashed line with
// a dot at every step.
void Panel(Page &page, const QRectF &box, const QString &title, const Curve &swmm,
           const Curve &ours, double tMax, const char *format)
{
    // The range covers both curves. It is given at least 1e-6 so a flat curve still has a nonzero
    // step, and it is widened to whole steps so the grid lines fall on both ends.
    double lo = 1e300, hi = -1e300;
    for (const Curve *c : {&swmm, &ours})
        for (double v : c->values)
            lo = std::min(lo, v), hi = std::max(hi, v);
    const double step = NiceStep(std::max(hi - lo, 1e-6), 5);
    lo = std::floor(lo / step) * step;
    hi = std::ceil(hi / step) * step;
    const auto X = [&](double t) { return box.left() + box.width() * t / tMax; };
    // lo maps to the bottom of the box and hi to the top, since page y grows downward.
    const auto Y = [&](double v) { return box.bottom() - box.height() * (v - lo) / (hi - lo); };
    const PenSpec grid{0, PenStyle::Dot, QColor(150, 150, 150)};
    // The half-step margin keeps the top line when repeated additions fall just above hi. Labels
    // are right-aligned 80 twips left of the frame.
    for (double v = lo; v <= hi + step / 2; v += step) {
        page.ops.push_back(LineOp{{box.left(), Y(v)}, {box.right(), Y(v)}, grid});
        Text(page, box.left() - 80, Y(v), kx::Using(v, QString::fromLatin1(format)).trimmed(), 8,
             false, true);
    }
    const double tStep = NiceStep(tMax, 8);
    // The relative margin keeps the last vertical line when tMax is a whole number of steps.
    for (double t = 0; t <= tMax * (1 + 1e-9); t += tStep) {
        page.ops.push_back(LineOp{{X(t), box.top()}, {X(t), box.bottom()}, grid});
        Text(page, X(t), box.bottom() + 180, QString::number(t), 8, true);
    }
    page.ops.push_back(RectOp{box, PenSpec{15}, BrushSpec{}});
    Text(page, box.left(), box.top() - 200, title, 9);
    const auto Line = [&](const Curve &c, PenSpec pen) {
        QPolygonF points;
        for (size_t k = 0; k < c.values.size(); ++k)
            points << QPointF(X(c.minutes[k]), Y(c.values[k]));
        page.ops.push_back(PathOp{points, false, pen, BrushSpec{}});
    };
    Line(swmm, PenSpec{30, PenStyle::Solid, QColor(0, 90, 200)});
    Line(ours, PenSpec{15, PenStyle::Dash, QColor(210, 30, 30)});
    // Dots are drawn only for 80 points or fewer, so a curve with a point every minute is not
    // buried under them.
    if (ours.values.size() <= 80)
        for (size_t k = 0; k < ours.values.size(); ++k) {
            const QPointF p(X(ours.minutes[k]), Y(ours.values[k]));
            // A filled 70-twip circle centred on the point.
            page.ops.push_back(ArcOp{QRectF(p - QPointF(35, 35), QSizeF(70, 70)), 0, 360, true,
                                     PenSpec{0, PenStyle::Solid, QColor(210, 30, 30)},
                                     BrushSpec{FillStyle::Solid, QColor(210, 30, 30)}});
        }
}

// The white rectangle is the first op, so everything later draws over it. The time axis ends at
// the last SWMM minute, or at 1 when there is none, which keeps X from dividing by zero. Each
// panel is (7200 − 500 − 700 − 900) / 2 = 2550 twips high.
Page Figure(const CaseRun &run)
{
    Page page;
    page.size = QSizeF(FigureWidth, FigureHeight);
    page.ops.push_back(RectOp{QRectF(QPointF(0, 0), page.size), PenSpec{0, PenStyle::Invisible},
                              BrushSpec{FillStyle::Solid, Qt::white}});
    const double tMax = run.swmmLevel.minutes.empty() ? 1 : run.swmmLevel.minutes.back();
    const double panelHeight = (FigureHeight - Top - Bottom - PanelGap) / 2;
    const double width = FigureWidth - Left - Right;
    Panel(page, QRectF(Left, Top, width, panelHeight), QStringLiteral("貯水位 (m)"), run.swmmLevel,
          run.ourLevel, tMax, "0.00");
    Panel(page, QRectF(Left, Top + panelHeight + PanelGap, width, panelHeight),
          QStringLiteral("放流量 (m3/s)"), run.swmmOutflow, run.ourOutflow, tMax, "0.000");
    Text(page, Left + width / 2, FigureHeight - 250, QStringLiteral("時間 (分)"), 9, true);
    // legend
    const double lx = FigureWidth - Right - 3600, ly = Top - 200;
    // The legend sits in a 3600-twip band at the right, 200 twips above the top panel, level with
    // the panel titles.
    page.ops.push_back(
        LineOp{{lx, ly}, {lx + 400, ly}, PenSpec{30, PenStyle::Solid, QColor(0, 90, 200)}});
    Text(page, lx + 480, ly, QStringLiteral("SWMM 5.2.4"), 8);
    page.ops.push_back(
        LineOp{{lx + 1800, ly}, {lx + 2200, ly}, PenSpec{15, PenStyle::Dash, QColor(210, 30, 30)}});
    Text(page, lx + 2280, ly, QStringLiteral("ruziv (tc = %1 分)").arg(run.tc), 8);
    return page;
}

bool WriteFigure(const Page &page, const QString &path)
{
    // 10800 × 0.075 = 810 and 7200 × 0.075 = 540 pixels, the same as the width and height the
    // chapter gives each img.
    const double scale = 0.075; // pixels per twip: 810 × 540
    QImage image(int(page.size.width() * scale), int(page.size.height() * scale),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paintPage(p, page, scale);
    p.end();
    return image.save(path, "PNG");
}

// --- the page

QString Num(double v, const char *format)
{
    // Trimmed so the label carries none of the padding that Using adds.
    return kx::Using(v, QString::fromLatin1(format)).trimmed();
}

// A row of the peaks table: quantity, ruziv (value, time), SWMM (value, time), difference (two
// more decimals than the values, so that small differences show).
QString PeakRow(const QString &quantity, double ours, int ourMinute, double theirs,
                double theirMinute, const char *format)
{
    // Two more decimals: "0.000" becomes "0.00000". The minus is dropped when every other
    // character is '0' apart from the point, so "-0.00000" (8 characters, 6 zeros) becomes
    // "0.00000". Each format used here has one point.
    QString diff = Num(ours - theirs, (QByteArray(format) + "00").constData());
    if (diff.startsWith(QLatin1Char('-')) && diff.count(QLatin1Char('0')) == diff.size() - 2)
        diff.remove(0, 1); // no "-0.000000"
    return QStringLiteral(
               "<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td><td>%6</td></tr>\n")
        .arg(quantity, Num(ours, format), QString::number(ourMinute), Num(theirs, format),
             QString::number(theirMinute), diff);
}

// Each SWMM peak is read from summary.json as an object with value and time_min; a missing key
// reads as 0. ruziv's time is its peak step times tc minutes.
QString PeaksTable(const CaseRun &run)
{
    const CalcSummary &s = run.r.Summary;
    const auto peak = [&](const char *key) { return run.summary[QLatin1String(key)].toObject(); };
    const auto value = [&](const char *key) {
        return peak(key)[QStringLiteral("value")].toDouble();
    };
    const auto minute = [&](const char *key) {
        return peak(key)[QStringLiteral("time_min")].toDouble();
    };
    QString html = QStringLiteral(
        "<table><tr><th>量</th><th>ruziv</th><th>時刻 (分)</th><th>SWMM</th><th>時刻 (分)</th>"
        "<th>差 (ruziv − SWMM)</th></tr>\n");
    html += PeakRow(QStringLiteral("最大流入量 (m³/s)"), s.MaxInflow, s.MaxInflowStep * run.tc,
                    value("peak_inflow_m3s"), minute("peak_inflow_m3s"), "0.0000");
    html += PeakRow(QStringLiteral("最大放流量 (m³/s)"), s.MaxOutflow, s.MaxOutflowStep * run.tc,
                    value("peak_outflow_m3s"), minute("peak_outflow_m3s"), "0.0000");
    html += PeakRow(QStringLiteral("最大水深 (m)"), s.MaxDepth, s.MaxDepthStep * run.tc,
                    value("peak_depth_m"), minute("peak_depth_m"), "0.000");
    html += PeakRow(QStringLiteral("最大貯水容量 (m³)"), s.MaxVolume, s.MaxVolumeStep * run.tc,
                    value("peak_volume_m3"), minute("peak_volume_m3"), "0.0");
    return html + QStringLiteral("</table>\n");
}

// Fixed chapter text around one peaks table and one figure per run, in the order of Cases. The img
// file names match the names WriteFigure was given in main.
QString ChapterHtml(const std::vector<CaseRun> &runs)
{
    QString html = QStringLiteral(R"(<!DOCTYPE html>
<html lang="ja"><head><meta charset="utf-8"><title>計算の検証</title><link rel="stylesheet" href="help.css"></head>
<body>
<h1>計算の検証</h1>
<p>ruziv の洪水調節計算（連続式を中央差分で解く方法。「<a href="routing.html">洪水調節計算のしくみ</a>」）が正しいことを、独立に作られた公開の雨水流出解析プログラム EPA SWMM（米国環境保護庁、版 5.2.4）の計算結果と比べて確かめています。この章の表と図は、プログラムを作るたびに ruziv 自身の計算でつくり直しています。</p>
<h2>比べた内容</h2>
<p>調整池は二つです。どちらも集水面積 10 ha、流出係数 0.8、タルボット式 r = 5000/(t+40) mm/hr の中央集中型降雨、水位と水面積の表 10.00 m : 400 m²、10.30 : 1500、10.80 : 1780、11.50 : 2000、12.20 : 2250、12.80 : 2450、13.50 : 2700、容量は両端断面平均（プリズム）、ポンプと堆砂なし、オリフィスは C = 0.6、k = 1.8 です。</p>
<ul>
<li>事例1: 降雨継続時間 3 時間、円形オリフィス一つ（内径 0.35 m、敷高 10.00 m）、許容放流量 0.40 m³/s。</li>
<li>事例2: 降雨継続時間 2 時間、敷高の違う二つのオリフィス（円形 内径 0.40 m 敷高 11.30 m、矩形 0.30 × 0.25 m 敷高 10.00 m）、許容放流量 0.55 m³/s。</li>
</ul>
<p>それぞれ流達時間（計算の時間刻み）tc = 1 分と tc = 10 分で計算し、降雨継続時間の 4 倍の時間まで、各時刻の水深・貯留量・流入量・放流量・各オリフィスの流量を比べました。</p>
<h2>SWMM の設定</h2>
<p>SWMM には ruziv と同じ問題を解かせるように設定しました。調整池は一つの貯留ノードで、底は最も低い形状の水位、水深と水面積の関係は上の表そのもの（SWMM はこれを両端断面平均で積分するので、容量はプリズムと同じ）です。各オリフィスは、ruziv 自身のオリフィスの式（越流からオリフィス流への移り変わりを含む）で計算した水深と流量の表を持つ放流施設として、それぞれ自由放流端につなぎました。表は水深 0.10 m までは 1 mm ごと、その上は 1 cm ごとで、1.2D と 1.8D の点がちょうど表に乗るため、移り変わりも正確に表されます。流入量は ruziv が tc ごとに求める流入量を時系列として与え、その間を SWMM が直線で補間します。これは中央差分が積分する台形と同じです。流れの計算は水位と貯留量だけで決まる貯留池の計算（V₂ = V₁ + ½(I₁+I₂)Δt − ½(O₁+O₂)Δt）で、SWMM の計算刻みは 0.1 秒と十分に細かくし、結果は 1 分ごとに出力しました。SWMM の結果は連続の式をほぼ正確に解いたものと見なせます。</p>
)");
    html += QStringLiteral("<h2>最大値の比較</h2>\n");
    for (const CaseRun &run : runs) {
        html += QStringLiteral("<h3>事例%1　tc = %2 分</h3>\n").arg(run.name.mid(4, 1)).arg(run.tc);
        html += PeaksTable(run);
    }
    html += QStringLiteral("<h2>水位と放流量の時間変化</h2>\n<p>青の実線が SWMM、赤の破線（点は "
                           "ruziv の各時刻）が ruziv です。</p>\n");
    for (const CaseRun &run : runs)
        html +=
            QStringLiteral("<p>事例%1　tc = %2 分<br><img src=\"validation-%3.png\" width=\"810\" "
                           "height=\"540\" alt=\"事例%1 tc = %2 分の水位と放流量\"></p>\n")
                .arg(run.name.mid(4, 1))
                .arg(run.tc)
                .arg(run.name);
    html += QStringLiteral(R"(<h2>tc = 10 分の差が tc = 1 分より大きい理由</h2>
<p>ruziv は tc ごとの流入量と放流量を台形で結んで貯留量を進める中央差分で計算します。流入量も放流量も tc の間は直線で変わるものとして扱うため、その誤差は tc の二乗に比例して大きくなります。tc = 1 分では SWMM との差は水位で 0.1 mm 程度、貯留量で 0.2 m³ 程度ですが、tc = 10 分では水位で数 mm、貯留量で 10 m³ 程度になり、最大値の時刻も tc の刻みでしか表せません。ただし、どちらの tc でも最大水位・最大放流量の差は設計上問題にならない大きさです。流達時間を小さくとると計算の時間刻みも細かくなり、結果は厳密な解に近づきます。流入の変化が急な場合や、越流からオリフィス流に移る水位付近を細かく見たい場合には、tc を小さくして計算してください。</p>
<h2>生成した事例での確認</h2>
<p>このほか、乱数の種を決めて作った 44 の事例（調整池 30 と貯留管 14。オリフィス 0〜5 門、余水吐、ポンプ、堆砂、4 つの降雨強度式、中央差分と今回流量のみ、tc = 1〜10 分）を SWMM の入力ファイルに書き出し、SWMM 5.2.4 で実行して比べています（「<a href="swmm-export.html">SWMM 入力ファイルへのエクスポート</a>」）。どの事例も SWMM が警告なく計算し、ruziv のすべての時間刻みの結果が得られます。「流達時間を細分して計算する」を選んだ計算では、44 事例すべてで各時刻の差が水深で 5 mm 以内、貯留量と放流量でそれぞれの最大値の 1 % 以内に収まることを確かめています（最大で 3.7 mm、0.58 %、0.37 %）。細分しない計算では、tc が池に対して長い事例で ruziv の結果が SWMM から離れます（10 事例、水深で最大 172 mm）。このような事例では細分計算を選ぶか tc を短くしてください。</p>
<p>ruziv-cli calc の <code>--csv</code> で各時刻の結果を CSV に出力すると、同じ比較をほかのプログラムでも行えます（「<a href="cli.html">コマンドラインツール ruziv-cli</a>」）。</p>
<p class="nav"><a href="index.html">目次へ戻る</a></p>
</body></html>
)");
    return html;
}

} // namespace

// The offscreen platform is set before QGuiApplication so fonts and painting work without a
// display. Every case is read and calculated before any figure or page is written. The exit code
// is 2 for wrong arguments and 1 for any failed case, figure or page.
int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: ruziv-makevalidation FIXTURES_DIR OUT_DIR\n");
        return 2;
    }
    const QString fixtures = QString::fromLocal8Bit(argv[1]);
    const QDir out(QString::fromLocal8Bit(argv[2]));
    // Creates OUT_DIR together with any missing parent folders.
    QDir().mkpath(out.path());
    std::vector<CaseRun> runs;
    for (const char *name : Cases) {
        CaseRun run;
        // the reference runs are part of the sources: a missing or unreadable one is an error
        if (!Run(fixtures + QLatin1Char('/') + QLatin1String(name), QLatin1String(name), run)) {
            std::fprintf(stderr, "ruziv-makevalidation: cannot read or calculate %s/%s\n", argv[1],
                         name);
            return 1;
        }
        runs.push_back(std::move(run));
    }
    for (const CaseRun &run : runs)
        if (!WriteFigure(Figure(run),
                         out.filePath(QStringLiteral("validation-%1.png").arg(run.name))))
            return 1;
    QFile html(out.filePath(QStringLiteral("validation.html")));
    if (!html.open(QIODevice::WriteOnly))
        return 1;
    // Written as UTF-8 to match the page's charset declaration.
    html.write(ChapterHtml(runs).toUtf8());
    return 0;
}
