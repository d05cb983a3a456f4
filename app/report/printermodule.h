// The page engine of the report: interprets the print mark-up onto the print surface, keeps the
// logical line count of a page and breaks pages, sets the page up before a report, draws the page
// decorations, records index entries, and lays out the tables of the report pages.
#pragma once

#include "surface.h"
#include "table.h"

#include "app/messagesink.h"

#include <array>
#include <vector>

namespace ruziv::report {

// One header/footer item: 1 = page number, 2 = case title, 3 = user text.
struct PageDecoration {
    QString text;     // only the user item; the case-title item prints the case title
    int position = 0; // 0 not printed, 1 top-left, 2 top-centre, 3 top-right, 4–6 bottom
    QString fontName = QStringLiteral("ＭＳ Ｐゴシック");
    double size = 10.0; // points
    bool bold = false;
    bool italic = false;
};

// The page settings a report is composed with (the case's page setup and printer settings).
struct ReportPageSetup {
    bool colorPrinting = true;
    int border = 3; // 1 no frame, 2 lines above and below, 3 a box around the page
    double topMargin = 20.0, bottomMargin = 15.0, leftMargin = 20.0, rightMargin = 15.0; // mm
    bool landscape = false;
    std::array<PageDecoration, 3> decorations{}; // page number, case title, user text
    QString pageNumberFormat = QStringLiteral("- # -");
    int startPageNumber = 1;
    QString caseTitle;
};

enum class ReportStart {
    Ready,           // the document is started
    FontUnavailable, // a header/footer font is not installed; the message has been given
    Cancelled,       // the user refused to go on with an unusual page size
};

// The state of open mark-up constructs; each construct overwrites its own fields when it opens.
struct MarkupState {
    double SubX = 0, SubY = 0, SubSize = 10;
    double SupX = 0, SupY = 0, SupSize = 10;
    double OverX = 0, OverY = 0;
    double BoxX = 0, BoxY = 0, BoxSize = 10;
    double SpreadX = 0, SpreadY = 0;
    int SpreadCells = 0;
    double RootX = 0, RootY = 0;
    int RootLines = 0; // 0 = no open radical
    double SavedSpacing = 100;
    double SavedSize = 10;
    QColor SavedColor = Qt::black;
    QString SavedFont = QStringLiteral("ＭＳ 明朝");
    // Which constructs are open, so that a closer without its opener does nothing.
    bool SubOpen = false, SupOpen = false, OverOpen = false, BoxOpen = false, SpreadOpen = false;
};

// A table cell whose text needs the mark-up, printed after the table.
struct CellOverlay {
    double x = 0, y = 0;
    QString text;
};

class PrinterModule {
public:
    explicit PrinterModule(ruziv::MessageSink &sink);

    // --- report lifecycle
    ReportStart BeginReport(PrintSurface &surface, const ReportPageSetup &setup);
    void EndReport();
    PrintSurface &surface() { return *surface_; }

    // --- mark-up
    // mode digits: units 1 interpret into LineBuffer (2: clear it first), tens 1 print LineBuffer
    // and end the line, hundreds 1 clear LineBuffer afterwards.
    void PrintMarkup(const QString &text, int indent = 0, int mode = 111);
    // Printed width of a mark-up text: twips when inTwips, else in widths of "0" rounded up.
    double MeasureMarkup(const QString &text, bool inTwips = true, double size = 0);
    void FlushText();

    // --- lines and pages
    void ReserveLines(double n);
    void SkipLines(double n);
    void AddIndexEntry(const QString &title, int level, const QString &key = {}, bool root = false);

    static QString FontOf(int n);
    static QColor ColorOf(int code, bool colorPrinting);
    QColor ColorOf(int code) const { return ColorOf(code, ColorPrinting); }

    // --- tables
    // The largest table a report holds: far more than any page of the report needs, and small
    // enough to lay out at once.
    static constexpr int MaxTableRows = 10000;
    static constexpr int MaxTableColumns = 100;
    // Starts a table of cols × rows with widths "600|1500|1200" and headers "№|面積 (ha)|流出係数"
    // ("~" = line break) in the first row; indent = indentCells × 10 × font size twips. A table
    // beyond the largest is refused with a message and stays empty.
    SurfaceTable &SnikPrint0(int cols, int rows, const QString &widths, const QString &headers,
                             double indentCells = 21);
    SurfaceTable &table() { return table_; }
    void FinishTable(int headerRows);
    void AddCellOverlay(int row, int col, const QString &text);

    // The page-number text of a 1-based page.
    QString PageNumberText(int page) const;

    // --- module state
    MarkupState markup;
    QString LineBuffer;
    std::array<double, 10> TabStops{};
    float LineCounter = 0;
    int LinesPerPage = 1;
    double LinePitch = 200;    // twips
    double LinePitchMm = 3.53; // the same in millimetres
    int PageCounter = 0;
    int DefaultSpacing = 100;
    double LeftMarginTwips = 0;
    bool ColorPrinting = true;
    std::array<PageDecoration, 3> decorations{};
    QString PageNumberFormat;
    int StartPageNumber = 1;
    QString CaseTitle;
    std::vector<CellOverlay> CellOverlays;

private:
    struct Scan; // the interpreter's cursor over one text
    void interpret(const QString &text);
    void openCode(Scan &s);
    void openMove(QChar code, Scan &s);
    void openState(QChar code, Scan &s);
    void openConstruct(QChar code, Scan &s);
    void closeCode(Scan &s);
    void printUserCharacter(QChar c);
    void moveAcross(double down);
    void closeSubscript(bool toCell, bool superscript);
    void closeOverline();
    void closeBox();
    void closeSpread();
    void closeRadical();
    void printFraction(const QString &body);
    void printStack(const QString &body);
    void printIntegral(const QString &body);
    void printPartAt(const QString &part, double x, double y);
    void drawDecorations();
    void pageBreak();

    ruziv::MessageSink &sink_;
    PrintSurface *surface_ = nullptr;
    PrintSurface idle_; // used before BeginReport so that nothing dangles
    SurfaceTable table_;
    double tableTop_ = 0, tableLeft_ = 0;
    int depth_ = 0; // nesting of formula constructs
};

} // namespace ruziv::report
