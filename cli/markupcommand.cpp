// The hidden developer command "markup": renders a file of print mark-up lines to PDF so that the
// page engine can be looked at without a case. Lines starting with "@" drive the rest of the
// engine (pages, index entries, tables, the drawing layer); lines starting with "#" are comments.
#include "clisink.h"
#include "clitexts.h"
#include "commands.h"

#include "app/case/safefile.h"
#include "app/messagesink.h"
#include "app/report/drawing.h"
#include "app/report/pdfwriter.h"
#include "app/report/printermodule.h"

#include "general/strings.h"

#include <QFile>
#include <QTextStream>

#include <cmath>

namespace ruziv::cli {

namespace {

using namespace ruziv::report;

// The largest number a directive takes (millimetres, counts, codes): far beyond any page, and
// small enough that every coordinate in twips and every code stays inside an int.
constexpr double LargestArgument = 1e6;

// A directive's number outside that range, or a label code that names no point of the text box.
struct OutOfRange {
    // The number's word as written in the file, or for a label code the number itself; it is shown
    // in the error message for the line.
    QString value;
};

void CheckArgument(double v, const QString &text)
{
    if (!std::isfinite(v) || std::fabs(v) > LargestArgument)
        throw OutOfRange{text};
}

// Holds references to the page engine and the drawing layer, which RunMarkup makes and which
// outlive it. directive tries the page and table names first, then drawing, and returns false only
// when neither knows the name.
struct Composer {
    PrinterModule &pm;
    DrawingLayer &draw;

    // The numbers at the front of a directive's arguments and the text after them.
    static std::vector<double> Numbers(const QString &args, int n, QString *rest = nullptr)
    {
        // Takes n blank-separated words from the front and checks each one as it is read. The rest
        // is trimmed after each word, so several blanks count as one. Example: args "3 4 a b" with
        // n = 2 gives {3, 4} and rest "a b", with the inner blank kept.
        std::vector<double> v;
        QString s = args.trimmed();
        for (int k = 0; k < n; ++k) {
            const qsizetype sp = s.indexOf(u' ');
            const QString word = sp < 0 ? s : s.left(sp);
            v.push_back(kx::Val(word));
            CheckArgument(v.back(), word);
            s = sp < 0 ? QString() : s.mid(sp + 1).trimmed();
        }
        if (rest)
            *rest = s;
        return v;
    }

    // "x,y x,y …" or "x,y,pen …" point lists.
    static void Points(const QString &s, std::vector<double> &xs, std::vector<double> &ys,
                       std::vector<int> *pens = nullptr)
    {
        // Each blank-separated group is split at commas, and every part is checked, a third part
        // included. Example: "10,20,1 30,40,0" gives xs {10, 30}, ys {20, 40} and, when pens are
        // asked for, {1, 0}.
        for (const QString &p : s.split(u' ', Qt::SkipEmptyParts)) {
            const QStringList c = p.split(u',');
            for (const QString &word : c)
                CheckArgument(kx::Val(word), p);
            xs.push_back(kx::Val(c.value(0)));
            ys.push_back(kx::Val(c.value(1)));
            if (pens)
                pens->push_back(int(kx::Val(c.value(2))));
        }
    }

    bool directive(const QString &name, const QString &args)
    {
        QString rest;
        // Every branch reads its numbers before it calls the engine, so a line whose numbers throw
        // OutOfRange changes nothing on the page.
        if (name == QLatin1String("reserve")) {
            pm.ReserveLines(Numbers(args, 1)[0]);
        } else if (name == QLatin1String("skip")) {
            pm.SkipLines(Numbers(args, 1)[0]);
        } else if (name == QLatin1String("index")) {
            const auto v = Numbers(args, 1, &rest);
            pm.AddIndexEntry(kx::Extract(rest, 1, QStringLiteral("|")), int(v[0]),
                             kx::Extract(rest, 2, QStringLiteral("|")), v[0] == 0);
        } else if (name == QLatin1String("markup")) {
            const auto v = Numbers(args, 2, &rest);
            pm.PrintMarkup(rest, int(v[0]), int(v[1]));
        } else if (name == QLatin1String("table")) { // rows cols indent widths;headers
            const auto v = Numbers(args, 3, &rest);
            pm.SnikPrint0(int(v[1]), int(v[0]), kx::Extract(rest, 1), kx::Extract(rest, 2), v[2]);
        } else if (name == QLatin1String("cell")) { // row col text
            const auto v = Numbers(args, 2, &rest);
            pm.table().setText(int(v[0]), int(v[1]), rest);
        } else if (name == QLatin1String("row")) { // row a|b|c
            const auto v = Numbers(args, 1, &rest);
            // The pieces go to columns 0, 1, 2 … of the row in order. Empty pieces are kept, so
            // "a||c" sets column 1 to an empty text.
            const QStringList cells = rest.split(u'|');
            for (int c = 0; c < cells.size(); ++c)
                pm.table().setText(int(v[0]), c, cells[c]);
        } else if (name == QLatin1String("align")) {
            const auto v = Numbers(args, 5);
            pm.table().setAlign(int(v[0]), int(v[1]), int(v[2]), int(v[3]), int(v[4]));
        } else if (name == QLatin1String("height")) {
            const auto v = Numbers(args, 2);
            // A row that pm.table().valid refuses with column 0 is skipped without a message, and
            // rowHeights is indexed only after that check.
            if (pm.table().valid(int(v[0]), 0))
                pm.table().rowHeights[size_t(v[0])] = v[1];
        } else if (name == QLatin1String("merge")) {
            const auto v = Numbers(args, 4);
            pm.table().merge(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
        } else if (name == QLatin1String("norule")) {
            const auto v = Numbers(args, 3);
            pm.table().hideRuleAbove(int(v[0]), int(v[1]), int(v[2]));
        } else if (name == QLatin1String("background")) {
            const auto v = Numbers(args, 5);
            // The fifth number is a colour code, turned into a colour by pm.ColorOf.
            pm.table().setBackground(int(v[0]), int(v[1]), int(v[2]), int(v[3]),
                                     pm.ColorOf(int(v[4])));
        } else if (name == QLatin1String("overlay")) {
            const auto v = Numbers(args, 2, &rest);
            pm.AddCellOverlay(int(v[0]), int(v[1]), rest);
        } else if (name == QLatin1String("endtable")) {
            pm.FinishTable(int(Numbers(args, 1)[0]));
        } else {
            return drawing(name, args);
        }
        return true;
    }

    // Handles the drawing directives. It returns false for a name no branch knows, and RunMarkup
    // reports that as an unknown directive.
    bool drawing(const QString &name, const QString &args)
    {
        QString rest;
        if (name == QLatin1String("origin")) {
            const auto v = Numbers(args, 3);
            draw.SetDrawOrigin(v[0], v[1], int(v[2]));
        } else if (name == QLatin1String("pen")) {
            const auto v = Numbers(args, 3);
            draw.SetPen(v[0], int(v[1]), int(v[2]));
        } else if (name == QLatin1String("fill")) {
            const auto v = Numbers(args, 4);
            draw.SetFill(int(v[0]), v[1] != 0, int(v[2]), int(v[3]));
        } else if (name == QLatin1String("plot")) {
            const auto v = Numbers(args, 3);
            draw.PlotTo(v[0], v[1], int(v[2]));
        } else if (name == QLatin1String("path")) { // mode colour x,y …
            const auto v = Numbers(args, 2, &rest);
            std::vector<double> xs, ys;
            Points(rest, xs, ys);
            // The point count passed is the number of points read, so it always matches xs and ys.
            draw.DrawPath(xs, ys, int(xs.size()), int(v[0]), int(v[1]));
        } else if (name == QLatin1String("box")) {
            const auto v = Numbers(args, 5);
            draw.DrawBox(v[0], v[1], v[2], v[3], int(v[4]));
        } else if (name == QLatin1String("circle")) {
            const auto v = Numbers(args, 3);
            draw.DrawCircle(v[0], v[1], v[2]);
        } else if (name == QLatin1String("arc")) {
            const auto v = Numbers(args, 6);
            draw.DrawArc(v[0], v[1], v[2], v[3], v[4], v[5] != 0);
        } else if (name == QLatin1String("label")) { // x y code size box colour bold text
            const auto v = Numbers(args, 7, &rest);
            // This check is stricter than CheckArgument: only codes of magnitude below 90 pass,
            // such as 45 (tens 4, units 5). A code of 90 or -95 throws, with the number rather
            // than the typed word in the message.
            if (std::fabs(v[2]) >= 90) // tens 0–8: a point of the box; units: the angle
                throw OutOfRange{QString::number(v[2])};
            draw.DrawLabel(v[0], v[1], rest, int(v[2]), v[3], v[4] != 0, int(v[5]), v[6] != 0);
        } else if (name == QLatin1String("arrowhead")) {
            const auto v = Numbers(args, 6);
            draw.DrawArrowHead(v[0], v[1], v[2], v[3], v[4], int(v[5]));
        } else if (name == QLatin1String("arrow")) {
            const auto v = Numbers(args, 8);
            draw.DrawArrow(v[0], v[1], v[2], v[3], int(v[4]), v[5] != 0, v[6], int(v[7]));
        } else if (name == QLatin1String("symbol")) { // x y angle colour x,y,pen …
            const auto v = Numbers(args, 4, &rest);
            std::vector<double> xs, ys;
            std::vector<int> pens;
            // Each point carries its own pen as the third part of its group.
            Points(rest, xs, ys, &pens);
            draw.DrawSymbol(v[0], v[1], xs, ys, pens, v[2], int(v[3]));
        } else if (name == QLatin1String("moveto")) {
            const auto v = Numbers(args, 2);
            draw.MoveToMm(v[0], v[1]);
        } else {
            return false;
        }
        return true;
    }
};

} // namespace

int RunMarkup(const CommandSpec &, const Arguments &args)
{
    // The input is the first operand, and the PDF goes to the path given with --pdf. The other
    // options only change the page setup.
    const QString in = args.operands[0], out = args.value("--pdf");
    ReportPageSetup setup;
    setup.decorations[0].position = 5;
    setup.decorations[1].position = 3;
    setup.decorations[1].size = 8;
    if (args.has("--title"))
        setup.caseTitle = args.value("--title");
    if (args.has("--format"))
        setup.pageNumberFormat = args.value("--format");
    if (args.has("--start"))
        setup.startPageNumber = int(kx::Val(args.value("--start")));
    if (args.has("--mono"))
        setup.colorPrinting = false;
    QFile file(in);
    // A path that is not a regular file, such as a directory, is refused before opening, with the
    // usage exit status.
    if (!IsRegularFile(in) || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        PrintError(clitext::CannotOpenFile(in));
        return ExitUsage;
    }
    CliSink sink;
    PrinterModule pm(sink);
    PrintSurface surface;
    // When the report cannot begin, the command ends with ExitRefused and no PDF is written.
    if (pm.BeginReport(surface, setup) != ReportStart::Ready)
        return ExitRefused;
    DrawingLayer draw(pm);
    Composer composer{pm, draw};
    QTextStream stream(&file);
    // Every line is counted, comments and blank lines too, so the line numbers in messages match
    // the file.
    int lineNo = 0;
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        ++lineNo;
        if (line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'@')) {
            // The directive's name runs from after "@" to the first blank. "@box 1 2 3 4 0" gives
            // "box" with args "1 2 3 4 0"; "@endtable", which has no blank, gives "endtable" with
            // empty args.
            const qsizetype sp = line.indexOf(u' ');
            const QString name = line.mid(1, sp < 0 ? -1 : sp - 1);
            // Errors are printed per line and reading goes on. The PDF is still written, and the
            // exit status stays ExitOk.
            try {
                if (!composer.directive(name, sp < 0 ? QString() : line.mid(sp + 1)))
                    PrintError(clitext::UnknownDirective(in, lineNo, name));
            } catch (const OutOfRange &e) {
                PrintError(clitext::DirectiveOutOfRange(in, lineNo, name, e.value));
            }
            continue;
        }
        // Any other line, a blank one included, is printed as mark-up text.
        pm.PrintMarkup(line, 0, 111);
    }
    pm.EndReport();
    QString error;
    // A failed write prints the error from WritePdf and ends with ExitUsage.
    if (!WritePdf(surface.document(), out, setup.caseTitle, &error)) {
        PrintError(error);
        return ExitUsage;
    }
    return ExitOk;
}

} // namespace ruziv::cli
