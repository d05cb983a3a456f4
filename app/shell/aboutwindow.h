// The splash window shown at start-up and the about window of the Help menu: the program's
// picture, its version line and the platform line.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QWidget>

namespace ruziv::shell {

// "Version " + major.minor.revision of this program.
QString VersionLine();
// The platform the program is built for: "for Linux (Qt 6.x.y)".
QString PlatformLine();
// The program's picture (a pond between its banks), also its window icon.
QPixmap ProgramPicture();

class frmSplash : public QWidget {
    Q_OBJECT
public:
    frmSplash();
    ~frmSplash() override;
};

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *owner);

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace ruziv::shell
