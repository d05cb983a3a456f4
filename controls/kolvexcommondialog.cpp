// The file-dialog control: ShowOpen and ShowSave over the general library's file dialogs.
#include "kolvexcommondialog.h"

#include "general/ui/commondialog.h"

#include <QWidget>

namespace kx {

KolvexCommonDialog::KolvexCommonDialog(QWidget *host) : QObject(host), m_host(host) {}

QWidget *KolvexCommonDialog::ownerWindow() const
{
    return m_host ? m_host->window() : nullptr;
}

void KolvexCommonDialog::ShowOpen()
{
    FileName = OpenFilename(ownerWindow(), InitDir, FileName, Filter, flags, DialogTitle);
}

void KolvexCommonDialog::ShowSave()
{
    FileName =
        SaveFilename(ownerWindow(), InitDir, FileName, Filter, DefaultExt, flags, DialogTitle);
}

} // namespace kx
