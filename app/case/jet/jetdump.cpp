// Jet 4 tables through libmdb.
#include "jetdump.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <cstring>
#include <mdbtools.h>

namespace ruziv::jet {

namespace {

// Each column gets a bound buffer of BindSize + 1 zeroed bytes. The extra byte keeps the text
// terminated, and a table of 20 columns takes about 20 MB.
constexpr size_t BindSize = 1 << 20; // bytes of the longest memo text taken

// Types not listed, plain text included, are reported as "Text".
const char *TypeName(int colType)
{
    switch (colType) {
    case MDB_BOOL:
        return "Boolean";
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return "Integer";
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
    case MDB_MONEY:
        return "Double";
    case MDB_DATETIME:
        return "Date";
    case MDB_MEMO:
        return "Memo";
    default:
        return "Text";
    }
}

// The stored little-endian value of a fixed column at its place in the page buffer.
template <typename T> T Raw(const MdbHandle *mdb, const MdbColumn *col)
{
    T v{};
    // A negative offset, or one that would run past pg_buf, yields zero instead of reading outside
    // the buffer.
    if (col->cur_value_start >= 0 && size_t(col->cur_value_start) + sizeof(T) <= sizeof mdb->pg_buf)
        std::memcpy(&v, mdb->pg_buf + col->cur_value_start, sizeof(T));
    return v;
}

QJsonValue FieldValue(const MdbHandle *mdb, const MdbColumn *col, const char *text)
{
    // Booleans are decided from the bound text before the length test, so a boolean is never null.
    // With numeric boolean format, "1" gives -1 and "0" or empty gives 0.
    if (col->col_type == MDB_BOOL)
        return std::strcmp(text, "0") != 0 && text[0] != '\0' ? -1 : 0;
    // A zero-length value of any other type becomes JSON null.
    if (col->cur_value_len == 0)
        return QJsonValue::Null;
    switch (col->col_type) {
    case MDB_BYTE:
        return int(Raw<quint8>(mdb, col));
    case MDB_INT:
        return int(Raw<qint16>(mdb, col));
    case MDB_LONGINT:
        return double(Raw<qint32>(mdb, col));
    case MDB_FLOAT:
        return double(Raw<float>(mdb, col));
    case MDB_DOUBLE:
    case MDB_DATETIME:
        return Raw<double>(mdb, col);
    // Memo, text and unlisted types use the bound text, and empty text also becomes null.
    default: {
        const QString s = QString::fromUtf8(text);
        return s.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(s);
    }
    }
}

// Every page the table's usage map names is a data page of this table. libmdb passes over any
// other page without a word, so a zeroed, swapped or missing page would silently drop rows.
bool UsagePagesWhole(MdbHandle *mdb, MdbCatalogEntry *entry, MdbTableDef *table)
{
    if (!table->usage_map)
        return false;
    // The walk starts from page 0, and each call gives the next page named in the map. A result of
    // 0 or less ends it.
    for (gint32 pg = mdb_map_find_next(mdb, table->usage_map, unsigned(table->map_sz), 0); pg > 0;
         pg = mdb_map_find_next(mdb, table->usage_map, unsigned(table->map_sz), guint32(pg))) {
        if (mdb_read_pg(mdb, gulong(pg)) != mdb->fmt->pg_size)
            return false;
        quint32 owner = 0;
        // Bytes 4–7 of a data page hold the definition page of the table that owns it, which must
        // equal the catalog entry's table_pg.
        std::memcpy(&owner, mdb->pg_buf + 4, sizeof owner);
        if (mdb->pg_buf[0] != MDB_PAGE_DATA || owner != entry->table_pg)
            return false;
    }
    return true;
}

bool DumpTable(MdbHandle *mdb, MdbCatalogEntry *entry, QJsonArray &columns, QJsonArray &rows)
{
    MdbTableDef *table = mdb_read_table(entry);
    if (!table)
        return false;
    mdb_read_columns(table); // reads on from the definition page: before any other page is read
    // This check reads other pages into pg_buf, so it comes after the columns are read and before
    // the rewind that restarts the row scan.
    if (!UsagePagesWhole(mdb, entry, table)) {
        mdb_free_tabledef(table);
        return false;
    }
    mdb_rewind_table(table);
    const unsigned n = table->num_cols;
    std::vector<std::vector<char>> buffers(n, std::vector<char>(BindSize + 1, 0));
    std::vector<int> lengths(n, 0);
    for (unsigned i = 0; i < n; ++i) {
        const auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
        columns.append(
            QJsonObject{{QStringLiteral("name"), QString::fromUtf8(col->name)},
                        {QStringLiteral("type"), QLatin1String(TypeName(col->col_type))}});
        // libmdb numbers bound columns from 1.
        mdb_bind_column(table, int(i + 1), buffers[i].data(), &lengths[i]);
    }
    while (mdb_fetch_row(table)) {
        QJsonObject row;
        for (unsigned i = 0; i < n; ++i) {
            const auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
            // FieldValue reads raw values from pg_buf as mdb_fetch_row left it, so each row is
            // taken before the next fetch.
            row.insert(QString::fromUtf8(col->name), FieldValue(mdb, col, buffers[i].data()));
        }
        rows.append(row);
    }
    // the table's definition counts its rows: fewer read means pages were lost on the way
    const bool whole = rows.size() == qsizetype(table->num_rows);
    mdb_free_tabledef(table);
    return whole;
}

} // namespace

QJsonObject DumpJetFile(const QString &path, DumpStatus &status)
{
    // The status advances stage by stage, from NotJet to Unreadable to Ok, so each early return
    // reports how far the file got.
    status = DumpStatus::NotJet;
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = probe.read(32);
    probe.close();
    // A file shorter than 19 bytes or with another signature is NotJet rather than Unreadable.
    if (head.mid(4, 15) != "Standard Jet DB")
        return {};
    status = DumpStatus::Unreadable;
    MdbHandle *mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!mdb)
        return {};
    // With 4096-byte pages, a 10,000-byte file leaves 1808 over and is refused.
    if (mdb->fmt->pg_size <= 0 || QFileInfo(path).size() % mdb->fmt->pg_size != 0) {
        mdb_close(mdb);
        return {}; // cut off: a Jet file is whole pages
    }
    mdb_set_bind_size(mdb, BindSize);
    // Numeric booleans are what FieldValue's "0" test expects.
    mdb_set_boolean_fmt_numbers(mdb);
    QJsonObject columns;
    QJsonObject tables;
    bool ok = mdb_read_catalog(mdb, MDB_TABLE) != nullptr;
    // The loop stops at the first damaged table, and the whole result is then dropped, so no
    // partial dump is returned.
    for (unsigned i = 0; ok && i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
            continue;
        QJsonArray cols;
        QJsonArray rows;
        ok = DumpTable(mdb, entry, cols, rows);
        columns.insert(QString::fromUtf8(entry->object_name), cols);
        tables.insert(QString::fromUtf8(entry->object_name), rows);
    }
    mdb_close(mdb);
    if (!ok)
        return {};
    status = DumpStatus::Ok;
    // "columns" maps each user table to its name/type list, and "tables" maps it to its row
    // objects, keyed by the same names.
    return QJsonObject{{QStringLiteral("columns"), columns}, {QStringLiteral("tables"), tables}};
}

} // namespace ruziv::jet
