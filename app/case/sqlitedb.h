// A thin RAII wrapper over the encrypted SQLite (SQLCipher) C API in which case files live:
// one open database, prepared statements with bound values, identifiers always quoted.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace ruziv::db {

enum class OpenMode {
    ReadWrite,      // exclusive: no other process reads or writes the file meanwhile
    ReadOnlyShared, // shared read-only: others may read too
    Create,         // creates a new file (read-write, exclusive)
    HeaderOnly,     // read-only, only the first page read and checked: is it a database at all
};

enum class OpenStatus {
    Ok,
    NotADatabase, // not a database of this format, or another key
    CannotOpen,   // missing, unreadable, locked, …
};

// The quoted form of an identifier ("name" with inner quotes doubled), safe in any statement.
QString QuoteIdentifier(const QString &name);

class Statement;

class Database {
public:
    Database() = default;
    ~Database();
    Database(Database &&other) noexcept;
    Database &operator=(Database &&other) noexcept;
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens (or creates) the file with the key; the first read proves that key and format fit,
    // and an existing file is read whole once (every page authenticated, the structure checked):
    // a damaged file is NotADatabase before anything of it is used.
    OpenStatus open(const QString &path, const QString &key, OpenMode mode);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // Runs statements without results; false (with lastError) on failure.
    bool exec(const QString &sql);
    Statement prepare(const QString &sql);
    QString lastError() const;

    bool begin() { return exec(QStringLiteral("BEGIN")); }
    bool commit() { return exec(QStringLiteral("COMMIT")); }
    void rollback() { exec(QStringLiteral("ROLLBACK")); }

    // Sets a new key on an open database (re-encrypts it).
    bool rekey(const QString &key);

    sqlite3 *handle() const { return m_db; }

private:
    bool WholeFileReadable();
    sqlite3 *m_db = nullptr;
};

// One prepared statement. Values: null, integers, doubles and texts; a bool binds as -1/0.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3 *db, const QString &sql);
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    // Binds the values to parameters 1, 2, … in order.
    bool bind(int index, const QVariant &value);
    // Steps once: true while a row is available.
    bool next();
    // Steps to the end (for statements without rows); true on success.
    bool run();
    bool reset();
    bool failed() const { return m_failed; }

    int columnCount() const;
    QString columnName(int i) const;
    // NULL → invalid QVariant; INTEGER → qlonglong; REAL → double; TEXT → QString; BLOB →
    // QByteArray.
    QVariant value(int i) const;

private:
    sqlite3_stmt *m_stmt = nullptr;
    bool m_failed = false;
};

} // namespace ruziv::db
