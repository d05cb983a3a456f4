// How an export reaches its file: written beside the target under a temporary "&cs" name and
// renamed over it only when complete, so the target never holds a half-written file; a failure
// is described by its run-time error number and text.
#pragma once

#include "app/case/safefile.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace ruziv {

class MessageSink;

struct ExportFailure {
    int number = 0; // 0 = no failure
    QString text;
    explicit operator bool() const { return number != 0; }
};

// The failure that an operating-system error code stands for (device I/O 57, disk full 61,
// permission 70, path/file access 75, path not found 76).
ExportFailure FailureFromErrno(int error);

// Refuses a target that is a folder, a read-only file, a block device or socket, or whose folder
// does not exist, before anything is written ("-", a character device or a named pipe is written
// directly).
ExportFailure CheckTarget(const QString &path);

// Syncs the finished temporary file (from TemporaryNameBeside) and moves it over path in one
// rename (keeping the permissions of a file it replaces); on failure the temporary file is removed
// and path is left as it was.
ExportFailure ReplaceTarget(const QString &temp, const QString &path);

// Writes bytes to path by way of a temporary file beside it.
ExportFailure WriteFileSafely(const QString &path, const QByteArray &bytes);

// Writes a text export made whole in memory: the target is checked before the bytes are made, a
// failure goes to the sink with the export's error message. True when the file is in place.
bool WriteMadeExport(const QString &path, const std::function<QByteArray()> &make,
                     MessageSink &sink);

// The errno that best names why a library failed to write beside path: its own errno when it
// kept one, a full disk when the target's file system has no room left, otherwise EIO.
int CauseOfLibraryFailure(int libraryErrno, const QString &path);

// While it lives, what a library prints to standard error is dropped (its internal lines, with
// source files and temporary paths, are no message for the user); the program says what failed
// in its own words.
class LibraryOutputSilenced {
public:
    LibraryOutputSilenced();
    ~LibraryOutputSilenced();
    LibraryOutputSilenced(const LibraryOutputSilenced &) = delete;
    LibraryOutputSilenced &operator=(const LibraryOutputSilenced &) = delete;

private:
    int saved_ = -1;
};

} // namespace ruziv
