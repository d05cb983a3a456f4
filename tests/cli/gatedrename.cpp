// A stand-in for rename(), preloaded into ruziv-cli by the lock tests: a rename onto a name
// ending in $GATED_RENAME_SUFFIX waits while the file $GATED_RENAME_GATE exists (at most a
// minute), so that a test can hold a save between its checks and its rename.
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>

extern "C" __attribute__((visibility("default"))) int rename(const char *from, const char *to)
{
    static int (*real)(const char *, const char *);
    if (!real)
        real = reinterpret_cast<int (*)(const char *, const char *)>(dlsym(RTLD_NEXT, "rename"));
    const char *suffix = getenv("GATED_RENAME_SUFFIX");
    const char *gate = getenv("GATED_RENAME_GATE");
    const size_t n = strlen(to), m = suffix ? strlen(suffix) : 0;
    if (suffix && gate && n >= m && strcmp(to + n - m, suffix) == 0) {
        const struct timespec step = {0, 10 * 1000 * 1000};
        for (int k = 0; k < 6000 && access(gate, F_OK) == 0; ++k)
            nanosleep(&step, nullptr);
    }
    return real(from, to);
}
