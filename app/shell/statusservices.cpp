// The status-bar services of the main window: the prompt panel and the progress gauge that
// long operations (exports, report building) show beside their prompt.
#include "frmmain.h"

#include <QLabel>
#include <QProgressBar>

namespace ruziv::shell {

void frmMain::SetStatusText(const QString &text)
{
    if (panelPrompt->text() != text)
        panelPrompt->setText(text);
}

QString frmMain::statusText() const
{
    return panelPrompt->text();
}

void frmMain::ShowStatusProgress(const QString &text, int max)
{
    if (max >= 1) {
        SetStatusText(text);
        progressBar->setRange(0, max);
        progressBar->setValue(0);
        progressBar->show();
        setCursor(Qt::WaitCursor);
    } else {
        progressBar->setValue(progressBar->maximum());
        progressBar->hide();
        SetStatusText(QString());
        unsetCursor();
    }
}

void frmMain::StepStatusProgress()
{
    if (progressBar->value() < progressBar->maximum())
        progressBar->setValue(progressBar->value() + 1);
}

void frmMain::SetStatusProgress(int value)
{
    progressBar->setValue(value);
}

} // namespace ruziv::shell
