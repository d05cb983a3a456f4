// frmPageSetup: the page setup (ﾍﾟｰｼﾞ設定) of a case's report in four tabs: colour and page frame,
// margins, page number, and the two header/footer texts (case title and the user's text). OK
// checks the settings (the first failure selects its tab and shows the balloon at its control)
// and stores them into the case's options; "現在の設定を既定値とする" also writes them into the
// template of new cases.
#pragma once

#include "app/case/casedata.h"
#include "app/case/programfiles.h"
#include "app/messagesink.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace kx {
class ErrorTipBox;
class NumberBox;
} // namespace kx

namespace ruziv::reportui {

class frmPageSetup : public QDialog {
    Q_OBJECT
public:
    // options: read on opening, written on OK. fonts: the installed fonts offered. templates:
    // the places of the template of new cases (the program's "blank.skdd", the user's copy).
    frmPageSetup(CaseOptions &options, const QStringList &fonts, const TemplateFiles &templates,
                 MessageSink &sink, QWidget *parent = nullptr);

    // The settings as the controls show them.
    CaseOptions Settings() const;
    // Runs the checks; on a failure selects the tab, shows the balloon and returns false.
    bool CheckSettings();
    // The buttons.
    void OK(bool skipChecks = false);
    void SetAsDefault();

    QTabWidget *tabs() const { return m_tabs; }
    kx::ErrorTipBox *balloon() const { return m_tip; }
    // The control of a field of the check (17 top margin … 36 size of the user text).
    QWidget *controlOfField(int field) const;

private:
    struct Item {
        QComboBox *position = nullptr, *font = nullptr, *size = nullptr;
        QCheckBox *bold = nullptr, *italic = nullptr;
    };
    QWidget *frameTab();
    QWidget *marginTab();
    QWidget *pageNumberTab();
    QWidget *headerTab();
    Item makeItem(QWidget *owner, const char *name);
    void fill();
    void fillItem(const Item &item, int position, const QString &font, int size, bool bold,
                  bool italic, const QString &defaults);
    void hideBalloon();

    CaseOptions &m_options;
    QStringList m_fonts;
    TemplateFiles m_templates;
    MessageSink &m_sink;
    QTabWidget *m_tabs = nullptr;
    kx::ErrorTipBox *m_tip = nullptr;
    QButtonGroup *m_color = nullptr, *m_border = nullptr;
    QWidget *m_framePicture = nullptr;
    std::array<kx::NumberBox *, 4> m_margins{}; // top, bottom, left, right
    kx::NumberBox *m_startNumber = nullptr;
    QComboBox *m_format = nullptr;
    QLineEdit *m_userText = nullptr;
    Item m_pn, m_hf, m_us;
};

// The fonts a page setup offers: the given installed families and the report's own font names
// that stand for an installed font, sorted, without duplicates.
QStringList PageSetupFonts(const QStringList &installed);

} // namespace ruziv::reportui
