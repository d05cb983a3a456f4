// frmInpKeijo: the pond-shape window (調整池形状データの入力). The 25-row stage–area table with
// its running volumes, the sediment volume and the adopted and computed sediment levels, the pond
// drawing, and the proportional fill (比例計算) of the areas.
#pragma once

#include "inputwindowbase.h"

#include "app/calc/sedimentlevel.h"

#include <optional>

class QGridLayout;
class QLabel;

namespace kx {
class NumberBox;
}

namespace ruziv::shell {

class GridModel;
class InputGrid;
class PondDrawing;

class frmInpKeijo : public InputWindowBase {
    Q_OBJECT
public:
    // The table's columns.
    enum Column { ColNo, ColLevel, ColArea, ColVolume, ColumnCount };
    static constexpr int TableRows = 25;

    explicit frmInpKeijo(frmMain &main, QWidget *parent = nullptr);
    ~frmInpKeijo() override;

    // Stores into a copy and runs the shape check; on failure the balloon at the table cell (in
    // view, red) or the sediment field. True on error.
    bool CheckKeijoJouken(int mode);
    // A check before calculation failed in this group: the balloon at its cell or field.
    bool ShowCheckFailure(const CheckResult &failure) override;
    // The volume column: 0 on row 1, then the running sum of the layers by the option "Vtype".
    void CalcRowVolume();
    // Applied options: the running volumes again; a stored pond specification: the drawing again;
    // another facility type: the window closes as by Cancel.
    void CaseChanged(const CaseNotice &notice) override;
    // The computed sediment level of the sediment volume (label "計算堆砂位").
    void CalcSedimentLevel();
    // The drawing from the table, the pond specification of the case and the sediment levels.
    void DrawGraph();
    // Proportional fill of the areas between the first and last selected rows.
    void HireiKeisan();
    // The selection lies in the area column alone and spans three rows or more.
    bool canProportionalFill() const;
    // Recolours, recomputes volumes, sediment level and drawing, marks the window changed.
    void GridAfterAction();

    std::optional<SedimentLevel> computedLevel() const { return m_computed; }

    // --- the controls (tests drive them)
    GridModel *model;
    InputGrid *vfaKeijo;
    kx::NumberBox *nmbTaisaRyo, *nmbTaisai;
    QLabel *lblTaisaiCal;
    PondDrawing *picKeijo;

protected:
    void loadDraft(const CaseData &c) override;
    bool checkDraft() override;
    void storeDraft(CaseData &draft) override;

private:
    void buildTable();
    QGridLayout *buildSediment();
    // The levels and areas of the rows 1..LastDataRow with both cells filled in (rows, when
    // given, receives their row indices); rows with an empty cell are passed over.
    void tableValues(std::vector<double> &levels, std::vector<double> &areas,
                     std::vector<int> *rows = nullptr) const;
    void recompute();
    QString cellCheck(int row, int col, const QString &text) const;
    void showFailure(int mode, const CheckResult &r);

    std::optional<SedimentLevel> m_computed;
    bool m_recomputing = false;
};

// Registers the window for the Tag "Keijo".
void RegisterFrmInpKeijo();

} // namespace ruziv::shell
