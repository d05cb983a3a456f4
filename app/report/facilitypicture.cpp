// The schematic pictures of the input data list, drawn as vector figures in millimetres: a
// detention pond in section (inflow, water, outlet wall with the orifice and the spillway notch,
// discharge pipe) or a buried storage pipe with its discharge pipe, and the icons of a circular
// and a rectangular orifice; each in colour or in black and white (hatching instead of tints).
#include "composers_p.h"

#include "general/etcetera.h"

namespace ruziv::report {

namespace {

constexpr double PictureWidth = 96, PictureHeight = 42; // mm
constexpr double IconSize = 20;                         // mm, square
constexpr double IconGap = 100;                         // twips between icons
constexpr int Black = 0, Blue = 1, DarkRed = 12, Silver = 15, Grey = 16, Beige = 24, Green = 26,
              Brown = 81, Water = 82;

struct Pen {
    DrawingLayer &d;
    SurfaceState &st;
    bool colour;

    // A filled polygon: in colour a tint, in black and white a hatch (or white).
    void fill(std::initializer_list<QPointF> pts, int tint, int hatch, int border = Black)
    {
        std::vector<double> xs, ys;
        for (QPointF p : pts) {
            xs.push_back(p.x());
            ys.push_back(p.y());
        }
        // hatch 1: solid (black in black and white)
        const int fillColour = colour ? tint : (hatch == 1 ? Black : Grey);
        d.SetFill(colour ? 1 : hatch, border >= 0, std::max(border, 0), fillColour);
        d.DrawPath(xs, ys, int(xs.size()), 12, fillColour);
        d.SetFill(0, true, Black, Black);
    }
    // Paper white in both versions (colour code 7 prints black without colour).
    void paper() { st.brush = BrushSpec{FillStyle::Solid, Qt::white}; }
    void white(double x1, double y1, double x2, double y2)
    {
        d.SetFill(1, true, Black, Black);
        paper();
        d.DrawBox(x1, y1, x2, y2, Black);
        d.SetFill(0, true, Black, Black);
    }
    void line(double x1, double y1, double x2, double y2, double width = 1, int c = Black)
    {
        d.SetPen(width, 0, colour ? c : Black);
        d.PlotTo(x1, y1, 1);
        d.PlotTo(x2, y2, 2);
        d.SetPen(0, 0, Black);
    }
    void arrow(double x1, double y1, double x2, double y2, int c)
    {
        d.SetPen(2, 0, colour ? c : Black);
        d.DrawArrow(x1, y1, x2, y2, 1, false, 2, colour ? c : Black);
        d.SetPen(0, 0, Black);
    }
    void label(double x, double y, const QString &text, int code, double size = 7)
    {
        d.DrawLabel(x, y, text, code, size, true, Black);
    }
};

void DrawPond(Pen &p)
{
    // --- earth, the basin and the outlet wall
    p.fill({{0, 12}, {12, 12}, {22, 34}, {66, 34}, {66, 42}, {0, 42}}, Beige, -7);
    p.fill({{71, 12}, {96, 12}, {96, 42}, {71, 42}}, Beige, -7);
    p.fill({{15.64, 20}, {22, 34}, {66, 34}, {66, 20}}, Water, -5);
    p.line(15.64, 20, 66, 20, 2, Blue);
    p.fill({{40, 19.8}, {38.6, 17.6}, {41.4, 17.6}}, Blue, 1);
    p.line(0, 12, 12, 12, 3, Green);
    p.line(71, 12, 96, 12, 3, Green);
    p.line(12, 12, 22, 34, 3, Brown);
    p.line(22, 34, 66, 34, 3, Brown);
    p.fill({{66, 6}, {67.2, 6}, {67.2, 10}, {69.8, 10}, {69.8, 6}, {71, 6}, {71, 42}, {66, 42}},
           Silver, -6);
    // --- the orifice through the wall and the discharge pipe
    p.white(66, 30.5, 96, 33.5);
    p.line(71, 30.5, 71, 33.5, 1);
    p.arrow(78, 32, 92, 32, DarkRed);
    p.label(84, 29.6, QStringLiteral("放流"), 30);
    p.label(64.5, 32, QStringLiteral("オリフィス"), 70);
    // --- the spillway notch
    p.arrow(68.5, 8.5, 80, 8.5, Green);
    p.label(74, 6.6, QStringLiteral("余水吐"), 30);
    // --- the inflow
    p.white(0, 14, 13.5, 17);
    p.arrow(2, 15.5, 18, 15.5, Blue);
    p.label(2, 11.2, QStringLiteral("流入"), 0);
    p.label(44, 27, QStringLiteral("調整池"), 50, 9);
}

void DrawStoragePipe(Pen &p)
{
    // --- earth with the ground surface
    p.fill({{0, 8}, {96, 8}, {96, 42}, {0, 42}}, Beige, -7);
    p.line(0, 8, 96, 8, 3, Green);
    p.label(1, 6.8, QStringLiteral("地表面"), 0);
    // --- the storage pipe in long section: a body with round ends, water in its lower part
    p.d.SetPen(3, 0, Black);
    p.d.SetFill(1, true, Black, Black);
    p.paper();
    p.d.DrawArc(10, 24, 7, 90, 270, true);
    p.paper();
    p.d.DrawArc(74, 24, 7, 270, 90, true);
    p.d.SetFill(1, false, Black, Black);
    p.paper();
    p.d.DrawBox(10, 17, 74, 31, Black);
    p.d.SetFill(0, true, Black, Black);
    p.fill({{10, 25}, {74, 25}, {74, 30.8}, {10, 30.8}}, Water, -5, -1);
    p.line(10, 25, 74, 25, 2, Blue);
    p.line(10, 17, 74, 17, 3);
    p.line(10, 31, 74, 31, 3);
    p.label(42, 21, QStringLiteral("貯留管"), 50, 9);
    // --- the inflow shaft
    p.white(15, 8, 20, 17);
    p.arrow(17.5, 3, 17.5, 22, Blue);
    p.label(21, 5, QStringLiteral("流入"), 0);
    // --- the discharge pipe from the low end into the shaft, and the outfall
    p.white(83, 8, 91, 37);
    p.white(78, 28, 83, 31);
    p.white(91, 32, 96, 35);
    p.arrow(85, 33.5, 95.5, 33.5, DarkRed);
    p.label(89, 30.8, QStringLiteral("排出管"), 30);
}

// An orifice icon: a concrete plate with the opening and the water in front of it.
void DrawIcon(Pen &p, bool circular)
{
    p.fill({{0, 0}, {IconSize, 0}, {IconSize, 16}, {0, 16}}, Silver, -6);
    if (circular) {
        p.d.SetPen(2, 0, Black);
        p.d.SetFill(1, true, Black, Black);
        p.paper();
        p.d.DrawArc(10, 9, 4.5, 0, 360, true);
        p.d.SetFill(0, true, Black, Black);
        p.d.SetPen(0, 0, Black);
    } else {
        p.d.SetPen(2, 0, Black);
        p.white(4, 6, 16, 12);
        p.d.SetPen(0, 0, Black);
    }
    p.line(0, 16, IconSize, 16, 3, Brown);
    p.label(10, IconSize, circular ? QStringLiteral("円形ｵﾘﾌｨｽ") : QStringLiteral("矩形ｵﾘﾌｨｽ"), 30);
}

} // namespace

void PrintFacilityPicture(ReportContext &x)
{
    PrinterModule &pm = x.pm;
    DrawingLayer &d = x.draw;
    pm.ReserveLines(1 + kx::MmToTwip(PictureHeight) / pm.LinePitch);
    const double left = kx::TwipToMm(10 * IndentCell(x));
    Pen pen{d, x.st(), x.opt().Color};
    d.SetDrawOrigin(left, 0, 1);
    const bool pipe = x.ini().FcType == FacilityType::StoragePipe;
    if (pipe)
        DrawStoragePipe(pen);
    else
        DrawPond(pen);
    d.MoveToMm(-999, -999);
    // --- the orifice icons, circular first, bottom-aligned right of the picture
    if (!pipe && x.r.OrificeInUse) {
        bool kinds[2] = {false, false};
        for (int j = 0; j < x.r.OrificeCount && j < MaxOrifices; ++j) {
            const OrificeKind k = x.pond().Orifices[size_t(j)].KjOrf;
            kinds[0] = kinds[0] || k == OrificeKind::Circular;
            kinds[1] = kinds[1] || k == OrificeKind::Rectangular;
        }
        double ix = left + PictureWidth;
        for (int k = 0; k < 2; ++k) {
            if (!kinds[k])
                continue;
            d.SetDrawOrigin(ix, PictureHeight - IconSize, 1);
            DrawIcon(pen, k == 0);
            d.MoveToMm(-999, -999);
            ix += IconSize + kx::TwipToMm(IconGap);
        }
    }
    x.st().y += kx::MmToTwip(PictureHeight);
    x.st().x = x.st().marginLeft;
    pm.SkipLines(0);
}

} // namespace ruziv::report
