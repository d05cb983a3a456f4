// KolvexCommonDialog: the file-dialog control of a window. The caller sets the properties
// (folder, file name, "name|pattern" filter, default extension, flags, title), calls ShowOpen or
// ShowSave, and reads FileName: the chosen path, "" when the user cancelled.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace kx {

class KolvexCommonDialog : public QObject {
    Q_OBJECT
public:
    // host: a widget of the window that owns the dialogs.
    explicit KolvexCommonDialog(QWidget *host = nullptr);

    // Opens the file-open dialog with InitDir, FileName, Filter, flags and DialogTitle; FileName
    // becomes the chosen path ("" after cancel).
    void ShowOpen();
    // As ShowOpen for saving; DefaultExt preselects its filter and is added to a name typed
    // without extension; flags bit 2 asks before overwriting.
    void ShowSave();
    // Colour, font, help and printer dialogs are not offered by this control; they do nothing.
    void ShowColor() {}
    void ShowFont() {}
    void ShowHelp() {}
    void ShowPrinter() {}

    // The properties of a file-dialog component, stored as set. Only DefaultExt, DialogTitle,
    // FileName, Filter, flags and InitDir are used; CancelError has no effect (a cancel is an
    // empty FileName).
    bool CancelError = false;
    long Color = 0;
    int Copies = 1;
    QString DefaultExt;
    QString DialogTitle;
    QString FileName;
    QString Filter = QStringLiteral("すべてのﾌｧｲﾙ (*.*)|*.*");
    int FilterIndex = 0;
    long flags = 0;
    bool FontBold = false;
    bool FontItalic = false;
    QString FontName;
    float FontSize = 0;
    bool FontStrikethru = false;
    bool FontUnderline = false;
    int FromPage = 0;
    int HelpCommand = 0;
    long HelpContext = 0;
    QString helpfile;
    QString HelpKey;
    QString InitDir;
    int Max = 0;
    int Min = 0;
    int MaxFileSize = 260;
    bool PrinterDefault = true;
    int ToPage = 0;

private:
    QWidget *ownerWindow() const;

    QWidget *m_host = nullptr;
};

} // namespace kx
