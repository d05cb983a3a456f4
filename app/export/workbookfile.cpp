/*
 * Opens and closes libxlsxwriter workbooks at a temporary path and turns a library failure into an
 * ExportFailure built from the errno it leaves; closing also removes the temporary file when the
 * write fails.
 */
#include "workbookfile.h"

#include "exporttexts.h"

#include "app/case/cleanend.h"

#include <QFile>

#include <cerrno>

namespace ruziv {

lxw_workbook *NewWorkbook(const QString &temp, ExportFailure &failure)
{
    const QByteArray name = QFile::encodeName(temp);
    errno = 0;
    lxw_workbook *wb = workbook_new(name.constData());
    if (!wb) {
        KeepOnInterrupt(temp);
        failure = FailureFromErrno(CauseOfLibraryFailure(errno, temp));
    }
    return wb;
}

ExportFailure CloseWorkbook(lxw_workbook *wb, const QString &temp)
{
    errno = 0;
    const lxw_error error = workbook_close(wb);
    // errno is copied at once because the remove and the calls after it may overwrite it.
    const int savedErrno = errno;
    if (error == LXW_NO_ERROR)
        return {};
    const int cause = CauseOfLibraryFailure(savedErrno, temp);
    QFile::remove(temp);
    KeepOnInterrupt(temp);
    if (error == LXW_ERROR_MEMORY_MALLOC_FAILED || cause == ENOMEM)
        return {7, exporttext::OutOfMemory()};
    return FailureFromErrno(cause);
}

} // namespace ruziv
