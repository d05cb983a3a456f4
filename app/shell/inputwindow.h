// What the main window asks of an input window (initial data, rainfall, pond specification,
// pond shape, graph settings), and where the input windows plug in: a factory per Tag. Until a
// window of a Tag is registered, a placeholder stands in for it.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QCloseEvent;

namespace ruziv {
struct CaseData;
}

namespace ruziv::shell {

class frmMain;

// The five input windows by Tag, in the order of the Data menu.
inline const QStringList &InputWindowTags()
{
    static const QStringList tags{QStringLiteral("Shoki"), QStringLiteral("Kouu"),
                                  QStringLiteral("Shogen"), QStringLiteral("Keijo"),
                                  QStringLiteral("Graph")};
    return tags;
}

class InputWindow : public QWidget {
    Q_OBJECT
public:
    InputWindow(const QString &tag, QWidget *parent = nullptr);
    QString Tag() const { return m_tag; }
    // The Data menu item's key when it differs from the Tag.
    virtual QString MenuKey() const { return {}; }
    // Query-unload with close mode 999: apply pending edits; false when they fail the window's
    // checks (the window has shown the error at its field).
    virtual bool applyPending() { return true; }
    // There are edits not yet applied (the Update button is enabled).
    virtual bool AnyPendingUpdate() const { return false; }
    // The Update command: checks and applies the draft (shows the error at its field).
    virtual void RunUpdate() {}
    // Keeps the edits but withdraws the Update button (answered No to the update question).
    virtual void DisableUpdate() {}
    // The help page of this window (a file name in the manual).
    virtual QString HelpPage() const;

signals:
    // The window has accepted its closing and unloads.
    void unloading(bool changed);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString m_tag;
};

// Makes the input window of a Tag for the main window; nullptr when none is registered.
using InputWindowFactory = std::function<InputWindow *(const QString &tag, frmMain &main)>;
// windowTags: the Tags whose windows the factory makes (they show a failing check at its field).
void SetInputWindowFactory(InputWindowFactory factory, const QStringList &windowTags = {});
// The window of a Tag shows the failures of its check group itself.
bool ShowsCheckFailures(const QString &tag);
// The registered window, or the placeholder.
InputWindow *MakeInputWindow(const QString &tag, frmMain &main);

// The caption of a Tag's window (the Data menu caption without its access key).
QString InputWindowCaption(const QString &tag);

} // namespace ruziv::shell
