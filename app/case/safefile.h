// Writing a file so that nothing is lost: the new content goes to a short temporary name beside
// the target, every write, the sync and the close are checked, an optional check reads it back,
// and one rename puts it in place. On any failure the temporary file is removed and the target is
// as it was. The identity of a file (device, inode, size, modification time) tells whether it was
// changed by someone else between reading and writing it.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace ruziv {

// What a file was when it was read; a file that did not exist has exists = false.
struct FileIdentity {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileIdentity &) const = default;
};
FileIdentity IdentityOf(const QString &path);

// True for a path that names a regular file (after symbolic links): never a folder, a named pipe
// or a device, whose opening could block or read forever.
bool IsRegularFile(const QString &path);

// The whole content of a regular file (after symbolic links), read with plain system calls;
// nothing when it is not a regular file or cannot be read in full.
std::optional<QByteArray> ReadWholeFile(const QString &path);

// The file a write to path updates: path itself, or for a symbolic link (a chain of them) the
// file it points to, so that saving through a link changes the linked file and keeps the link.
QString WriteTargetOf(const QString &path);

// A fresh unused name "&cs…" (owned by this process, see OwnedTemporaryName) in the folder of the
// file path writes to (ext of path, "tmp" when it has none; short, so that it never pushes a long
// path over the file-name limit). The file is not created; it is registered for removal when the
// process is interrupted. Leftovers of ended processes in that folder are removed on the way. For a
// stream target (standard output, a device, a named pipe) the name is in the temporary folder.
QString TemporaryNameBeside(const QString &path);

// The outcome of a write: 0, the errno of the step that failed (ESTALE for a target that was
// changed meanwhile, EISDIR for a folder, ENOENT for a missing folder), or one of the negative
// outcomes below.
using WriteStatus = int;
inline constexpr WriteStatus WriteNotVerified = -1;    // the content did not read back as written
inline constexpr WriteStatus WriteReadOnlyTarget = -2; // a read-only file: never replaced
inline constexpr WriteStatus WriteNotAFile = -3;       // a block device, socket …: never written

// The name that stands for standard output wherever a command writes a file. It, /dev/stdout,
// /dev/stderr and /dev/fd/N are written through the open descriptor they name.
inline constexpr const char *StandardOutputName = "-";

// What a write to a path reaches (after symbolic links).
enum class TargetKind {
    File,   // a regular file or none yet: written beside it and renamed over it
    Stream, // standard output, a character device (/dev/null) or a named pipe: written directly,
            // never replaced
};
// The kind of the target, or the status that refuses it before anything is written: a folder
// (EISDIR), a missing folder (ENOENT, ENOTDIR), a read-only file (WriteReadOnlyTarget, also for
// the superuser: a file without any write permission is protected), a block device, socket or
// anything else (WriteNotAFile).
WriteStatus CheckWriteTarget(const QString &path, TargetKind *kind = nullptr);

// Fills a file descriptor; returns 0 or an errno.
using FileFiller = std::function<int(int fd)>;
// Checks the finished temporary file before it replaces anything; false refuses it.
using FileVerifier = std::function<bool(const QString &temporary)>;

// Writes bytes in full to an open descriptor; 0 or the errno.
int WriteAll(int fd, const char *data, qint64 size);

// Writes a temporary file beside target through fill, syncs it, verifies it, and renames it over
// target (keeping the permissions of a file it replaces; a symbolic link's file is the one
// replaced). With `expected`, a target whose identity differs from it is not replaced (ESTALE).
// A stream target (standard output, a device, a named pipe) is filled directly, without a
// temporary file, verification or identity; a target that CheckWriteTarget refuses is not touched.
WriteStatus ReplaceFileWith(const QString &target, const FileFiller &fill,
                            const FileVerifier &verify = {},
                            const FileIdentity *expected = nullptr);
WriteStatus ReplaceFileWithBytes(const QString &target, const QByteArray &bytes,
                                 const FileVerifier &verify = {},
                                 const FileIdentity *expected = nullptr);
// Syncs a finished temporary file written by another library and renames it over target (a stream
// target gets a copy of its bytes instead); the temporary file is removed in any case but success
// by rename.
WriteStatus MoveIntoPlace(const QString &temporary, const QString &target);

} // namespace ruziv
