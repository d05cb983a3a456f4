// frmInpKouu: the rainfall window (降雨データの入力) with two tabs — the design storm (intensity
// formula with its constants, or intensities typed step by step; the waveform) and the
// additional inflow (none, constant, up to three upstream ponds, or a typed series).
#pragma once

#include "inputwindowbase.h"

#include "app/case/resulttable.h"

#include <array>
#include <functional>
#include <memory>

class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;

namespace kx {
class NumberBox;
}

namespace ruziv {
struct CheckContext;
struct InitialData;
struct CheckResult;
} // namespace ruziv

namespace ruziv::shell {

class GridModel;
class InputGrid;
class RainPicture;

class frmInpKouu : public InputWindowBase {
    Q_OBJECT
public:
    explicit frmInpKouu(frmMain &main, QWidget *parent = nullptr);

    // Rebuilds both tables for the duration and concentration time last stored in the case.
    void GridInitialize();
    // Applies the options: n as a fraction, the long-duration formula's mark and prompts, the
    // concentration-time format of the flow times and elapsed times.
    void SetUpByOption();
    // Applied options: n as a fraction, the hour unit and the time column again.
    // The help page at the section of the tab shown.
    QString HelpPage() const override;
    // The stored duration or concentration time: both tables sized again.
    void CaseChanged(const CaseNotice &notice) override;
    // Stores the window into a copy, runs the rainfall check there and shows a failure at its
    // field, cell or upstream entry on its tab. True when the check failed.
    bool CheckKouuJouken(int mode);

    // Asks for an upstream case file (tests replace it): the chosen path, "" when cancelled.
    std::function<QString(const QString &folder, const QString &current)> chooseUpstreamFile;

    // --- the controls
    QTabWidget *tabs;
    std::array<QRadioButton *, 5> optKkou;
    std::array<QRadioButton *, 3> optHake;
    std::array<QRadioButton *, 4> optInFlow;
    kx::NumberBox *nmbTeisuA, *nmbTeisuB, *nmbTeisuN0, *nmbTeisuN1, *nmbInflowQ;
    RainPicture *picLongDuration;
    GridModel *ameModel, *ryunyuModel;
    InputGrid *vfaAme, *vfaRyunyu;
    struct UpstreamFrame {
        QWidget *frame;
        QLineEdit *txtTitle, *txtFile;
        QPushButton *cmdBrowse;
        kx::NumberBox *nmbRyunyu;
        QSpinBox *updRyunyu;
        std::shared_ptr<const UpstreamFileRead> fileRead; // the named file as last read
    };
    std::array<UpstreamFrame, 3> upstream;

    // A check before calculation failed in this window's group: the balloon at its field.
    bool ShowCheckFailure(const CheckResult &failure) override;

protected:
    // A key or a click in an upstream file field clears the balloon about it.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void loadDraft(const CaseData &c) override;
    bool checkDraft() override;
    void storeDraft(CaseData &draft) override;

private:
    QWidget *buildRainTab();
    QGroupBox *formulaKinds(QWidget *page);
    QGridLayout *formulaConstants(QWidget *formula);
    QGroupBox *waveforms(QWidget *formula);
    QWidget *buildInflowTab();
    QWidget *buildUpstreamFrame(int k);
    InputGrid *buildTable(GridModel *&model, const QString &valueHeader, const QString &prompt,
                          double limit, const QString &format);
    void sizeTable(InputGrid *grid);
    void onFormulaKind();
    void onInflowKind();
    void updateUpstreamFrames();
    void readUpstreamHeader(int k);
    void browseUpstream(int k);
    CheckContext checkContext() const;
    // What a row of the rainfall or inflow table shows of the case (empty beyond its series).
    QString intensityText(const InitialData &d, int row) const;
    QString inflowText(const InitialData &d, int row) const;
    void showFailure(const CheckResult &r);

    QButtonGroup *kkouGroup, *hakeGroup, *inflowGroup;
    QStackedWidget *rainPanels, *inflowPanels;
    QWidget *fractionBar;
    QList<QWidget *> rowB, rowN;
    QLabel *lblTeisuN1;
};

} // namespace ruziv::shell
