// frmInpShoki: the initial-data window (初期データの入力) — title block, facility type, one area or
// the table of up to four sub-catchments, runoff coefficient, allowable discharge, rainfall
// duration, concentration time and cut-off time, checked by the core's initial-data check.
#pragma once

#include "inputwindowbase.h"

class QButtonGroup;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace kx {
class FieldMaker;
class NumberBox;
} // namespace kx

namespace ruziv {
struct CheckResult;
struct InitialData;
} // namespace ruziv

namespace ruziv::shell {

class GridModel;
class InputGrid;

class frmInpShoki : public InputWindowBase {
    Q_OBJECT
public:
    explicit frmInpShoki(frmMain &main, QWidget *parent = nullptr);

    // Rebuilds the layout of the areas table.
    void GridInitialize();
    // Applies the options: one area or the table, the concentration-time format.
    void SetByOption();
    // Applied options: the one-area layout and the decimals of tc again.
    void CaseChanged(const CaseNotice &notice) override;
    // Stores the controls into a copy of the case and runs the initial-data check there, then the
    // long-storm question; shows the failure at its field. True when the check failed.
    bool CheckShokiJouken(int mode);

    // --- the controls (named as the case's fields' entry boxes)
    QLineEdit *txtTitle, *txtPlace, *txtRiver;
    QRadioButton *optFcType[2];
    kx::NumberBox *nmbArea, *nmbDrain, *nmbHouryu, *nmbKouuTime, *nmbRyutatsu, *nmbBreakTime,
        *nmbKakuritsuNen;
    QSpinBox *updDrain, *updKouuTime, *updRyutatsu, *updBreakTime, *updKakuritsuNen;
    QToolButton *cmdCalcTc;
    GridModel *areasModel;
    InputGrid *vfaAreas;
    // The user accepted more than 750 rainfall steps without a cut-off time (EtmChk).
    bool longStormAccepted = false;

    // A check before calculation failed in this window's group: the balloon at its field.
    bool ShowCheckFailure(const CheckResult &failure) override;

protected:
    void loadDraft(const CaseData &c) override;
    bool checkDraft() override;
    void storeDraft(CaseData &draft) override;

private:
    void buildControls();
    kx::FieldMaker fieldMaker(QWidget *parent);
    QLabel *addNumberRow(QGridLayout *g, int row, const QString &caption, kx::NumberBox *box,
                         QSpinBox *upDown, const QString &unit);
    void addTitleRows(QGridLayout *grid, int &row, QList<QLabel *> &captions);
    void addFacilityFrame(QGridLayout *grid, int &row);
    QGridLayout *addAreaRows(QGridLayout *grid, int &row, QList<QLabel *> &captions);
    QGridLayout *addHouryuRow(QGridLayout *grid, int &row, QList<QLabel *> &captions);
    void addTimeRows(QGridLayout *grid, int &row, QList<QLabel *> &captions);
    void onFacilityType();
    // A title field longer than its 50 characters (pasted) is cut, and the balloon says so.
    void cutToLength(QLineEdit *edit);
    void showFailure(const CheckResult &r);
    bool askLongStorm(const CaseData &copy);
    // Empty catchment fields and an empty table take the case's (after the one-area option).
    void followCatchment(const InitialData &d);

    QButtonGroup *fcGroup;
    QWidget *oneAreaRows, *houryuRow;
    QLabel *lblHouryu, *lblHouryuUnit;
};

} // namespace ruziv::shell
