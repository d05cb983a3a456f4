// The input-window seam: the base class and the factory per Tag.
#include "inputwindow.h"

#include "windowtable.h"

#include <QCloseEvent>
#include <QHash>
#include <QLayout>
#include <QMdiSubWindow>

#include <stdexcept>

namespace ruziv::shell {

namespace {
QHash<QString, InputWindowFactory> &factories()
{
    static QHash<QString, InputWindowFactory> registered;
    return registered;
}
} // namespace

InputWindow::InputWindow(const QString &tag, QWidget *parent) : QWidget(parent), m_tag(tag)
{
    setObjectName(QStringLiteral("frmInp") + tag);
    setWindowTitle(InputWindowCaption(tag));
    setAttribute(Qt::WA_DeleteOnClose);
}

void InputWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit unloading(false);
}

bool InputWindow::ShowCheckFailure(const CheckResult &failure)
{
    (void)failure;
    return false;
}

void InputWindow::CloseWindow()
{
    // Closing only the window inside would leave its frame standing in the workspace.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void InputWindow::FitFrame()
{
    // the layout takes shown and hidden panels into account now, not at the next event
    if (layout())
        layout()->activate();
    adjustSize();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->adjustSize();
}

QString InputWindow::HelpPage() const
{
    return InputWindowOf(m_tag).helpPage;
}

void RegisterInputWindow(const QString &tag, InputWindowFactory factory)
{
    InputWindowOf(tag); // throws for a Tag not in the table
    if (factory)
        factories().insert(tag, std::move(factory));
    else
        factories().remove(tag);
}

bool InputWindowRegistered(const QString &tag)
{
    return factories().contains(tag);
}

InputWindow *MakeInputWindow(const QString &tag, frmMain &main)
{
    if (const InputWindowFactory factory = factories().value(tag))
        if (InputWindow *w = factory(main))
            return w;
    throw std::logic_error("no input window made for the Tag " + tag.toStdString());
}

} // namespace ruziv::shell
