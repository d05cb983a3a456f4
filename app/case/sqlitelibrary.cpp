// Loading SQLCipher on first use.
#include "sqlitelibrary.h"

#include <QtGlobal>

#include <dlfcn.h>

namespace ruziv::db {

namespace {

template <typename Function> bool Resolve(void *module, const char *name, Function &entry)
{
    // dlsym's address is cast to the exact pointer type of the member it fills. When a name is
    // missing, the reason is logged from dlerror.
    entry = reinterpret_cast<Function>(dlsym(module, name));
    if (!entry)
        qCritical("SQLCipher: %s", dlerror());
    return entry != nullptr;
}

const SqliteLibrary *Load()
{
    // By its soname, searched for as the dynamic linker would search for a needed library.
    void *module = dlopen(RUZIV_SQLCIPHER_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        qCritical("SQLCipher: %s", dlerror());
        return nullptr;
    }
    static SqliteLibrary lib{};
    // The && chain stops at the first missing entry point, leaving the later members null. In that
    // case nullptr is returned, so a partly filled table is never handed out.
    const bool all =
        Resolve(module, "sqlite3_open_v2", lib.open_v2) &&
        Resolve(module, "sqlite3_close_v2", lib.close_v2) &&
        Resolve(module, "sqlite3_key", lib.key) && Resolve(module, "sqlite3_rekey", lib.rekey) &&
        Resolve(module, "sqlite3_busy_timeout", lib.busy_timeout) &&
        Resolve(module, "sqlite3_exec", lib.exec) &&
        Resolve(module, "sqlite3_errmsg", lib.errmsg) &&
        Resolve(module, "sqlite3_prepare_v2", lib.prepare_v2) &&
        Resolve(module, "sqlite3_step", lib.step) && Resolve(module, "sqlite3_reset", lib.reset) &&
        Resolve(module, "sqlite3_clear_bindings", lib.clear_bindings) &&
        Resolve(module, "sqlite3_finalize", lib.finalize) &&
        Resolve(module, "sqlite3_bind_null", lib.bind_null) &&
        Resolve(module, "sqlite3_bind_int64", lib.bind_int64) &&
        Resolve(module, "sqlite3_bind_double", lib.bind_double) &&
        Resolve(module, "sqlite3_bind_text", lib.bind_text) &&
        Resolve(module, "sqlite3_bind_blob", lib.bind_blob) &&
        Resolve(module, "sqlite3_column_count", lib.column_count) &&
        Resolve(module, "sqlite3_column_name", lib.column_name) &&
        Resolve(module, "sqlite3_column_type", lib.column_type) &&
        Resolve(module, "sqlite3_column_int64", lib.column_int64) &&
        Resolve(module, "sqlite3_column_double", lib.column_double) &&
        Resolve(module, "sqlite3_column_text", lib.column_text) &&
        Resolve(module, "sqlite3_column_blob", lib.column_blob) &&
        Resolve(module, "sqlite3_column_bytes", lib.column_bytes);
    return all ? &lib : nullptr;
}

} // namespace

const SqliteLibrary *Sqlite()
{
    // A function-local static is initialised exactly once, even with concurrent callers. Load
    // therefore runs once, and a failure is kept: later calls return nullptr without trying again.
    static const SqliteLibrary *const lib = Load();
    return lib;
}

} // namespace ruziv::db
