// Checked writes beside the target: the new content under a temporary name in the target's folder,
// one rename, a symbolic link's file replaced and the link kept, every failure leaving the old file
// as it was and no temporary behind; devices and pipes written directly, read-only files, block
// devices and sockets refused; the regular-file test, whole-file reading, file identities.
#include "app/case/safefile.h"
#include "tests/filebytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <thread>

using namespace ruziv;

namespace {

using ruziv::test::Put;

QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

mode_t ModeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class SafeFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString at(const QString &name) const { return dir.filePath(name); }
    QString link(const QString &target, const QString &name) const
    {
        EXPECT_TRUE(QFile::link(target, at(name)));
        return at(name);
    }
};

} // namespace

TEST_F(SafeFile, ContentIsWrittenBesideTheTargetAndRenamedOverItOnce)
{
    const QString target = at(QStringLiteral("case.skd"));
    Put(target, "old content");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    const FileIdentity before = IdentityOf(target);
    QString seen;
    const WriteStatus status =
        ReplaceFileWithBytes(target, "new content", [&](const QString &temporary) {
            seen = temporary;
            // checked while the old file is still in place, complete and beside it
            EXPECT_EQ(QFileInfo(temporary).absolutePath(), QFileInfo(target).absolutePath());
            EXPECT_TRUE(QFileInfo(temporary).fileName().startsWith(QLatin1String("&cs")));
            EXPECT_TRUE(temporary.endsWith(QLatin1String(".skd")));
            EXPECT_EQ(Bytes(temporary), "new content");
            EXPECT_EQ(Bytes(target), "old content");
            return true;
        });
    ASSERT_EQ(status, 0);
    EXPECT_FALSE(seen.isEmpty());
    EXPECT_EQ(Bytes(target), "new content");
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("case.skd")}); // temporary renamed
    EXPECT_EQ(ModeOf(target), 0640u);                                        // permissions kept
    const FileIdentity after = IdentityOf(target);
    EXPECT_NE(after.inode, before.inode); // a new file put in place, not the old one rewritten
    EXPECT_EQ(after.size, 11);

    // a file that did not exist is made the same way
    const QString fresh = at(QStringLiteral("report"));
    ASSERT_EQ(ReplaceFileWith(fresh, [](int fd) { return WriteAll(fd, "abc", 3); }), 0);
    EXPECT_EQ(Bytes(fresh), "abc");
    EXPECT_EQ(Entries(dir.path()),
              (QStringList{QStringLiteral("case.skd"), QStringLiteral("report")}));
}

TEST_F(SafeFile, TemporaryNamesAreShortFreshAndInTheTargetsFolder)
{
    QDir(dir.path()).mkpath(QStringLiteral("sub"));
    const QString real = at(QStringLiteral("sub/data.verylongextension"));
    const QString viaLink = link(real, QStringLiteral("alias.skd"));
    const struct {
        QString path, suffix;
    } rows[] = {
        {at(QStringLiteral("case.skd")), QStringLiteral(".skd")},
        {at(QStringLiteral("noextension")), QStringLiteral(".tmp")},
        {real, QStringLiteral(".tmp")},    // an extension above 8 characters is not kept
        {viaLink, QStringLiteral(".tmp")}, // beside the link's file, not beside the link
    };
    for (const auto &row : rows) {
        const QString name = TemporaryNameBeside(row.path);
        SCOPED_TRACE(qPrintable(row.path + QLatin1String(" → ") + name));
        EXPECT_EQ(QFileInfo(name).absolutePath(),
                  QFileInfo(WriteTargetOf(row.path)).absolutePath());
        EXPECT_TRUE(name.endsWith(row.suffix));
        EXPECT_LT(QFileInfo(name).fileName().size(), 40);
        EXPECT_FALSE(QFileInfo::exists(name)); // named, not made
        EXPECT_NE(name, TemporaryNameBeside(row.path));
    }
}

TEST_F(SafeFile, ASymbolicLinksFileIsReplacedAndTheLinkKept)
{
    QDir(dir.path()).mkpath(QStringLiteral("real"));
    const QString file = at(QStringLiteral("real/case.skd"));
    Put(file, "old");
    // a relative link, and a link to that link
    ASSERT_EQ(
        ::symlink("real/case.skd", QFile::encodeName(at(QStringLiteral("first.skd"))).constData()),
        0);
    const QString chain = link(at(QStringLiteral("first.skd")), QStringLiteral("second.skd"));
    EXPECT_EQ(WriteTargetOf(chain), QFileInfo(file).absoluteFilePath());

    ASSERT_EQ(ReplaceFileWithBytes(chain, "through the links"), 0);
    EXPECT_EQ(Bytes(file), "through the links");
    EXPECT_TRUE(QFileInfo(chain).isSymLink());
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("first.skd"))).isSymLink());
    EXPECT_EQ(Entries(at(QStringLiteral("real"))), QStringList{QStringLiteral("case.skd")});
    EXPECT_EQ(Entries(dir.path()), (QStringList{QStringLiteral("first.skd"), QStringLiteral("real"),
                                                QStringLiteral("second.skd")}));
}

// Every way a write can fail leaves the old file as it was and no temporary behind.
TEST_F(SafeFile, AFailedWriteLeavesTheOldFileUntouched)
{
    const QString target = at(QStringLiteral("case.skd"));
    const QString folderTarget = at(QStringLiteral("folder.skd"));
    QDir(dir.path()).mkpath(QStringLiteral("folder.skd/inside"));
    const struct {
        const char *name;
        QString target;
        FileFiller fill;
        FileVerifier verify;
        bool stale;
        WriteStatus expected;
    } rows[] = {
        {"a write that fails", target, [](int) { return ENOSPC; }, {}, false, ENOSPC},
        {"content that reads back wrong",
         target,
         {},
         [](const QString &) { return false; },
         false,
         WriteNotVerified},
        {"a target changed since reading", target, {}, {}, true, ESTALE},
        {"a folder in the target's place", folderTarget, {}, {}, false, EISDIR},
        {"a folder that does not exist",
         at(QStringLiteral("missing/case.skd")),
         {},
         {},
         false,
         ENOENT},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Put(target, "the user's case");
        const FileIdentity read = IdentityOf(target);
        const FileIdentity otherwise = {true, read.device, read.inode + 1, read.size,
                                        read.modifiedNs};
        const QStringList before = Entries(dir.path());
        const FileFiller fill = row.fill ? row.fill : [](int fd) { return WriteAll(fd, "new", 3); };
        EXPECT_EQ(ReplaceFileWith(row.target, fill, row.verify, row.stale ? &otherwise : nullptr),
                  row.expected)
            << strerror(row.expected);
        EXPECT_EQ(Bytes(target), "the user's case");
        EXPECT_EQ(IdentityOf(target), read);
        EXPECT_EQ(Entries(dir.path()), before);
        EXPECT_EQ(Entries(folderTarget), QStringList{QStringLiteral("inside")});
    }
    // the identity it was read with lets the write through
    const FileIdentity read = IdentityOf(target);
    EXPECT_EQ(ReplaceFileWithBytes(target, "saved", {}, &read), 0);
    EXPECT_EQ(Bytes(target), "saved");
}

TEST_F(SafeFile, AFileWrittenByAnotherLibraryIsMovedIntoPlace)
{
    const QString target = at(QStringLiteral("book.xlsx"));
    Put(target, "old book");
    const QString temporary = TemporaryNameBeside(target);
    Put(temporary, "new book");
    ASSERT_EQ(MoveIntoPlace(temporary, target), 0);
    EXPECT_EQ(Bytes(target), "new book");
    EXPECT_FALSE(QFileInfo::exists(temporary));
    // a temporary file that is gone: the target stays
    EXPECT_EQ(MoveIntoPlace(temporary, target), ENOENT);
    EXPECT_EQ(Bytes(target), "new book");
    // a target that cannot be replaced: the temporary file is removed
    QDir(dir.path()).mkpath(QStringLiteral("folder/inside"));
    const QString second = TemporaryNameBeside(at(QStringLiteral("folder")));
    Put(second, "x");
    EXPECT_EQ(MoveIntoPlace(second, at(QStringLiteral("folder"))), EISDIR);
    EXPECT_FALSE(QFileInfo::exists(second));
}

// A target that is not a regular file: a named pipe and a character device are written directly
// and stay what they are; a read-only file (for the superuser too), a block device, a socket, a
// folder and a missing folder are refused before anything is made.
TEST_F(SafeFile, DevicesAndPipesAreWrittenDirectlyProtectedFilesNever)
{
    const QString fifo = at(QStringLiteral("pipe.csv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const bool byLibrary : {false, true}) {
        SCOPED_TRACE(byLibrary ? "moved into place" : "filled");
        QByteArray read;
        std::thread reader([&] { read = Bytes(fifo); });
        WriteStatus status = 0;
        if (byLibrary) {
            const QString temporary = TemporaryNameBeside(fifo);
            EXPECT_NE(QFileInfo(temporary).absolutePath(), dir.path()); // never beside a pipe
            Put(temporary, "from a library");
            status = MoveIntoPlace(temporary, fifo);
            EXPECT_FALSE(QFileInfo::exists(temporary));
        } else {
            status = ReplaceFileWithBytes(fifo, "through the pipe", [](const QString &) {
                ADD_FAILURE() << "a stream is not read back";
                return false;
            });
        }
        reader.join();
        EXPECT_EQ(status, 0);
        EXPECT_EQ(read, byLibrary ? "from a library" : "through the pipe");
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
    }

    const QString readOnly = at(QStringLiteral("kept.csv"));
    Put(readOnly, "protected");
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    QDir().mkpath(at(QStringLiteral("folder.csv")));
    const QString dangling = link(at(QStringLiteral("missing/x.csv")), QStringLiteral("d.csv"));
    const QString socketPath = at(QStringLiteral("s.csv"));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(socketPath).constData(),
                 sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    struct Row {
        const char *name;
        QString target;
        WriteStatus expected;
    };
    std::vector<Row> rows = {
        {"a read-only file", readOnly, WriteReadOnlyTarget},
        {"a link to a read-only file", link(readOnly, QStringLiteral("l.csv")),
         WriteReadOnlyTarget},
        {"a folder", at(QStringLiteral("folder.csv")), EISDIR},
        {"a missing folder", at(QStringLiteral("missing/x.csv")), ENOENT},
        {"a dangling link into a missing folder", dangling, ENOENT},
        {"a file as a folder", readOnly + QStringLiteral("/x.csv"), ENOTDIR},
        {"a socket", socketPath, WriteNotAFile},
    };
    // our own nodes (root only): the null device (1, 3) and a block device that is no disk of ours
    const QString device = at(QStringLiteral("null")), disk = at(QStringLiteral("loop"));
    const bool nodes =
        ::geteuid() == 0 &&
        ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0 &&
        ::mknod(QFile::encodeName(disk).constData(), S_IFBLK | 0600, makedev(7, 200)) == 0;
    if (nodes)
        rows.push_back({"a block device", disk, WriteNotAFile});
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const QStringList before = Entries(dir.path());
        EXPECT_EQ(CheckWriteTarget(r.target), r.expected);
        EXPECT_EQ(ReplaceFileWithBytes(r.target, "new"), r.expected);
        EXPECT_EQ(Entries(dir.path()), before);
    }
    EXPECT_EQ(Bytes(readOnly), "protected");
    ::close(sock);
    if (!nodes) {
        std::printf("[  SKIPPED ] device nodes of our own need root\n");
        return;
    }
    TargetKind kind = TargetKind::File;
    EXPECT_EQ(CheckWriteTarget(device, &kind), 0);
    EXPECT_EQ(kind, TargetKind::Stream);
    EXPECT_EQ(ReplaceFileWithBytes(device, "thrown away"), 0);
    const QString temporary = TemporaryNameBeside(device);
    Put(temporary, "thrown away too");
    EXPECT_EQ(MoveIntoPlace(temporary, device), 0);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(device).constData(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device was replaced";
}

// What the regular-file test and whole-file reading say of each kind of path.
TEST_F(SafeFile, OnlyRegularFilesAreReadWhole)
{
    const QString file = at(QStringLiteral("case.skd"));
    QByteArray content(200000, '\0'); // larger than one read, with every byte value
    for (int i = 0; i < content.size(); ++i)
        content[i] = char(i * 7);
    Put(file, content);
    Put(at(QStringLiteral("empty")), {});
    const QString fifo = at(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString toFile = link(file, QStringLiteral("link.skd"));
    const QString dangling = link(at(QStringLiteral("gone")), QStringLiteral("dangling"));
    const struct {
        QString path;
        bool regular;
        std::optional<QByteArray> content;
    } rows[] = {
        {file, true, content},
        {at(QStringLiteral("empty")), true, QByteArray()},
        {toFile, true, content}, // after the link
        {dir.path(), false, std::nullopt},
        {fifo, false, std::nullopt}, // refused without waiting for a writer
        {QStringLiteral("/dev/zero"), false, std::nullopt},
        {dangling, false, std::nullopt},
        {at(QStringLiteral("missing")), false, std::nullopt},
        {QString(), false, std::nullopt},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(qPrintable(row.path));
        EXPECT_EQ(IsRegularFile(row.path), row.regular);
        const std::optional<QByteArray> read = ReadWholeFile(row.path);
        ASSERT_EQ(read.has_value(), row.content.has_value());
        if (read) {
            EXPECT_TRUE(*read == *row.content) << read->size() << " bytes";
        }
    }
    // a file whose size says 0 is read to its end
    const std::optional<QByteArray> status = ReadWholeFile(QStringLiteral("/proc/self/status"));
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->contains("Pid:"));
}

TEST_F(SafeFile, IdentitiesTellAChangedFile)
{
    const QString file = at(QStringLiteral("case.skd"));
    EXPECT_EQ(IdentityOf(file), FileIdentity{}); // none yet
    EXPECT_FALSE(IdentityOf(file).exists);
    Put(file, "first");
    const FileIdentity first = IdentityOf(file);
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(first.size, 5);
    EXPECT_EQ(IdentityOf(file), first);                                   // unchanged
    EXPECT_EQ(IdentityOf(link(file, QStringLiteral("link.skd"))), first); // after the link

    // the same size written again in place: the modification time tells
    struct timespec times[2] = {{0, UTIME_OMIT}, {1000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    const FileIdentity dated = IdentityOf(file);
    Put(file, "other");
    EXPECT_NE(IdentityOf(file), dated);
    EXPECT_EQ(IdentityOf(file).inode, first.inode);
    // replaced by another file of the same content: the inode tells
    const FileIdentity rewritten = IdentityOf(file);
    ASSERT_EQ(ReplaceFileWithBytes(file, "other"), 0);
    EXPECT_NE(IdentityOf(file).inode, rewritten.inode);
    EXPECT_NE(IdentityOf(file), rewritten);
}

// Disks that refuse the write: a full one, and one mounted read-only. Each is a small tmpfs of
// the test's own (needs root and mount; skipped otherwise).
class SmallDisk : public SafeFile {
protected:
    QString disk;
    bool mounted = false;
    void SetUp() override
    {
        disk = at(QStringLiteral("disk"));
        QDir().mkpath(disk);
        if (::geteuid() != 0 ||
            ::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=128k") != 0)
            GTEST_SKIP() << "a small file system cannot be made here (needs root and mount)";
        mounted = true;
    }
    void TearDown() override
    {
        if (mounted)
            ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH);
    }
};

TEST_F(SmallDisk, AFullOrReadOnlyDiskLeavesTheOldFileUntouched)
{
    const QString target = disk + QStringLiteral("/case.skd");
    const QByteArray old(8192, 'o');
    Put(target, old);
    const QByteArray big(256 * 1024, 'n'); // more than the whole disk
    EXPECT_EQ(ReplaceFileWithBytes(target, big), ENOSPC);
    EXPECT_EQ(Bytes(target), old);
    EXPECT_EQ(Entries(disk), QStringList{QStringLiteral("case.skd")});

    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                      "size=128k"),
              0);
    EXPECT_EQ(ReplaceFileWithBytes(target, "new"), EROFS);
    EXPECT_EQ(Bytes(target), old);
    EXPECT_EQ(Entries(disk), QStringList{QStringLiteral("case.skd")});
}
