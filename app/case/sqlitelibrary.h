// The SQLCipher library, loaded on first use rather than at start-up: a calculation from the JSON
// form of a case never opens a case file, and loading SQLCipher with its crypto library costs a
// command-line calculation more than the routing itself.
#pragma once

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

namespace ruziv::db {

// The entry points that the case file uses, resolved from the loaded library.
struct SqliteLibrary {
    decltype(&sqlite3_open_v2) open_v2;
    decltype(&sqlite3_close_v2) close_v2;
    decltype(&sqlite3_key) key;
    decltype(&sqlite3_rekey) rekey;
    decltype(&sqlite3_busy_timeout) busy_timeout;
    decltype(&sqlite3_exec) exec;
    decltype(&sqlite3_errmsg) errmsg;
    decltype(&sqlite3_prepare_v2) prepare_v2;
    decltype(&sqlite3_step) step;
    decltype(&sqlite3_reset) reset;
    decltype(&sqlite3_clear_bindings) clear_bindings;
    decltype(&sqlite3_finalize) finalize;
    decltype(&sqlite3_bind_null) bind_null;
    decltype(&sqlite3_bind_int64) bind_int64;
    decltype(&sqlite3_bind_double) bind_double;
    decltype(&sqlite3_bind_text) bind_text;
    decltype(&sqlite3_bind_blob) bind_blob;
    decltype(&sqlite3_column_count) column_count;
    decltype(&sqlite3_column_name) column_name;
    decltype(&sqlite3_column_type) column_type;
    decltype(&sqlite3_column_int64) column_int64;
    decltype(&sqlite3_column_double) column_double;
    decltype(&sqlite3_column_text) column_text;
    decltype(&sqlite3_column_blob) column_blob;
    decltype(&sqlite3_column_bytes) column_bytes;
};

// The library, loaded once for the whole process (safe from any thread); nullptr when it cannot
// be loaded or lacks an entry point, the reason written once to the log.
const SqliteLibrary *Sqlite();

} // namespace ruziv::db
