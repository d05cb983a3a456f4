// frmInpShogen: the pond-specification window (諸元データの入力). Ground sill, five orifices on
// tabs with their working copy, spillway and pump for a general pond; GL, storage pipe, discharge
// pipe and pump for a storage pipe; the orifice-size proposal (呑口計算).
#pragma once

#include "inputwindowbase.h"

#include <array>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QWidget;

namespace kx {
class NumberBox;
}

namespace ruziv::shell {

class OrificePicture;

class frmInpShogen : public InputWindowBase {
    Q_OBJECT
public:
    explicit frmInpShogen(frmMain &main, QWidget *parent = nullptr);

    // --- what other windows call
    // Shows the panel of the facility type (general pond or storage pipe) and the pump's fields.
    void SetUpByFacilityType();
    // The help page at the section of the panel shown (pond or storage pipe).
    QString HelpPage() const override;
    // Pictures, labels and greying of the current orifice; bold and enabled tabs; the size button.
    void SetUpByOrificeKeijo();
    void SetUpByYosuiFlag();
    void SetUpByPumpFlag();
    void SetUpByOutPipeFlag();
    // The datum suffix of the storage pipe's labels and the GL field's visibility.
    void SetUpByHKijun();
    // Applied options: the datum suffix again; another facility type: the other panel.
    void CaseChanged(const CaseNotice &notice) override;
    // Stores into a copy and runs the pond-specification check; on failure selects the orifice
    // and shows the balloon at the field (mode 2 restores a minimised window). True on error.
    bool CheckShogenJouken(int mode, bool forCalculation);
    // A check before calculation failed in this group: the balloon at its field (or tab).
    bool ShowCheckFailure(const CheckResult &failure) override;
    // The orifice-size button: the proposal into the width (and height) field.
    void CalcOrificeSize();

    // Tab k (1–5): the fields go into the working copy, orifice k's come out.
    void SelectOrifice(int k);
    int currentOrifice() const { return m_current + 1; }
    // Orifice k (1–5) is in use: its type is not "なし" nor any before it.
    bool orificeInUse(int k) const;

    // --- the controls (tests drive them)
    kx::NumberBox *nmbHG, *nmbHc, *nmbB, *nmbD, *nmbC, *nmbK;
    kx::NumberBox *nmbHwL, *nmbYosuB, *nmbYosuC;
    kx::NumberBox *nmbGL, *nmbPipeD, *nmbPipeL, *nmbPipeH, *nmbPipeI;
    kx::NumberBox *nmbOutpD, *nmbOutpH, *nmbOutPC, *nmbOutPK;
    kx::NumberBox *nmbPump, *nmbPumpHs, *nmbPumpHe, *nmbPumpQs, *nmbPumpQe;
    QSpinBox *updPumpQs, *updPumpQe;
    QCheckBox *chkYosui, *chkPump, *chkOutPipe;
    std::array<QToolButton *, 5> tabOrifice{};
    std::array<QRadioButton *, 3> optKeijo{}; // 円形, 矩形, なし
    QPushButton *cmdCalcSize;
    QLabel *lblB, *lblGL, *lblGLUnit, *lblPipeH, *lblOutpH;
    QWidget *fraGeneral, *fraPipe, *fraPumpLevels, *fraPumpRatios;

protected:
    void loadDraft(const CaseData &c) override;
    bool checkDraft() override;
    void storeDraft(CaseData &draft) override;

private:
    // One orifice of the working copy: the field texts ("" = empty) and the type 1–3.
    struct OrificeEntry {
        QString Hc, B, D, C, K;
        int kind = 1;
    };
    void buildGeneralPanel();
    QHBoxLayout *orificeTabs();
    QGroupBox *orificeFrame();
    void buildPipePanel();
    void buildPumpFrame();
    kx::NumberBox *field(const char *key, const QString &prompt); // from its range-table row
    void saveOrifice();
    void loadOrifice();
    int typedKind() const;
    void onKindClicked();
    // A frame headed by a check box; a click runs setUp, clears the balloon, marks a change.
    QGridLayout *flagFrame(QWidget *parent, QCheckBox *&box, const char *name,
                           const QString &caption, void (frmInpShogen::*setUp)());
    void showFailure(int mode, int code, const QString &message, bool rangeFailure);
    kx::NumberBox *fieldOfCode(int code);
    QString sillPrompt() const;

    std::array<OrificeEntry, 5> m_orf;
    int m_current = 0;
    std::array<OrificePicture *, 2> m_pictures{}; // circle, box
    QList<QWidget *> m_orificeFields, m_heightFields, m_yosuiFields, m_pumpFields, m_outPipeFields;
    bool m_sizing = false; // the check runs for the size button
};

// Registers the window for the Tag "Shogen".
void RegisterFrmInpShogen();

} // namespace ruziv::shell
