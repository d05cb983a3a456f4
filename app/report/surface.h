// The print surface: the page-description object the mark-up engine writes on. It keeps the
// print position, font, colours, pen and brush, margins and line spacing, begins pages (raising
// the page event for the decorations, drawing the page border) and records every text run and
// figure into the page model.
#pragma once

#include "page.h"

#include <functional>

namespace ruziv::report {

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Baseline, Bottom };

struct TextAlign {
    HAlign h = HAlign::Left;
    VAlign v = VAlign::Top;
    bool operator==(const TextAlign &) const = default;
    bool isLeftTop() const { return h == HAlign::Left && v == VAlign::Top; }
};

enum class PageBorder { None, TopAndBottom, Box };

// Everything a page composer may change and expects back after a save/restore pair.
struct SurfaceState {
    double marginLeft = 1440.0, marginTop = 1440.0, marginRight = 1440.0, marginBottom = 1440.0;
    double headerMargin = 0.0, footerMargin = 0.0;
    double indentLeft = 0.0, indentRight = 0.0, indentFirst = 0.0;
    double lineSpacing = 100.0; // percent of the line height
    double x = 0.0, y = 0.0;    // print position
    TextAlign align;
    QColor textColor = Qt::black;
    int textAngle = 0; // tenths of a degree
    TextStyle font;
    PenSpec pen;
    BrushSpec brush;
};

class PrintSurface {
public:
    SurfaceState state;
    PageBorder border = PageBorder::None;
    QSizeF paper{A4WidthTwips, A4HeightTwips}; // width and height as oriented
    // Raised after each page is begun (page decorations); printing from it never breaks the page.
    std::function<void()> onPageBegin;

    // --- paging
    void startDoc();
    void newPage();
    void endDoc();
    bool inDocument() const { return started_; }
    int pageCount() const { return doc_.pageCount(); }
    int currentPage() const { return doc_.pageCount(); } // 1-based; 0 before the document
    const ReportDocument &document() const { return doc_; }
    ReportDocument &document() { return doc_; }
    ReportDocument takeDocument();

    // --- text in the current font (twips)
    double textWidth(const QString &text) const;                        // widest line
    double textHeight(const QString &text = QStringLiteral("A")) const; // lines × line height
    // Prints at the print position and advances x; CR or CR LF ends the line (x to the left
    // margin, y down one line of the tallest run printed on it times the line spacing).
    void printText(const QString &text);
    // Prints one line aligned left, centre or right between the margins at y (top of the text).
    void printBetweenMargins(const QString &text, HAlign h, double y);

    // --- figures with the current pen and brush
    void drawLine(QPointF from, QPointF to);
    void drawRect(const QRectF &rect);
    void drawPolyline(const QPolygonF &points);
    void drawPolygon(const QPolygonF &points);
    void drawArc(const QRectF &box, double startDeg, double spanDeg, bool filled);
    void addOp(PageOp op);

private:
    void emitRun(const QString &run);
    void endLine();
    void closePage();

    ReportDocument doc_;
    bool started_ = false;
    bool inPageEvent_ = false;
    double lineTallest_ = 0.0; // tallest run printed on the current line
};

} // namespace ruziv::report
