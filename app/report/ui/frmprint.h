// frmPrint: the print dialog (印刷) of the composed report — the printer in use, the page range,
// copies and collation as far as the printer can do them, "設定(&S)..." for the printer set-up —
// and PrinterSetup: the system's printer dialog with the question about paper other than A4
// portrait.
#pragma once

#include "app/messagesink.h"
#include "app/report/page.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPrinter;

namespace kx {
class NumberBox;
class UpDown;
}

namespace ruziv::reportui {

// Shows the printer dialog (seam: tests answer it) on printer; false when cancelled.
using PrinterDialog = std::function<bool(QPrinter &printer)>;
PrinterDialog SystemPrinterDialog(QWidget *parent);

// The printer set-up: the saved settings applied to a printer, the dialog, the paper question
// (No shows the dialog again, Cancel keeps the old settings). True when new settings were saved.
bool PrinterSetup(MessageSink &sink, const PrinterDialog &dialog);

class frmPrint : public QDialog {
    Q_OBJECT
public:
    // composedDevice: the printer the report was composed for.
    frmPrint(const report::ReportDocument &doc, const QString &title, const QString &composedDevice,
             MessageSink &sink, QWidget *parent = nullptr);

    // "印刷開始": prints and closes; false after the failure message.
    bool StartPrinting();
    // "設定(&S)...": the printer set-up and the notes about a changed printer.
    void Settings();

    // --- seams: the printer dialog of 設定, and a last say over the printer before printing
    //     (tests print into a PDF file).
    PrinterDialog printerDialog;
    std::function<void(QPrinter &)> configurePrinter;

    kx::NumberBox *fromBox() const { return m_from; }
    kx::NumberBox *toBox() const { return m_to; }
    kx::NumberBox *copiesBox() const { return m_copies; }
    QCheckBox *collateBox() const { return m_collate; }
    QButtonGroup *rangeGroup() const { return m_range; }

private:
    QWidget *printerGroup();
    QWidget *rangeGroup(int pageCount);
    QWidget *copiesGroup();
    void probe();
    void rangeChanged();
    void place();

    const report::ReportDocument &m_doc;
    QString m_title, m_composedDevice;
    MessageSink &m_sink;
    QLabel *m_printer = nullptr;
    QButtonGroup *m_range = nullptr;
    kx::NumberBox *m_from = nullptr, *m_to = nullptr, *m_copies = nullptr;
    kx::UpDown *m_fromUpDown = nullptr, *m_toUpDown = nullptr, *m_copiesUpDown = nullptr;
    QCheckBox *m_collate = nullptr;
    QWidget *m_collatePicture = nullptr;
};

} // namespace ruziv::reportui
