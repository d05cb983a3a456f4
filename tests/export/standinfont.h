// A stand-in for the program's user-character fonts: a small TrueType font named "Kolvex Mincho"
// (or "Kolvex Gothic") with one glyph at U+E021 whose outline is an IPA font's "川" (three upright
// strokes: ink that neither "©" nor the stand-in "〓" has), flattened to straight segments.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QPainterPath>
#include <QPolygonF>
#include <QRawFont>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace ruziv::test {

inline constexpr char16_t StandInCharacter = 0xE021;

namespace standin {

inline void U16(QByteArray &b, int v)
{
    b += char((v >> 8) & 0xFF);
    b += char(v & 0xFF);
}
inline void U32(QByteArray &b, quint32 v)
{
    U16(b, int(v >> 16));
    U16(b, int(v & 0xFFFF));
}

inline quint32 Checksum(QByteArray t)
{
    while (t.size() % 4)
        t += '\0';
    quint32 sum = 0;
    for (qsizetype k = 0; k < t.size(); k += 4)
        sum += qFromBigEndian<quint32>(t.constData() + k);
    return sum;
}

// The contours of "川" in font units (1000 to the em, y upward), from the first IPA font found.
inline std::vector<QPolygonF> Contours()
{
    for (const char *file : {"/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf",
                             "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                             "/usr/share/fonts/truetype/fonts-japanese-mincho.ttf"}) {
        if (!QFile::exists(QString::fromLatin1(file)))
            continue;
        const QRawFont ipa(QString::fromLatin1(file), 1000);
        const QList<quint32> glyphs = ipa.glyphIndexesForString(QStringLiteral("川"));
        if (!ipa.isValid() || glyphs.size() != 1)
            continue;
        std::vector<QPolygonF> contours;
        for (QPolygonF polygon : ipa.pathForGlyph(glyphs.front()).toSubpathPolygons()) {
            for (QPointF &p : polygon)
                p = QPointF(std::round(p.x()), std::round(-p.y()));
            if (polygon.size() > 1 && polygon.front() == polygon.back())
                polygon.removeLast();
            if (polygon.size() >= 3)
                contours.push_back(polygon);
        }
        if (!contours.empty())
            return contours;
    }
    return {};
}

} // namespace standin

// The font file of a family ("Kolvex Mincho" or "Kolvex Gothic"); empty when no IPA font is
// installed to take the outline from.
inline QByteArray StandInUserFont(const QString &family = QStringLiteral("Kolvex Mincho"))
{
    using namespace standin;
    const std::vector<QPolygonF> contours = Contours();
    if (contours.empty())
        return {};
    // --- glyph 1: the outline, every point on the curve
    QRectF box;
    int points = 0;
    for (const QPolygonF &c : contours) {
        box = box.united(c.boundingRect());
        points += int(c.size());
    }
    QByteArray glyph;
    U16(glyph, int(contours.size()));
    U16(glyph, int(box.left()));
    U16(glyph, int(box.top()));
    U16(glyph, int(box.right()));
    U16(glyph, int(box.bottom()));
    int end = -1;
    for (const QPolygonF &c : contours)
        U16(glyph, end += int(c.size()));
    U16(glyph, 0); // no instructions
    for (int k = 0; k < points; ++k)
        glyph += char(0x01); // on the curve, both coordinates as 16-bit deltas
    QByteArray xs, ys;
    QPointF last(0, 0);
    for (const QPolygonF &c : contours)
        for (QPointF p : c) {
            U16(xs, int(p.x() - last.x()));
            U16(ys, int(p.y() - last.y()));
            last = p;
        }
    glyph += xs + ys;
    while (glyph.size() % 4)
        glyph += '\0';

    std::map<std::string, QByteArray> tables;
    QByteArray &loca = tables["loca"];
    U32(loca, 0);
    U32(loca, 0);
    U32(loca, quint32(glyph.size()));
    tables["glyf"] = glyph;

    QByteArray &head = tables["head"];
    U32(head, 0x00010000);
    U32(head, 0x00010000);
    U32(head, 0); // checksum adjustment, filled in below
    U32(head, 0x5F0F3CF5);
    U16(head, 0x000B);
    U16(head, 1000); // units per em
    for (int k = 0; k < 8; ++k)
        U16(head, 0); // created, modified
    U16(head, int(box.left()));
    U16(head, int(box.top()));
    U16(head, int(box.right()));
    U16(head, int(box.bottom()));
    U16(head, 0); // style
    U16(head, 8); // smallest readable size
    U16(head, 2);
    U16(head, 1); // long offsets in loca
    U16(head, 0);

    QByteArray &hhea = tables["hhea"];
    U32(hhea, 0x00010000);
    U16(hhea, 880);
    U16(hhea, -120);
    U16(hhea, 0);
    U16(hhea, 1000);
    U16(hhea, int(box.left()));
    U16(hhea, int(1000 - box.right()));
    U16(hhea, int(box.right()));
    U16(hhea, 1);
    U16(hhea, 0);
    U16(hhea, 0);
    for (int k = 0; k < 5; ++k)
        U16(hhea, 0);
    U16(hhea, 2); // advances of both glyphs

    QByteArray &hmtx = tables["hmtx"];
    U16(hmtx, 500);
    U16(hmtx, 0);
    U16(hmtx, 1000);
    U16(hmtx, int(box.left()));

    QByteArray &maxp = tables["maxp"];
    U32(maxp, 0x00010000);
    U16(maxp, 2);
    U16(maxp, points);
    U16(maxp, int(contours.size()));
    for (int k = 0; k < 2; ++k)
        U16(maxp, 0);
    U16(maxp, 2);
    for (int k = 0; k < 8; ++k)
        U16(maxp, 0);

    QByteArray &cmap = tables["cmap"]; // Windows Unicode, format 4: U+E021 → glyph 1
    U16(cmap, 0);
    U16(cmap, 1);
    U16(cmap, 3);
    U16(cmap, 1);
    U32(cmap, 12);
    U16(cmap, 4);
    U16(cmap, 32); // length
    U16(cmap, 0);
    U16(cmap, 4); // two segments
    U16(cmap, 4);
    U16(cmap, 1);
    U16(cmap, 0);
    U16(cmap, StandInCharacter);
    U16(cmap, 0xFFFF);
    U16(cmap, 0);
    U16(cmap, StandInCharacter);
    U16(cmap, 0xFFFF);
    U16(cmap, 1 - StandInCharacter);
    U16(cmap, 1);
    U16(cmap, 0);
    U16(cmap, 0);

    QByteArray &os2 = tables["OS/2"];
    U16(os2, 4);
    U16(os2, 1000);
    U16(os2, 400);
    U16(os2, 5);
    U16(os2, 0);
    for (int v : {650, 600, 0, 75, 650, 600, 0, 350, 50, 300, 0})
        U16(os2, v); // sub- and superscript, strike-out, family class
    for (int k = 0; k < 10; ++k)
        os2 += '\0'; // PANOSE
    for (quint32 v : {0u, 0x10000000u, 0u, 0u})
        U32(os2, v); // Unicode ranges: the private use area
    os2 += "RUZV";
    U16(os2, 0x40);
    U16(os2, StandInCharacter);
    U16(os2, StandInCharacter);
    for (int v : {880, -120, 0, 880, 120})
        U16(os2, v);
    U32(os2, 1u << 17); // Japanese
    U32(os2, 0);
    for (int v : {500, 700, 0, 32, 1})
        U16(os2, v);

    QByteArray &post = tables["post"];
    U32(post, 0x00030000);
    for (int k = 0; k < 7; ++k)
        U32(post, 0);

    QByteArray &name = tables["name"];
    const std::vector<std::pair<int, QString>> names{{1, family},
                                                     {2, QStringLiteral("Regular")},
                                                     {3, family + QStringLiteral(" stand-in")},
                                                     {4, family},
                                                     {6, QString(family).remove(u' ')}};
    QByteArray strings;
    U16(name, 0);
    U16(name, int(names.size()));
    U16(name, 6 + 12 * int(names.size()));
    for (const auto &[id, text] : names) {
        QByteArray utf16;
        for (QChar ch : text)
            U16(utf16, ch.unicode());
        for (int v : {3, 1, 0x409, id, int(utf16.size()), int(strings.size())})
            U16(name, v);
        strings += utf16;
    }
    name += strings;

    // --- the table directory, the tables at four-byte boundaries, the checksum adjustment
    const int count = int(tables.size());
    QByteArray font;
    U32(font, 0x00010000);
    U16(font, count);
    int power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    U16(font, 16 * power);
    U16(font, log2);
    U16(font, 16 * count - 16 * power);
    quint32 offset = quint32(12 + 16 * count);
    QByteArray data;
    qsizetype headAt = 0;
    for (const auto &[tag, table] : tables) {
        font += QByteArray::fromStdString(tag);
        U32(font, Checksum(table));
        U32(font, offset + quint32(data.size()));
        U32(font, quint32(table.size()));
        if (tag == "head")
            headAt = offset + data.size();
        data += table;
        while (data.size() % 4)
            data += '\0';
    }
    font += data;
    const quint32 adjustment = 0xB1B0AFBA - Checksum(font);
    qToBigEndian(adjustment, font.data() + headAt + 8);
    return font;
}

} // namespace ruziv::test
