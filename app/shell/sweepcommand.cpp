// The design-variants command (設計案の比較): the window on the open case, the case to sweep taken
// after the pending edits, and the adopted variant written into the case through the one door.
#include "frmmain.h"

#include "prgmsgbox.h"
#include "windowtable.h"

#include "app/calc/ui/frmsweep.h"
#include "app/case/casefile.h"
#include "app/case/casepaths.h"
#include "controls/kolvexcommondialog.h"
#include "general/ui/commondialog.h"

#include <QApplication>
#include <QFileInfo>

#include <algorithm>
#include <thread>

namespace ruziv::shell {

namespace {

// The input window whose values a variable is.
CheckGroup GroupOf(SweepOwner owner)
{
    switch (owner) {
    case SweepOwner::InitialData:
        return CheckGroup::InitialData;
    case SweepOwner::PondShape:
        return CheckGroup::PondShape;
    case SweepOwner::Options:
        return CheckGroup::Options;
    case SweepOwner::PondSpec:
        break;
    }
    return CheckGroup::PondSpec;
}

} // namespace

void frmMain::CompareVariants()
{
    if (m_state.WorkingCopyPath.isEmpty()) { // no case is open
        QApplication::beep();
        return;
    }
    PrgMsgBoxSink sink(this);
    calcui::frmSweep window(m_case, sink, this);
    window.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    const QString casePath = m_state.CaseIsUntitled ? QString() : m_state.CasePath;
    const QString folder = casePath.isEmpty() ? QString() : QFileInfo(casePath).absolutePath();
    window.caseToSweep = [this, casePath,
                          folder]() -> std::optional<std::pair<CaseData, CheckContext>> {
        if (!applyPendingEdits())
            return std::nullopt;
        // as for a calculation: the upstream ponds' outflows read afresh, for this run only
        CaseData c = m_case;
        LoadUpstreamResults(c, folder);
        return std::pair{c, CheckContext{casePath, folder}};
    };
    window.adopt = [this](const std::vector<SweepSetting> &settings,
                          const std::vector<double> &values) {
        return AdoptVariant(settings, values);
    };
    window.chooseExportFile = chooseSweepExportFile;
    if (!window.chooseExportFile)
        window.chooseExportFile = [this, folder](const QString &filter, const QString &ext,
                                                 const QString &proposed) {
            kx::KolvexCommonDialog dialog(this);
            dialog.InitDir = folder.isEmpty() ? DefaultDataFolder() : folder;
            dialog.FileName = proposed + QLatin1Char('.') + ext;
            dialog.Filter = filter;
            dialog.DefaultExt = ext;
            dialog.flags = kx::OFN_FILEMUSTEXIST | kx::OFN_OVERWRITEPROMPT;
            dialog.ShowSave();
            return dialog.FileName;
        };
    connect(&window, &calcui::frmSweep::helpRequested, this,
            [this] { ShowHelp(QStringLiteral("sweep-window.html")); });
    if (beforeSweepWindow)
        beforeSweepWindow(window);
    window.exec();
    activateWindow();
}

bool frmMain::AdoptVariant(const std::vector<SweepSetting> &settings,
                           const std::vector<double> &values)
{
    // an open input window would keep showing the values it loaded: they close first
    if (!CloseAllInputWindows(true) || openInputWindowCount() > 0)
        return false;
    const CaseData draft = MakeVariant(m_case, settings, values);
    QStringList tags;
    for (const SweepSetting &s : settings) {
        const QString tag = InputWindowOfGroup(GroupOf(s.variable->owner)).tag;
        if (!tags.contains(tag))
            tags << tag;
    }
    for (const QString &tag : std::as_const(tags))
        ApplyToCase(tag, draft); // the change flag of each window whose values changed
    SetStatusText(QStringLiteral("選んだ設計案の値を事例に入れました。計算開始で計算できます。"));
    return true;
}

} // namespace ruziv::shell
