// The graph-settings window: which report graphs are drawn, the time axis, each graph's vertical
// scale (maximum, interval, drawn length of one interval), the page break before the graphs, and
// a button that fills the scales from the last calculation.
#pragma once

#include "app/case/casedata.h"
#include "inputwindowbase.h"

#include <QList>

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QSpinBox;

namespace kx {
class NumberBox;
}

namespace ruziv::shell {

class frmGraph : public InputWindowBase {
    Q_OBJECT
public:
    explicit frmGraph(frmMain &main);

    // "初期化(&I)": the fields take the scales derived from the current results; the case keeps
    // its settings until OK or Update.
    void InitialiseFromResults();
    // The graph check on the fields; true on error (shown in the balloon at its field).
    bool CheckGraphJouken(int mode);

    kx::NumberBox *field(const QString &key) const;
    QSpinBox *upDown(const QString &key) const;
    QCheckBox *chkHydro, *chkChoryuRyo, *chkChosuii, *chkQinQout, *chkFeedPage;

protected:
    void loadDraft(const CaseData &c) override;
    bool checkDraft() override;
    void storeDraft(CaseData &draft) override;

private:
    // Tab order: each graph's check box before its scale fields.
    void setTabOrderByGroup();
    struct Field {
        kx::NumberBox *box;
        QSpinBox *upDown;
        double scale;
    };
    struct ScaleRow {
        QString caption;
        int first; // index of its maximum in m_fields
    };
    void makeFields();
    void makeGraphSwitches();
    QGroupBox *frame(const QString &title);
    QGroupBox *timeFrame();
    QGroupBox *scaleFrame(QCheckBox *graph, std::initializer_list<ScaleRow> rows);
    QHBoxLayout *bottomRow();
    void loadSettings(const GraphSettings &g);
    void storeSettings(GraphSettings &g) const;
    void applyEnabling();
    QList<QWidget *> controlsOf(std::initializer_list<const char *> keys) const;

    QList<Field> m_fields;
};

// Registers the graph-settings window for the Tag "Graph".
void RegisterGraphWindow();

} // namespace ruziv::shell
