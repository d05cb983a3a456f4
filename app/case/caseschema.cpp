// The case-file schema.
#include "caseschema.h"

#include "casedata.h"

namespace ruziv {

namespace {

using T = ColumnType;

// The braces fill ColumnDef in member order (name, type, size, default), while the parameters put
// the default before the size, so Col("Titl", T::Text, {}, 50) is a 50-character text column with
// no default.
ColumnDef Col(const char *name, ColumnType type, QVariant def = {}, int size = 0)
{
    return {QString::fromUtf8(name), type, size, std::move(def)};
}

QList<ColumnDef> OrificeColumns()
{
    // The first orifice keeps unsuffixed names and an Integer kind column, and none of its columns
    // has a default.
    QList<ColumnDef> cols{Col("HOrf", T::Double), Col("KjOrf", T::Integer), Col("Borf", T::Double),
                          Col("Dorf", T::Double), Col("ccc", T::Double),    Col("kkk", T::Double)};
    // Orifices 2 to 5 get the digit as suffix (HOrf2 … kkk5), a Double kind column defaulting to
    // the Absent code, and coefficients 0.6 and 1.8; with the first six this makes 30 columns.
    for (int n = 2; n <= 5; ++n) {
        const QString s = QString::number(n);
        cols << ColumnDef{QStringLiteral("HOrf") + s, T::Double, 0, 0.0}
             << ColumnDef{QStringLiteral("KjOrf") + s, T::Double, 0,
                          double(CodeValue(OrificeKind::Absent))}
             << ColumnDef{QStringLiteral("Borf") + s, T::Double, 0, 0.0}
             << ColumnDef{QStringLiteral("Dorf") + s, T::Double, 0, 0.0}
             << ColumnDef{QStringLiteral("ccc") + s, T::Double, 0, 0.6}
             << ColumnDef{QStringLiteral("kkk") + s, T::Double, 0, 1.8};
    }
    return cols;
}

QList<TableDef> BuildSchema()
{
    // The tables are appended in the order that CaseSchema reports as file order.
    QList<TableDef> s;
    s << TableDef{tables::Control,
                  true,
                  {Col("LastInputData", T::Text, {}, 50), Col("Version", T::Integer),
                   Col("Writer", T::Memo), Col("Author", T::Memo), Col("WriteDate", T::Date),
                   Col("Note", T::Memo), Col("LstCal", T::Date)}};
    QList<ColumnDef> initial{Col("Titl", T::Text, {}, 50),
                             Col("Plac", T::Text, {}, 50),
                             Col("Rivr", T::Text, {}, 50),
                             Col("FcType", T::Integer, CodeValue(FacilityType::GeneralPond)),
                             Col("Area", T::Double),
                             Col("FOut", T::Double)};
    // These cell columns are numbered from 1 (Areas1 … Areas4, then FOuts1 … FOuts4); the 50 fills
    // the size member, which DeclaredType ignores for cells.
    for (int k = 1; k <= 4; ++k)
        initial << ColumnDef{QStringLiteral("Areas%1").arg(k), T::Cell, 50, {}};
    for (int k = 1; k <= 4; ++k)
        initial << ColumnDef{QStringLiteral("FOuts%1").arg(k), T::Cell, 50, {}};
    initial << Col("QHry", T::Double) << Col("Kkrt", T::Integer) << Col("QTim", T::Integer)
            << Col("Qpch", T::Double) << Col("Etim", T::Integer) << Col("EtmChk", T::Boolean)
            << Col("Kkou", T::Integer) << Col("KesA", T::Double) << Col("KesB", T::Double)
            << Col("KesN", T::Double) << Col("KesN1", T::Double) << Col("Hake", T::Integer)
            << Col("InFlowKD", T::Integer, CodeValue(AdditionalInflow::Absent))
            << Col("InFlowQ", T::Double);
    s << TableDef{tables::Initial, true, initial};
    // Upstream, inflow and rain are list tables, one row per entry, so their column defaults never
    // reach a first row.
    s << TableDef{tables::Upstream, false, {Col("SkdFil", T::Memo), Col("RTm", T::Double)}};
    s << TableDef{tables::Inflow, false, {Col("Qin", T::Double)}};
    s << TableDef{tables::Rain, false, {Col("Ame", T::Double)}};
    QList<ColumnDef> pond{
        Col("HGrd", T::Double),        Col("GL", T::Double),        Col("PipeD", T::Double),
        Col("PipeL", T::Double),       Col("PipeH", T::Double),     Col("PipeI", T::Double),
        Col("OutPFg", T::Boolean, -1), Col("OutPD", T::Double),     Col("OutPH", T::Double),
        Col("OutPC", T::Double, 0.6),  Col("OutPK", T::Double, 1.8)};
    // The 30 orifice columns sit between the outlet columns and YosuFg, which fixes their place in
    // the table.
    pond << OrificeColumns();
    pond << Col("YosuFg", T::Boolean) << Col("YosuHL", T::Double) << Col("YosuB", T::Double)
         << Col("YosuC", T::Double) << Col("PmpFg", T::Boolean) << Col("QPmp", T::Double)
         << Col("PmpHs", T::Double) << Col("PmpHe", T::Double) << Col("PmpQs", T::Double, 100.0)
         << Col("PmpQe", T::Double, 0.0) << Col("TaisaRyo", T::Double, 0.0)
         << Col("TaisaiSpc", T::Double, 0.0) << Col("TaisaiCal", T::Double, 0.0);
    s << TableDef{tables::Pond, true, pond};
    // The shape table is a list of cell pairs; a row's height and area stay as typed, text or
    // number.
    s << TableDef{
        tables::Shape, false, {Col("Hskd", T::Cell, {}, 50), Col("Askd", T::Cell, {}, 50)}};
    s << TableDef{tables::Graph,
                  true,
                  {Col("Xmax", T::Integer), Col("XPch", T::Double),  Col("Qplt", T::Boolean),
                   Col("QMax", T::Double),  Col("Qpch", T::Double),  Col("QLng", T::Double),
                   Col("RMax", T::Double),  Col("RPch", T::Double),  Col("RLng", T::Double),
                   Col("Vplt", T::Boolean), Col("VMax", T::Double),  Col("VPch", T::Double),
                   Col("VLng", T::Double),  Col("Hplt", T::Boolean), Col("Hmax", T::Double),
                   Col("HPch", T::Double),  Col("HLng", T::Double),  Col("Oplt", T::Boolean),
                   Col("XOPT", T::Integer), Col("YOPT", T::Integer), Col("FedF", T::Boolean)}};
    // Only some option columns carry defaults here; DefaultOptionsRow adds the page set-up and
    // Qtype on top.
    s << TableDef{tables::Options,
                  true,
                  {Col("HKijun", T::Integer, CodeValue(HeightReference::Unspecified)),
                   Col("HkMoj", T::Text, QString(), 4),
                   Col("OneArea", T::Boolean, 0),
                   Col("AjustT", T::Boolean, 0),
                   Col("TcKeta", T::Integer, 0),
                   Col("InpBunsu", T::Boolean, 0),
                   Col("TChojkn", T::Boolean, 0),
                   Col("Qtype", T::Integer),
                   Col("Vtype", T::Integer, CodeValue(SectionVolumeFormula::TruncatedPyramid)),
                   Col("Saibun", T::Boolean, 0),
                   Col("NPShgn", T::Boolean, 0),
                   Col("Nkoukyd", T::Boolean, 0),
                   Col("NQiLst", T::Boolean, 0),
                   Col("NQoLst", T::Boolean, 0),
                   Col("ExpTxt", T::Boolean, 0),
                   Col("Color", T::Boolean),
                   Col("Border", T::Integer),
                   Col("PRTopMgn", T::Integer),
                   Col("PRBtmMgn", T::Integer),
                   Col("PRLftMgn", T::Integer),
                   Col("PRRgtMgn", T::Integer),
                   Col("PNLocate", T::Integer),
                   Col("PNFontName", T::Text, {}, 50),
                   Col("PNFontSize", T::Integer),
                   Col("PNBold", T::Boolean),
                   Col("PNItalic", T::Boolean),
                   Col("PNFormat", T::Text, {}, 50),
                   Col("PNStartNumb", T::Integer),
                   Col("HFLocate", T::Integer),
                   Col("HFFontName", T::Text, {}, 50),
                   Col("HFFontSize", T::Integer),
                   Col("HFBold", T::Boolean),
                   Col("HFItalic", T::Boolean),
                   Col("UserHdrFtr", T::Text, {}, 255),
                   Col("USLocate", T::Integer),
                   Col("USFontName", T::Text, {}, 50),
                   Col("USFontSize", T::Integer),
                   Col("USBold", T::Boolean),
                   Col("USItalic", T::Boolean)}};
    return s;
}

} // namespace

const QList<TableDef> &CaseSchema()
{
    // Built once on the first call; the list lives for the whole program, so the pointers
    // FindTableDef and FindColumnDef hand out into it never dangle.
    static const QList<TableDef> schema = BuildSchema();
    return schema;
}

const TableDef &ResultTableDef()
{
    // It is kept apart from CaseSchema so that the nine schema tables exclude it, while
    // FindTableDef still finds it.
    static const TableDef results{
        tables::Results, false, {Col("tim", T::Double), Col("QO", T::Double)}};
    return results;
}

const TableDef *FindTableDef(const QString &name)
{
    // Schema tables are searched before the result table; letter case matters only for Latin
    // letters, so the Japanese names must match exactly.
    for (const TableDef &t : CaseSchema())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    if (ResultTableDef().name.compare(name, Qt::CaseInsensitive) == 0)
        return &ResultTableDef();
    return nullptr;
}

const ColumnDef *FindColumnDef(const TableDef *def, const QString &column)
{
    // A null def is accepted so that FindColumnDef(FindTableDef(name), column) can be chained when
    // the table is unknown.
    if (!def)
        return nullptr;
    for (const ColumnDef &c : def->columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QString DeclaredType(ColumnType type, int size)
{
    switch (type) {
    // SMALLINT matches the 16-bit range that the table reader enforces for Integer columns.
    case T::Integer:
        return QStringLiteral("SMALLINT");
    case T::Double:
        return QStringLiteral("DOUBLE");
    case T::Boolean:
        return QStringLiteral("BOOLEAN");
    case T::Text:
        // A size of 0 or less gives VARCHAR(255); the 50-character title gives VARCHAR(50).
        return QStringLiteral("VARCHAR(%1)").arg(size > 0 ? size : 255);
    case T::Memo:
        return QStringLiteral("LONGTEXT");
    case T::Date:
        return QStringLiteral("DATETIME");
    case T::Cell:
        return QStringLiteral("CELL BLOB"); // no affinity: a cell keeps text or number as given
    }
    // Reached only for a value outside the enum, which is stored as a number.
    return QStringLiteral("DOUBLE");
}

ColumnType TypeOfDeclared(const QString &declared)
{
    // The text is trimmed and upper-cased first, so " varchar(50)" matches the same tests as
    // "VARCHAR(50)".
    const QString d = declared.trimmed().toUpper();
    // CELL is tested first and an empty declaration counts as a cell, as the header states; "CELL
    // BLOB" therefore never reaches the later tests.
    if (d.startsWith(QLatin1String("CELL")) || d.isEmpty())
        return T::Cell;
    // Any INT inside counts, so SMALLINT, INTEGER and BIGINT all read as Integer; this test comes
    // before the text tests.
    if (d.contains(QLatin1String("INT")))
        return T::Integer;
    if (d.startsWith(QLatin1String("BOOL")))
        return T::Boolean;
    // The DATE prefix covers both DATE and DATETIME.
    if (d.startsWith(QLatin1String("DATE")))
        return T::Date;
    // Only the exact words LONGTEXT and MEMO are memo; TEXT and other text types fall through to
    // Text below.
    if (d == QLatin1String("LONGTEXT") || d == QLatin1String("MEMO"))
        return T::Memo;
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("TEXT")) ||
        d.contains(QLatin1String("CLOB")))
        return T::Text;
    // Everything else, such as DOUBLE, REAL or NUMERIC, is read as Double.
    return T::Double;
}

bool SameKind(ColumnType a, ColumnType b)
{
    // The kinds are numbered 0 for numbers, 1 for texts and 2 for cells: Integer against Double
    // gives the same kind, Text against Cell does not.
    const auto kind = [](ColumnType t) {
        switch (t) {
        case T::Text:
        case T::Memo:
            return 1;
        case T::Cell:
            return 2;
        default:
            return 0;
        }
    };
    return kind(a) == kind(b);
}

QVariantMap DefaultOptionsRow()
{
    QVariantMap row;
    // Only the options table's valid defaults are copied; a column without a default, such as
    // Qtype, is absent until the inserts below.
    for (const TableDef &t : CaseSchema()) {
        if (t.name != tables::Options)
            continue;
        for (const ColumnDef &c : t.columns)
            if (c.def.isValid())
                row.insert(c.name, c.def);
    }
    // The page set-up of a new report: colour, a box round the page, the usual margins, the page
    // number at the foot, the case title at the top right, no user text.
    row.insert(QStringLiteral("Qtype"), CodeValue(FlowAveraging::CentralDifference));
    // An insert replaces any schema default under the same key; -1 for Color is true in the -1/0
    // boolean form.
    row.insert(QStringLiteral("Color"), -1);
    row.insert(QStringLiteral("Border"), 3);
    row.insert(QStringLiteral("PRTopMgn"), 24);
    row.insert(QStringLiteral("PRBtmMgn"), 10);
    row.insert(QStringLiteral("PRLftMgn"), 21);
    row.insert(QStringLiteral("PRRgtMgn"), 10);
    row.insert(QStringLiteral("PNLocate"), 5);
    // All three font names use this same literal text.
    row.insert(QStringLiteral("PNFontName"), QStringLiteral("ＭＳ Ｐゴシック"));
    row.insert(QStringLiteral("PNFontSize"), 10);
    row.insert(QStringLiteral("PNBold"), 0);
    row.insert(QStringLiteral("PNItalic"), 0);
    row.insert(QStringLiteral("PNFormat"), QStringLiteral("- # -"));
    row.insert(QStringLiteral("PNStartNumb"), 1);
    row.insert(QStringLiteral("HFLocate"), 3);
    row.insert(QStringLiteral("HFFontName"), QStringLiteral("ＭＳ Ｐゴシック"));
    row.insert(QStringLiteral("HFFontSize"), 11);
    row.insert(QStringLiteral("HFBold"), 0);
    row.insert(QStringLiteral("HFItalic"), 0);
    // An empty QString is still a valid value, so the row holds UserHdrFtr as empty text rather
    // than leaving it out.
    row.insert(QStringLiteral("UserHdrFtr"), QString());
    row.insert(QStringLiteral("USLocate"), 0);
    row.insert(QStringLiteral("USFontName"), QStringLiteral("ＭＳ Ｐゴシック"));
    row.insert(QStringLiteral("USFontSize"), 8);
    row.insert(QStringLiteral("USBold"), 0);
    row.insert(QStringLiteral("USItalic"), 0);
    return row;
}

} // namespace ruziv
