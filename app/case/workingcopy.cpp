// Working copies and safe replacement of the user's file.
#include "workingcopy.h"

#include "app/case/jetfile.h"
#include "general/system.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ruziv {

namespace {

constexpr qint64 CopyChunk = 1 << 20; // bytes

bool CopyInto(QFile &from, QIODevice &to)
{
    QByteArray buf;
    while (!(buf = from.read(CopyChunk)).isEmpty())
        if (to.write(buf) != buf.size())
            return false;
    return from.error() == QFileDevice::NoError;
}

} // namespace

QString MakeWorkingCopy(const QString &path, db::OpenStatus *status)
{
    if (status)
        *status = db::OpenStatus::CannotOpen;
    if (IsJetFile(path)) {
        // A file of the earlier version becomes a case file of ours; the original stays untouched.
        const QString copy = kx::GetTempFileName(QLatin1String(WorkingCopyPrefix));
        const db::OpenStatus s =
            copy.isEmpty() ? db::OpenStatus::CannotOpen : ConvertJetToCaseFile(path, copy);
        if (status)
            *status = s;
        return s == db::OpenStatus::Ok ? copy : QString();
    }
    QFile from(path);
    if (!from.open(QIODevice::ReadOnly))
        return {};
    const QString copy = kx::GetTempFileName(QLatin1String(WorkingCopyPrefix));
    if (copy.isEmpty())
        return {};
    QFile to(copy);
    if (!to.open(QIODevice::WriteOnly | QIODevice::NewOnly) || !CopyInto(from, to) || !to.flush()) {
        to.close();
        QFile::remove(copy);
        return {};
    }
    if (status)
        *status = db::OpenStatus::Ok;
    return copy;
}

bool ReplaceFileSafely(const QString &source, const QString &target)
{
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly))
        return false;
    // QSaveFile writes beside the target, syncs and renames on commit; on failure the temporary
    // file is removed and the target is untouched.
    QSaveFile to(target);
    if (!to.open(QIODevice::WriteOnly))
        return false;
    if (!CopyInto(from, to)) {
        to.cancelWriting();
        to.commit();
        return false;
    }
    return to.commit();
}

int RemoveOldWorkingCopies(int days)
{
    QDir temp(kx::GetTempPath());
    const QDateTime limit = QDateTime::currentDateTime().addDays(-days);
    int removed = 0;
    const QStringList names =
        temp.entryList({QLatin1String(WorkingCopyPrefix) + QLatin1Char('*')}, QDir::Files);
    for (const QString &name : names) {
        const QFileInfo info(temp.filePath(name));
        if (info.lastModified() < limit && QFile::remove(info.filePath()))
            ++removed;
    }
    return removed;
}

QString WithCaseExtension(const QString &path)
{
    return path.endsWith(QLatin1String(".skd"), Qt::CaseInsensitive)
               ? path
               : path + QStringLiteral(".skd");
}

} // namespace ruziv
