// The SQLCipher wrapper.
#include "sqlitedb.h"

#include "sqlitelibrary.h"

#include <QFile>
#include <QFileInfo>

namespace ruziv::db {

namespace {

// The loaded library; only called once a database or statement exists, so it has been loaded.
const SqliteLibrary &Lib()
{
    // Nothing is checked here: a Database reaches this only after open has seen Sqlite() return
    // non-null, and every caller tests for a null handle or statement before calling it.
    return *Sqlite();
}

} // namespace

// Wraps the name in double quotes and doubles each quote inside it, so a"b becomes "a""b". The
// result can then stand in a statement as one identifier.
QString QuoteIdentifier(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

Database::~Database()
{
    // The destructor releases the connection through close, which does nothing when none is held.
    close();
}

Database::Database(Database &&other) noexcept : m_db(other.m_db)
{
    // The source is emptied so that only one object ever closes the handle.
    other.m_db = nullptr;
}

Database &Database::operator=(Database &&other) noexcept
{
    // The self-move guard matters here: without it, close would drop the handle that is about to
    // be taken over.
    if (this != &other) {
        close();
        m_db = other.m_db;
        other.m_db = nullptr;
    }
    return *this;
}

OpenStatus Database::open(const QString &path, const QString &key, OpenMode mode)
{
    // Any earlier connection is closed first, so every failed return below leaves this object
    // closed. The checks run cheapest first: the file on disk, the library, the open, the key, a
    // one-page probe, and last the whole-file check.
    close();
    const QFileInfo info(path);
    // Create skips the file checks, because its file need not exist yet.
    if (mode != OpenMode::Create && (!info.exists() || !info.isFile()))
        return OpenStatus::CannotOpen;
    if (mode != OpenMode::Create && info.size() == 0)
        return OpenStatus::NotADatabase; // an empty file holds no database at all
    // NOMUTEX drops SQLite's lock around the connection, so one Database must not be used from two
    // threads at once.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case OpenMode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case OpenMode::ReadOnlyShared:
    case OpenMode::HeaderOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case OpenMode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    // The library is loaded only here, after the cheap file checks. If it cannot be loaded, the
    // result is CannotOpen.
    if (!Sqlite())
        return OpenStatus::CannotOpen;
    const QByteArray file = QFile::encodeName(path);
    // SQLite can hand back a handle even when opening fails, so close is called to release it.
    if (Lib().open_v2(file.constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        close();
        return OpenStatus::CannotOpen;
    }
    const QByteArray k = key.toUtf8();
    // With an empty key, no key call is made at all.
    if (!k.isEmpty() && Lib().key(m_db, k.constData(), int(k.size())) != SQLITE_OK) {
        close();
        return OpenStatus::CannotOpen;
    }
    // A statement waits up to 2000 ms on a locked file before it reports busy.
    Lib().busy_timeout(m_db, 2000);
    // The first read decrypts page 1: a foreign file or another key fails here.
    sqlite3_stmt *probe = nullptr;
    int rc = Lib().prepare_v2(m_db, "SELECT count(*) FROM sqlite_master", -1, &probe, nullptr);
    if (rc == SQLITE_OK)
        rc = Lib().step(probe);
    Lib().finalize(probe);
    if (rc != SQLITE_ROW) {
        // Extended result codes carry the primary code in their low byte. The mask turns, for
        // example, a read I/O error (266) into SQLITE_IOERR (10), which maps to CannotOpen.
        const int code = rc & 0xFF;
        close();
        return code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? OpenStatus::NotADatabase
                                                               : OpenStatus::CannotOpen;
    }
    // HeaderOnly returns here with the read-only handle still open and only page 1 read.
    if (mode == OpenMode::HeaderOnly)
        return OpenStatus::Ok;
    // A file that was just created has nothing to verify yet.
    if (mode != OpenMode::Create && !WholeFileReadable()) {
        close();
        return OpenStatus::NotADatabase;
    }
    if (mode != OpenMode::ReadOnlyShared && mode != OpenMode::HeaderOnly)
        exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
    return OpenStatus::Ok;
}

bool Database::WholeFileReadable()
{
    // The integrity check reads every page of every table and index: each page's authentication
    // is verified on the way, and the structure must hold together.
    sqlite3_stmt *check = nullptr;
    // integrity_check(1) stops at the first problem. A sound file gives exactly one row, "ok":
    // other text, no row, or a second row all count as not whole.
    int rc = Lib().prepare_v2(m_db, "PRAGMA integrity_check(1)", -1, &check, nullptr);
    bool whole = false;
    if (rc == SQLITE_OK && Lib().step(check) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(Lib().column_text(check, 0));
        whole = text && qstrcmp(text, "ok") == 0;
        rc = Lib().step(check);
        whole = whole && rc == SQLITE_DONE;
    }
    Lib().finalize(check);
    return whole;
}

void Database::close()
{
    if (m_db) {
        // close_v2 puts off the real close until every statement still open is finalized, so a
        // Statement may outlive this call.
        Lib().close_v2(m_db);
        m_db = nullptr;
    }
}

bool Database::exec(const QString &sql)
{
    if (!m_db)
        return false;
    // Result rows are discarded. On failure, the reason can be read afterwards through lastError.
    return Lib().exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

Statement Database::prepare(const QString &sql)
{
    // With no open database, the Statement comes back invalid with failed() set.
    return Statement(m_db, sql);
}

QString Database::lastError() const
{
    return m_db ? QString::fromUtf8(Lib().errmsg(m_db)) : QStringLiteral("database not open");
}

bool Database::rekey(const QString &key)
{
    if (!m_db)
        return false;
    const QByteArray k = key.toUtf8();
    return Lib().rekey(m_db, k.constData(), int(k.size())) == SQLITE_OK;
}

Statement::Statement(sqlite3 *db, const QString &sql)
{
    // prepare_v2 leaves m_stmt null on error. The finalize call only releases a statement if one
    // was set anyway.
    if (!db || Lib().prepare_v2(db, sql.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK) {
        if (m_stmt)
            Lib().finalize(m_stmt);
        m_stmt = nullptr;
        m_failed = true;
    }
}

Statement::~Statement()
{
    if (m_stmt)
        Lib().finalize(m_stmt);
}

Statement::Statement(Statement &&other) noexcept : m_stmt(other.m_stmt), m_failed(other.m_failed)
{
    // Moving takes over ownership of the statement along with the failed flag.
    other.m_stmt = nullptr;
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        if (m_stmt)
            Lib().finalize(m_stmt);
        m_stmt = other.m_stmt;
        m_failed = other.m_failed;
        other.m_stmt = nullptr;
    }
    return *this;
}

bool Statement::bind(int index, const QVariant &value)
{
    // index is 1-based. A null or invalid value binds NULL. Any type not listed below, such as a
    // QString or a date, binds as its toString text.
    if (!m_stmt)
        return false;
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = Lib().bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            rc = Lib().bind_int64(m_stmt, index, value.toBool() ? -1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::UInt:
            rc = Lib().bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = Lib().bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because b and t are destroyed at the
            // end of their case.
            rc = Lib().bind_blob(m_stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = value.toString().toUtf8();
            rc = Lib().bind_text(m_stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        m_failed = true;
    return rc == SQLITE_OK;
}

bool Statement::next()
{
    if (!m_stmt)
        return false;
    // The result is false both at the end and on an error; failed() tells the two apart.
    const int rc = Lib().step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        m_failed = true;
    return false;
}

bool Statement::run()
{
    if (!m_stmt)
        return false;
    int rc;
    // Any rows are stepped past unread, so a statement that yields rows still runs to completion.
    while ((rc = Lib().step(m_stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        m_failed = true;
    return rc == SQLITE_DONE;
}

bool Statement::reset()
{
    if (!m_stmt)
        return false;
    // Clearing also resets every parameter to NULL, so values must be bound again before the next
    // run.
    m_failed = false;
    return Lib().reset(m_stmt) == SQLITE_OK && Lib().clear_bindings(m_stmt) == SQLITE_OK;
}

int Statement::columnCount() const
{
    return m_stmt ? Lib().column_count(m_stmt) : 0;
}

QString Statement::columnName(int i) const
{
    return m_stmt ? QString::fromUtf8(Lib().column_name(m_stmt, i)) : QString();
}

QVariant Statement::value(int i) const
{
    if (!m_stmt)
        return {};
    switch (Lib().column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qlonglong>(Lib().column_int64(m_stmt, i));
    case SQLITE_FLOAT:
        return Lib().column_double(m_stmt, i);
    case SQLITE_TEXT:
        // column_text is called before column_bytes so that the length is counted in UTF-8 bytes
        // for the converted value.
        return QString::fromUtf8(reinterpret_cast<const char *>(Lib().column_text(m_stmt, i)),
                                 Lib().column_bytes(m_stmt, i));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(Lib().column_blob(m_stmt, i)),
                          Lib().column_bytes(m_stmt, i));
    default:
        return {};
    }
}

} // namespace ruziv::db
