// Writing a page of the report model as SVG: runs of text grouped by style, lines of one pen
// joined into one path, fills with their hatch patterns, all in twips of the page.
#include "pagesvg.h"

#include "app/report/fonts.h"
#include "app/report/painter.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <map>
#include <variant>

namespace ruziv {

namespace {

using namespace report;

// The thinnest line of the page ("width 0"): a quarter point, as a printer's hairline prints.
constexpr double HairlineTwips = 5.0;

// Numbers in twips to a tenth, without trailing zeros.
void Num(QByteArray &out, double v)
{
    const long long tenths = std::llround(v * 10.0);
    if (tenths < 0)
        out += '-';
    const unsigned long long a = static_cast<unsigned long long>(std::llabs(tenths));
    out += QByteArray::number(a / 10);
    if (a % 10) {
        out += '.';
        out += char('0' + a % 10);
    }
}

// An attribute with a length: ` name="v"`.
void Attr(QByteArray &out, const char *name, double v)
{
    out += ' ';
    out += name;
    out += "=\"";
    Num(out, v);
    out += '"';
}

// A point of path data: "x y".
void Point(QByteArray &out, QPointF p)
{
    Num(out, p.x());
    out += ' ';
    Num(out, p.y());
}

QByteArray Colour(const QColor &c)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.red(), c.green(), c.blue());
    return QByteArray(buffer, 7);
}

// Text as XML character data: markup characters escaped, characters XML does not allow dropped.
void Escaped(QByteArray &out, const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == u'&')
            clean += QLatin1String("&amp;");
        else if (u == u'<')
            clean += QLatin1String("&lt;");
        else if (u == u'>')
            clean += QLatin1String("&gt;");
        else if ((u < 0x20 && u != u'\t') || u == 0xFFFE || u == 0xFFFF)
            continue;
        else
            clean += ch;
    }
    out += clean.toUtf8();
}

// The families a reader is asked for, in order: the one the page was measured with, the name the
// report gives (what a word processor on the original platform has), and a generic family. (The
// user-defined characters are outlines, never text: no reader needs the program's own fonts.)
QByteArray FontFamilies(const TextStyle &style)
{
    const QString resolved = ResolveFontFamily(style.family);
    const bool serif = resolved.contains(QLatin1String("Mincho"), Qt::CaseInsensitive) ||
                       resolved.contains(QLatin1String("Serif"), Qt::CaseInsensitive) ||
                       resolved.contains(QLatin1String("Roman"), Qt::CaseInsensitive) ||
                       resolved == QLatin1String("C059");
    QStringList names{resolved};
    if (style.family.compare(resolved, Qt::CaseInsensitive) != 0)
        names << style.family;
    QByteArray out;
    for (const QString &n : names) {
        out += '\'';
        Escaped(out, QString(n).remove(u'\''));
        out += "',";
    }
    out += serif ? "serif" : "sans-serif";
    return out;
}

// The stroke of a pen as presentation attributes.
QByteArray Stroke(const PenSpec &pen)
{
    if (pen.style == PenStyle::Invisible)
        return " stroke=\"none\"";
    QByteArray out = " stroke=\"" + Colour(pen.color) + "\" stroke-width=\"";
    Num(out, pen.width > 0 ? pen.width : HairlineTwips);
    out += '"';
    const std::vector<double> dashes = DashPatternTwips(pen);
    if (!dashes.empty()) {
        out += " stroke-dasharray=\"";
        for (size_t k = 0; k < dashes.size(); ++k) {
            if (k)
                out += ' ';
            Num(out, dashes[k]);
        }
        out += '"';
    }
    return out;
}

bool SamePen(const PenSpec &a, const PenSpec &b)
{
    return a.width == b.width && a.style == b.style && a.color == b.color;
}

class SvgPage {
public:
    explicit SvgPage(const Page &p) : page(p) { body.reserve(64 * 1024); }

    QByteArray document()
    {
        for (const PageOp &op : page.ops)
            std::visit([this](const auto &o) { add(o); }, op);
        closeGroup();
        closeLines();
        QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                         "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" "
                         "xml:space=\"preserve\" width=\"";
        Num(out, page.size.width() / 1440.0 * 25.4);
        out += "mm\" height=\"";
        Num(out, page.size.height() / 1440.0 * 25.4);
        out += "mm\" viewBox=\"0 0 ";
        Num(out, page.size.width());
        out += ' ';
        Num(out, page.size.height());
        out += "\">\n";
        if (!defs.isEmpty())
            out += "<defs>" + defs + "</defs>\n";
        out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
        return out + body + "</svg>\n";
    }

private:
    // --- text: runs of one style share a group
    void add(const TextOp &op)
    {
        closeLines();
        if (!group || !(group->font == op.font) || group->color != op.color) {
            closeGroup();
            group = TextGroup{op.font, op.color};
            body += "<g font-family=\"" + FontFamilies(op.font) + "\" font-size=\"";
            Num(body, std::max(1.0, std::round(op.font.size * 20.0)));
            body += "\" fill=\"" + Colour(op.color) + '"';
            if (op.font.bold)
                body += " font-weight=\"bold\"";
            if (op.font.italic)
                body += " font-style=\"italic\"";
            if (op.font.underline || op.font.strikethrough)
                body += QByteArray(" text-decoration=\"") + (op.font.underline ? "underline" : "") +
                        (op.font.underline && op.font.strikethrough ? " " : "") +
                        (op.font.strikethrough ? "line-through" : "") + '"';
            body += ">\n";
        }
        const double baseline = Ascent(op.font);
        if (std::any_of(op.text.begin(), op.text.end(),
                        [](QChar ch) { return IsPrivateUseCharacter(ch.unicode()); })) {
            addWithOutlines(op, baseline);
            return;
        }
        // leading blanks become a shift of the run (a reader may collapse white space)
        qsizetype blanks = 0;
        while (blanks < op.text.size() && op.text.at(blanks) == u' ')
            ++blanks;
        if (blanks == op.text.size())
            return;
        const double shift = blanks ? TextAdvance(op.font, op.text.left(blanks)) : 0.0;
        body += "<text";
        Attr(body, "x", op.origin.x() + (op.angle == 0 ? shift : 0.0));
        Attr(body, "y", op.origin.y() + baseline);
        if (op.angle != 0) {
            body += " transform=\"rotate(";
            Num(body, -op.angle / 10.0);
            body += ' ';
            Point(body, op.origin);
            body += ")\"";
        }
        body += '>';
        Escaped(body, op.angle == 0 ? op.text.mid(blanks) : op.text);
        body += "</text>\n";
    }

    // A run with user-defined characters: the other characters as text, each user-defined one
    // as the outline of its glyph in the user-character font (a reader needs no font of ours),
    // or as the stand-in where that font does not draw it; every piece at its advance in the run.
    void addWithOutlines(const TextOp &op, double baseline)
    {
        if (op.angle != 0) {
            body += "<g transform=\"rotate(";
            Num(body, -op.angle / 10.0);
            body += ' ';
            Point(body, op.origin);
            body += ")\">\n";
        }
        const double y = op.origin.y() + baseline;
        const auto xAt = [&](qsizetype i) {
            return op.origin.x() + (i > 0 ? TextAdvance(op.font, op.text.left(i)) : 0.0);
        };
        const auto text = [&](qsizetype from, qsizetype to) {
            while (from < to && op.text.at(from) == u' ')
                ++from;
            if (from >= to)
                return;
            body += "<text";
            Attr(body, "x", xAt(from));
            Attr(body, "y", y);
            body += '>';
            Escaped(body, op.text.mid(from, to - from));
            body += "</text>\n";
        };
        qsizetype start = 0;
        for (qsizetype i = 0; i < op.text.size(); ++i) {
            const char16_t u = op.text.at(i).unicode();
            if (!IsPrivateUseCharacter(u))
                continue;
            text(start, i);
            start = i + 1;
            const QPointF at(xAt(i), y);
            const std::optional<GlyphOutline> glyph = UserCharacterOutline(op.font, u);
            if (!glyph) {
                body += "<text";
                Attr(body, "x", at.x());
                Attr(body, "y", at.y());
                body += '>';
                Escaped(body, QString(UserCharacterStandIn()));
                body += "</text>\n";
                continue;
            }
            QByteArray d;
            for (int k = 0; k < glyph->path.elementCount(); ++k) {
                const QPainterPath::Element e = glyph->path.elementAt(k);
                if (e.type == QPainterPath::MoveToElement)
                    d += 'M';
                else if (e.type == QPainterPath::LineToElement)
                    d += 'L';
                else if (e.type == QPainterPath::CurveToElement)
                    d += 'C';
                else
                    d += ' ';
                Point(d, at + QPointF(e.x, e.y));
            }
            if (!d.isEmpty())
                body += "<path d=\"" + d + "Z\"/>\n";
        }
        text(start, op.text.size());
        if (op.angle != 0)
            body += "</g>\n";
    }

    // --- lines of one pen in one path
    void add(const LineOp &op)
    {
        closeGroup();
        if (op.pen.style == PenStyle::Invisible)
            return;
        if (!linePen || !SamePen(*linePen, op.pen)) {
            closeLines();
            linePen = op.pen;
            body += "<path fill=\"none\"" + Stroke(op.pen) + " d=\"";
        }
        body += 'M';
        Point(body, op.from);
        body += 'L';
        Point(body, op.to);
    }

    void add(const RectOp &op)
    {
        closeGroup();
        closeLines();
        const QRectF r = op.rect.normalized();
        body += "<rect";
        Attr(body, "x", r.x());
        Attr(body, "y", r.y());
        Attr(body, "width", r.width());
        Attr(body, "height", r.height());
        body += Fill(op.brush) + Stroke(op.pen) + "/>\n";
    }

    void add(const PathOp &op)
    {
        closeGroup();
        closeLines();
        if (op.points.isEmpty())
            return;
        body += "<path d=\"";
        for (qsizetype k = 0; k < op.points.size(); ++k) {
            body += k ? 'L' : 'M';
            Point(body, op.points[k]);
        }
        if (op.closed)
            body += 'Z';
        body += '"' + Paint(op.closed, op.brush, op.pen) + " stroke-linejoin=\"miter\"/>\n";
    }

    void add(const ArcOp &op)
    {
        closeGroup();
        closeLines();
        const QRectF b = op.box.normalized();
        const double rx = b.width() / 2, ry = b.height() / 2;
        const QPointF c = b.center();
        if (std::abs(op.spanDeg) >= 360.0) {
            body += "<ellipse";
            Attr(body, "cx", c.x());
            Attr(body, "cy", c.y());
            Attr(body, "rx", rx);
            Attr(body, "ry", ry);
            body += Paint(op.filled, op.brush, op.pen) + "/>\n";
            return;
        }
        // angles counter-clockwise from three o'clock, y downward on the page
        auto at = [&](double deg) {
            const double a = deg * M_PI / 180.0;
            return QPointF(c.x() + rx * std::cos(a), c.y() - ry * std::sin(a));
        };
        const QPointF from = at(op.startDeg), to = at(op.startDeg + op.spanDeg);
        body += "<path d=\"M";
        if (op.filled) { // a pie: from the centre
            Point(body, c);
            body += 'L';
        }
        Point(body, from);
        body += 'A';
        Point(body, QPointF(rx, ry));
        body += " 0 ";
        body += std::abs(op.spanDeg) > 180.0 ? '1' : '0';
        body += op.spanDeg > 0 ? " 0 " : " 1 "; // counter-clockwise on the page: sweep 0
        Point(body, to);
        if (op.filled)
            body += 'Z';
        body += '"' + Paint(op.filled, op.brush, op.pen) + "/>\n";
    }

    void add(const PictureOp &op)
    {
        closeGroup();
        closeLines();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        op.image.save(&buffer, "PNG");
        body += "<image";
        Attr(body, "x", op.rect.x());
        Attr(body, "y", op.rect.y());
        Attr(body, "width", op.rect.width());
        Attr(body, "height", op.rect.height());
        body += " preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64," +
                png.toBase64() + "\"/>\n";
    }

    // The fill (of a closed shape) and the stroke.
    QByteArray Paint(bool filled, const BrushSpec &brush, const PenSpec &pen)
    {
        return (filled ? Fill(brush) : QByteArray(" fill=\"none\"")) + Stroke(pen);
    }

    // A fill: a colour, or a hatch pattern defined once per style and colour.
    QByteArray Fill(const BrushSpec &brush)
    {
        if (brush.style == FillStyle::Transparent)
            return " fill=\"none\"";
        if (brush.style == FillStyle::Solid)
            return " fill=\"" + Colour(brush.color) + '"';
        const auto key = std::make_pair(int(brush.style), brush.color.rgb());
        auto it = hatches.find(key);
        if (it == hatches.end()) {
            const QByteArray id = "h" + QByteArray::number(hatches.size() + 1);
            // the hatch lines of the painter (HatchLines) as a tile anchored to the page's corner
            constexpr double P = HatchPitchTwips;
            QByteArray lines;
            auto line = [&](double x1, double y1, double x2, double y2) {
                lines += 'M';
                Point(lines, QPointF(x1 * P, y1 * P));
                lines += 'L';
                Point(lines, QPointF(x2 * P, y2 * P));
            };
            auto down = [&] { // y − x = k·P, with the pieces of the neighbours at the corners
                line(0, 0, 1, 1);
                line(-0.5, 0.5, 0.5, 1.5);
                line(0.5, -0.5, 1.5, 0.5);
            };
            switch (brush.style) {
            case FillStyle::DiagonalDown:
                down();
                break;
            case FillStyle::DiagonalCross: // and x + y = k·P
                down();
                line(0, 1, 1, 0);
                line(-0.5, 0.5, 0.5, -0.5);
                line(0.5, 1.5, 1.5, 0.5);
                break;
            case FillStyle::Horizontal:
                line(0, 0.5, 1, 0.5);
                break;
            default: // vertical
                line(0.5, 0, 0.5, 1);
                break;
            }
            QByteArray tile;
            Num(tile, P);
            QByteArray width;
            Num(width, HatchLineTwips);
            defs += "<pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\" width=\"" + tile +
                    "\" height=\"" + tile + "\"><path d=\"" + lines + "\" stroke=\"" +
                    Colour(brush.color) + "\" stroke-width=\"" + width +
                    "\" fill=\"none\"/></pattern>";
            it = hatches.emplace(key, id).first;
        }
        return " fill=\"url(#" + it->second + ")\"";
    }

    void closeGroup()
    {
        if (group) {
            body += "</g>\n";
            group.reset();
        }
    }
    void closeLines()
    {
        if (linePen) {
            body += "\"/>\n";
            linePen.reset();
        }
    }

    struct TextGroup {
        TextStyle font;
        QColor color;
    };

    const Page &page;
    QByteArray body, defs;
    std::optional<TextGroup> group;
    std::optional<PenSpec> linePen;
    std::map<std::pair<int, QRgb>, QByteArray> hatches;
};

} // namespace

QByteArray PageSvg(const report::Page &page)
{
    return SvgPage(page).document();
}

} // namespace ruziv
