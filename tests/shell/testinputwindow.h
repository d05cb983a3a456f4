// A small input window built on the base for the framework tests: two numeric fields, one with an
// up-down, a grid with two input columns and their computed sum, a field after the grid.
#pragma once

#include "app/shell/fieldservices.h"
#include "app/shell/frmmain.h"
#include "app/shell/inputgrid.h"
#include "app/shell/inputwindowbase.h"
#include "controls/numberbox.h"
#include "general/strings.h"

#include <QSpinBox>
#include <QVBoxLayout>

namespace ruziv::test {

// Each override works on the window's own widgets: loadDraft fills them, checkDraft passes or
// fails as checkPasses says, and storeDraft writes only the area back. stored counts how many
// times storeDraft has run.
class TestInputWindow : public shell::InputWindowBase {
public:
    kx::NumberBox *nmbArea, *nmbQVmax, *nmbRyutatsu;
    QSpinBox *updQVmax;
    shell::GridModel *model;
    shell::InputGrid *grid;
    bool checkPasses = true;
    int stored = 0;

    // The base is given the tag "Shoki"; gridRows sets how many rows the grid model starts with.
    explicit TestInputWindow(shell::frmMain &main, int gridRows = 3)
        : InputWindowBase(QStringLiteral("Shoki"), main)
    {
        auto *layout = new QVBoxLayout(this);
        nmbArea = field("nmbArea", layout);
        nmbArea->setProperty("prompt", QStringLiteral("流域面積を入力します。"));
        nmbQVmax = field("nmbQVmax", layout);
        updQVmax = new QSpinBox(this);
        updQVmax->setObjectName(QStringLiteral("updQVmax"));
        layout->addWidget(updQVmax);
        using shell::ColumnKind;
        // Only columns A and B take input; B also carries the format "0.00". A+B is filled by
        // sums.
        model = new shell::GridModel({{"No.", ColumnKind::Fixed},
                                      {"A", ColumnKind::Input, 5, "Aを入力します。"},
                                      {"B", ColumnKind::Input, 5, "Bを入力します。", "0.00"},
                                      {"A+B", ColumnKind::Computed}},
                                     gridRows, this);
        grid = new shell::InputGrid(model, this, this);
        grid->setObjectName(QStringLiteral("grdTest"));
        layout->addWidget(grid);
        nmbRyutatsu = field("nmbRyutatsu", layout);
        layout->addWidget(buttonRow());
        // nextField names the field laid out after the grid.
        grid->nextField = nmbRyutatsu;
        grid->recomputeDerived = [this] { sums(); };
        // The field and the up-down follow each other. A change from the up-down marks the window
        // changed only when SyncFieldFromUpDown reports that it changed the field; field changes
        // are already marked through field().
        connect(nmbQVmax, &kx::NumberBox::Change, this,
                [this] { shell::SyncUpDownFromField(nmbQVmax, updQVmax); });
        connect(updQVmax, &QSpinBox::valueChanged, this, [this] {
            if (shell::SyncFieldFromUpDown(nmbQVmax, updQVmax))
                MarkChanged();
        });
        // LoadWindow is called last, once every widget and connection it may use exists.
        LoadWindow();
    }

protected:
    void loadDraft(const CaseData &c) override
    {
        // The up-down limits come from nmbQVmax before its value is set; nmbQVmax is always 100,
        // whatever the case holds.
        shell::SetUpDownLimits(nmbQVmax, updQVmax);
        nmbArea->setNumber(QString::number(c.Initial.Area));
        nmbQVmax->setNumber(QStringLiteral("100"));
    }
    bool checkDraft() override
    {
        // A failing check shows its tip on nmbArea before returning false.
        if (!checkPasses)
            ShowErrorTip(2, nmbArea, QStringLiteral("数値の許容範囲を外れています。"));
        return checkPasses;
    }
    void storeDraft(CaseData &draft) override
    {
        draft.Initial.Area = kx::Val(nmbArea->Number());
        ++stored;
    }

private:
    kx::NumberBox *field(const char *name, QVBoxLayout *layout)
    {
        auto *box = new kx::NumberBox(this);
        box->setObjectName(QString::fromLatin1(name));
        // Every field uses the same tip box, "ErrorTipBox1".
        box->setErrorTipBox(QStringLiteral("ErrorTipBox1"));
        connect(box, &kx::NumberBox::Change, this, &InputWindowBase::MarkChanged);
        layout->addWidget(box);
        return box;
    }
    void sums()
    {
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString a = model->cell(r, 1), b = model->cell(r, 2);
            // A row with both inputs empty gets an empty sum rather than a number; otherwise the
            // sum is what kx::Val gives for each side, added.
            model->setCell(r, 3,
                           a.isEmpty() && b.isEmpty() ? QString()
                                                      : QString::number(kx::Val(a) + kx::Val(b)));
        }
    }
};

} // namespace ruziv::test
