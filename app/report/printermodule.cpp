// Setting a report up (margins, border, decorations, page-size check), ending it, keeping the
// logical line count of a page with its page breaks, index entries, and the font and colour tables.
#include "printermodule.h"

#include "fonts.h"
#include "reportmessages.h"

#include "app/case/casedata.h"

#include "general/etcetera.h"
#include "general/message.h"

#include <cmath>

namespace ruziv::report {

namespace {

// Twips per pen unit; pen widths below are whole multiples of it.
constexpr double PenUnit = 6.0;                // twips: pen widths are given in units of 0.10583 mm
// 5 × 6 = 30 twips; pageBreak and EndReport set this width before the surface starts or ends a
// page.
constexpr double BorderPenWidth = 5 * PenUnit; // the width of the page border
// Indexed like decorations; the user-text item defaults to 0, so it is not printed unless its
// position is given.
constexpr int DefaultPositions[3] = {5, 3, 0}; // page number bottom centre, case title top right

} // namespace

// surface_ points at idle_ until BeginReport, so surface() can be called before a report starts.
PrinterModule::PrinterModule(ruziv::MessageSink &sink) : sink_(sink), surface_(&idle_) {}

ReportStart PrinterModule::BeginReport(PrintSurface &surface, const ReportPageSetup &setup)
{
    // --- 1. the surface and the counters
    surface_ = &surface;
    // Every counter and buffer is reset, so nothing from an earlier report carries over.
    PageCounter = 0;
    LineCounter = 0;
    // Kept apart from the surface margin because pageBreak puts this value back while it starts
    // each new page.
    LeftMarginTwips = kx::MmToTwip(setup.leftMargin);
    LineBuffer.clear();
    markup = MarkupState{};
    TabStops.fill(0.0);
    CellOverlays.clear();
    CaseTitle = setup.caseTitle;

    // --- 2. page decorations
    ColorPrinting = setup.colorPrinting;
    StartPageNumber = setup.startPageNumber;
    // Each dot gets a backslash in front of it, e.g. "p.#" becomes "p\.#"; the rest of the format
    // is copied unchanged.
    PageNumberFormat = QString(setup.pageNumberFormat).replace(u'.', QLatin1String("\\."));
    for (int k = 0; k < 3; ++k) {
        PageDecoration d = setup.decorations[size_t(k)];
        // A position outside 0–6 falls back to the item's default, e.g. 9 for the page number
        // becomes 5.
        if (d.position < 0 || d.position > 6)
            d.position = DefaultPositions[k];
        if (k == 2 && d.text.trimmed().isEmpty())
            d.position = 0;
        // Only items that will be printed need their font; the first missing font stops the report
        // before the document is started.
        if (d.position != 0 && !IsFontInstalled(d.fontName)) {
            sink_.message(DecorationNames[k] + FontErrorText, kx::MB_OK | kx::MB_ICONHAND,
                          FontErrorTitle);
            return ReportStart::FontUnavailable;
        }
        decorations[size_t(k)] = d;
    }

    // --- 3. paper: A4 in the saved orientation
    surface.paper =
        setup.landscape ? QSizeF(A4HeightTwips, A4WidthTwips) : QSizeF(A4WidthTwips, A4HeightTwips);

    // --- 4. margins and spacing
    SurfaceState &st = surface.state;
    st.marginTop = kx::MmToTwip(setup.topMargin);
    st.marginBottom = kx::MmToTwip(setup.bottomMargin);
    st.marginRight = kx::MmToTwip(setup.rightMargin);
    st.marginLeft = LeftMarginTwips;
    DefaultSpacing = 100;
    st.lineSpacing = DefaultSpacing;

    // --- 5. page-size check
    const double w = surface.paper.width(), h = surface.paper.height();
    // Landscape swaps which paper dimension is held to which twip range. Refusing the question
    // cancels the report; the margins are already set by then.
    const bool usable = setup.landscape ? (w >= 15500 && w <= 21900 && h >= 11000 && h <= 15500)
                                        : (w >= 11000 && w <= 15500 && h >= 15500 && h <= 21900);
    if (!usable && sink_.message(PageSizeQuestion, kx::MB_YESNO | kx::MB_ICONEXCLAMATION,
                                 ProgramTitle) != kx::IDYES)
        return ReportStart::Cancelled;

    // --- 6. header/footer margins, indents, border
    st.headerMargin = st.footerMargin = 0;
    st.indentLeft = st.indentRight = st.indentFirst = 0;
    // Only the two named codes are mapped; any other value, including one out of range, gives a
    // box.
    surface.border = setup.border == CodeValue(PageFrame::None)           ? PageBorder::None
                     : setup.border == CodeValue(PageFrame::TopAndBottom) ? PageBorder::TopAndBottom
                                                                          : PageBorder::Box;

    // --- 7. font and drawing state, start of the document
    st.textColor = Qt::black;
    st.font = TextStyle{};
    st.font.family = FontOf(0);
    st.font.size = 10;
    st.align = TextAlign{};
    st.textAngle = 0;
    st.brush = BrushSpec{FillStyle::Transparent, st.pen.color};
    surface.onPageBegin = [this] { drawDecorations(); };
    surface.startDoc();
    st.pen.width = 0;

    // --- 8. line pitch and lines per page
    LinePitch = std::max(1.0, surface.textHeight(QStringLiteral("TEST")));
    LinePitchMm = kx::TwipToMm(LinePitch);
    // Whole lines that fit between the top and bottom margins, e.g. 24000 twips of usable height
    // at a 240-twip pitch gives 100.
    LinesPerPage = int(std::floor((h - st.marginTop - st.marginBottom) / LinePitch));
    return ReportStart::Ready;
}

void PrinterModule::EndReport()
{
    // Pending text is printed first so that it still lands in the document.
    FlushText();
    surface().state.pen.width = BorderPenWidth;
    surface().endDoc();
    // Cleared so that no page begun after the report calls back into this module.
    surface().onPageBegin = nullptr;
    PageCounter = surface().pageCount();
}

// The count is kept in lines, not twips, and SkipLines never changes it. Negative n sets it to
// |n|. For example, -999 marks the page full, so on any page of fewer than about 1000 lines the
// next positive reservation breaks. A positive n that fits below the last line is added. 0 or 999
// breaks the page and starts at 0. Anything else breaks and starts at n. For example, with 50
// lines, 47.5 used and n = 2, ceil(49.5) = 50 > 49, so the page breaks and the count becomes 2.
void PrinterModule::ReserveLines(double n)
{
    if (!std::isfinite(n))
        return;
    if (n < 0) {
        LineCounter = float(std::abs(n));
    } else if (n > 0 && std::ceil(double(LineCounter) + n) <= LinesPerPage - 1) {
        LineCounter += float(n);
    } else if (n == 999) {
        pageBreak();
        LineCounter = 0;
    } else {
        pageBreak();
        LineCounter = float(n);
    }
}

// An untouched page is never left blank.
void PrinterModule::pageBreak()
{
    // This makes repeated breaks harmless: after one break the count is 0 until something is
    // reserved.
    if (LineCounter <= 0)
        return;
    SurfaceState &st = surface().state;
    ++PageCounter;
    const double margin = st.marginLeft;
    const PenSpec pen = st.pen;
    st.pen.width = BorderPenWidth;
    st.pen.color = Qt::black;
    // The new page is started with the border pen and the report's left margin. The caller's pen
    // and margin are then put back.
    st.marginLeft = LeftMarginTwips;
    surface().newPage();
    st.marginLeft = margin;
    st.pen.width = pen.width;
    st.pen.color = pen.color;
}

void PrinterModule::SkipLines(double n)
{
    // Zero does not mean no move: it prints one empty mark-up line, with the mode meaning
    // interpret, print and clear.
    if (n == 0) {
        PrintMarkup(QString(), 0, 111);
        return;
    }
    // Rounded to whole twips, e.g. 0.5 line at a 240-twip pitch moves 120 down; a negative n moves
    // up.
    const double move = std::round(n * LinePitch);
    if (std::isfinite(move) && std::abs(move) < 1e7) // never off into the void
        surface().state.y += move;
}

void PrinterModule::AddIndexEntry(const QString &title, int level, const QString &key, bool root)
{
    // Entries with a negative level are dropped.
    if (level < 0)
        return;
    IndexEntry e;
    e.title = title;
    e.level = level;
    // A root entry always has the key "$", page 0 and y 0. Other entries use the title as key when
    // no key is given.
    e.key = root ? QStringLiteral("$") : (key.isEmpty() ? title : key);
    // One less than the surface's current page, never below 0.
    e.page = root ? 0 : std::max(0, surface().currentPage() - 1);
    e.y = root ? 0.0 : surface().state.y;
    surface().document().index.push_back(e);
}

QString PrinterModule::FontOf(int n)
{
    static const char *const Fonts[] = {
        "ＭＳ 明朝", "ＭＳ ゴシック", "ＭＳ Ｐ明朝", "ＭＳ Ｐゴシック", "Arial",
        "Century",   "ＤＦPOP体",     "Wingdings",   "Kolvex Mincho",   "Kolvex Gothic"};
    // Any n outside 0–9 gets the first font.
    return QString::fromUtf8(n >= 0 && n <= 9 ? Fonts[n] : Fonts[0]);
}

QColor PrinterModule::ColorOf(int code, bool colorPrinting)
{
    struct Row {
        int code;
        QRgb on, off;
    };
    static const Row Colors[] = {
        {1, qRgb(0, 0, 255), 0},
        {2, qRgb(0, 255, 0), 0},
        {3, qRgb(0, 255, 255), 0},
        {4, qRgb(255, 0, 0), 0},
        {5, qRgb(255, 0, 255), 0},
        {6, qRgb(255, 255, 0), 0},
        {7, qRgb(255, 255, 255), 0},
        {8, qRgb(64, 64, 64), qRgb(64, 64, 64)},
        {9, qRgb(0, 0, 128), 0},
        {10, qRgb(0, 128, 0), 0},
        {11, qRgb(0, 128, 128), 0},
        {12, qRgb(128, 0, 0), 0},
        {13, qRgb(128, 0, 128), 0},
        {14, qRgb(128, 128, 0), 0},
        {15, qRgb(192, 192, 192), qRgb(192, 192, 192)},
        {16, qRgb(128, 128, 128), qRgb(128, 128, 128)},
        {18, qRgb(0, 64, 0), 0},
        {19, qRgb(0, 64, 64), 0},
        {20, qRgb(64, 0, 0), 0},
        {22, qRgb(64, 64, 0), 0},
        {24, qRgb(224, 224, 208), qRgb(224, 224, 208)},
        {26, qRgb(0, 96, 0), 0},
        {81, qRgb(112, 64, 0), 0},
        {82, qRgb(208, 240, 240), qRgb(224, 224, 224)},
    };
    // When colour printing is on, the code's first value is used. Otherwise its second value is
    // used, and a 0 there means black; e.g. code 4 prints black while code 15 keeps the same
    // value. Codes that are not listed, such as 0 or 17, are black either way.
    for (const Row &r : Colors)
        if (r.code == code)
            return QColor::fromRgb(colorPrinting ? r.on : (r.off ? r.off : qRgb(0, 0, 0)));
    return QColor(Qt::black);
}

} // namespace ruziv::report
