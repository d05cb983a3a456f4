// The options window (Tag "Option"): the per-user settings (default data folder, automatic
// preview) and the per-case options on three tabs, their check, storing them (which the open
// input windows follow at once), and making them the defaults of new cases through the template.
#pragma once

#include "app/case/casedata.h"
#include "app/case/programfiles.h"
#include "inputwindowbase.h"

#include <QList>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QTabWidget;

namespace ruziv::shell {

class frmOption : public InputWindowBase {
    Q_OBJECT
public:
    explicit frmOption(frmMain &main);

    // The folder text names a usable folder (an empty text passes); otherwise the first tab, the
    // library's message and the focus at the folder text.
    bool CheckDefaultFolder();
    // The options check on the controls; true when an error was found and shown.
    bool CheckOptionStatus(int mode);
    // Writes the two per-user settings and the controls into target.
    void StoreOptions(CaseOptions &target);
    // "現在の設定を既定値とする": Update, then the options into the case template.
    void SetAsDefault();

    QTabWidget *tabs = nullptr;
    // The help page at the section of the tab shown.
    QString HelpPage() const override;
    QLineEdit *txtDefoultFolder = nullptr, *txtKjnMoji = nullptr;
    QCheckBox *chkAutoPreview, *chkOneArea, *chkAutoAdjustT, *chkInpBunsu, *chkChojikan,
        *chkNoPrSShgn, *chkNoKouuKyodo, *chkNoQinList, *chkNoQoutList, *chkExplainText,
        *chkSaibun;
    QButtonGroup *optTcKeta, *optHKijun, *optQType, *optVType;
    // The template's places that SetAsDefault writes (tests point them elsewhere).
    TemplateFiles templateFiles;

protected:
    void loadDraft(const CaseData &c) override;
    bool checkDraft() override;
    void storeDraft(CaseData &draft) override;

private:
    void applyEnabling();
    QWidget *generalTab();
    QWidget *calcTab();
    QWidget *printTab();
    QCheckBox *check(const char *name, const QString &caption);
    QButtonGroup *options(const QStringList &captions, const char *name, QLayout *layout);
};

// Registers the options window for the Tag "Option".
void RegisterOptionsWindow();

// The catchment entered one way shown the other way when the one-area option is switched: one
// area and coefficient left blank take the table's total area and area-weighted coefficient (the
// same runoff); an empty table takes the one area in its first row. Nothing entered is replaced.
void CarryCatchment(CaseData &c);

} // namespace ruziv::shell
