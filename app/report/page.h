// The page model of a composed report: a document of pages, each a list of drawing operations,
// plus the index entries (headings) that become the preview's tree and the PDF outline.
//
// Coordinates: every length is in twips (1/1440 inch) measured from the top-left corner of the
// sheet, x to the right and y downward. Angles of text are in tenths of a degree,
// counter-clockwise. A text run is placed by the top-left corner of its box in its own (possibly
// rotated) direction.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace ruziv::report {

constexpr double A4WidthTwips = 11906.0;  // 210 mm
constexpr double A4HeightTwips = 16838.0; // 297 mm

// A font as the report names it ("ＭＳ 明朝"); resolved to an installed family when drawn.
struct TextStyle {
    QString family = QStringLiteral("ＭＳ 明朝");
    double size = 10.0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    bool operator==(const TextStyle &) const = default;
};

enum class PenStyle { Solid, Dash, DashDot, DashDotDot, Dot, Invisible };

struct PenSpec {
    double width = 0.0; // twips; 0 = the thinnest line the device draws
    PenStyle style = PenStyle::Solid;
    QColor color = Qt::black;
};

enum class FillStyle { Transparent, Solid, DiagonalDown, DiagonalCross, Horizontal, Vertical };

struct BrushSpec {
    FillStyle style = FillStyle::Transparent;
    QColor color = Qt::white;
};

struct TextOp {
    QPointF origin; // top-left of the text box in the text's direction
    QString text;   // one line
    TextStyle font;
    QColor color = Qt::black;
    int angle = 0;       // tenths of a degree
    double width = 0.0;  // advance of the text
    double height = 0.0; // height of the font's line
};

struct LineOp {
    QPointF from, to;
    PenSpec pen;
};

struct RectOp {
    QRectF rect;
    PenSpec pen;
    BrushSpec brush;
};

// A polyline (open) or a polygon (closed, filled with the brush).
struct PathOp {
    QPolygonF points;
    bool closed = false;
    PenSpec pen;
    BrushSpec brush;
};

// A circle or an arc of the ellipse inscribed in box; start and span in degrees counter-clockwise
// from three o'clock. A filled arc is a pie.
struct ArcOp {
    QRectF box;
    double startDeg = 0.0;
    double spanDeg = 360.0;
    bool filled = false;
    PenSpec pen;
    BrushSpec brush;
};

struct PictureOp {
    QRectF rect;
    QImage image;
};

using PageOp = std::variant<TextOp, LineOp, RectOp, PathOp, ArcOp, PictureOp>;

struct Page {
    QSizeF size{A4WidthTwips, A4HeightTwips};
    std::vector<PageOp> ops;
};

// A heading of the report: the preview's tree row and the PDF bookmark.
struct IndexEntry {
    QString title;
    int level = 0;  // 0 = the case title (root), 1 = a page heading
    QString key;    // the text by which the preview finds the heading's page; "$" = page 1
    int page = 0;   // 0-based page on which the heading was added
    double y = 0.0; // twips from the top of that page
};

// Where a searched text was found.
struct TextHit {
    int page = 0; // 0-based
    QRectF rect;  // twips
};

struct ReportDocument {
    std::vector<Page> pages;
    std::vector<IndexEntry> index;

    int pageCount() const { return int(pages.size()); }
    // The first occurrence of text on or after page `fromPage`, searching each line of text runs
    // as it reads on the page (runs that share a top edge, in the order they were printed).
    std::optional<TextHit> findText(const QString &text, int fromPage = 0) const;
    // Whether text occurs on the page (0-based).
    bool pageContains(int page, const QString &text) const;
};

} // namespace ruziv::report
