#pragma once
// TFormInstall: the installer's window. Started without arguments it installs what Install.Dat
// names; started with "/s" and a folder it removes what UnInstall.Dat of that folder names.
#include "install/Script.h"

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class TFormOptions;

namespace platform {
class Registry;
}

class TFormInstall : public QWidget {
    Q_OBJECT
public:
    // programFile: the running installer; arguments: the command line after it; both as the
    // system gives them.
    TFormInstall(std::string programFile, std::vector<std::string> arguments, QWidget* parent = nullptr);
    ~TFormInstall() override;

    QLabel* LabelTitre;
    QFrame* PanelJob;
    QLabel* LabelJob;
    QPushButton* ButtonFini;
    TFormOptions* FormOptions = nullptr; // made by the program after this window

    void FormCreate();
    // The run: once, at the first activation. Errors are shown and end the run; the window
    // stays until "Terminé".
    void FormActivate();
    void FormDestroy();
    void ButtonFiniClick();

    void RunInstallation();
    void RunUninstallation();

    bool IsUninstallMode() const { return uninstallMode_; }
    // The values of the run, from the script or the uninstall record.
    const install::InstallScript& Values() const { return values_; }
    const std::string& SourceFolder() const { return sourceFolder_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void activate();
    void progress(const std::string& text);
    void placeControls();

    std::string programFile_;
    std::vector<std::string> arguments_;
    bool uninstallMode_ = false;
    bool activated_ = false;
    bool complete_ = true;
    std::string sourceFolder_;
    std::string uninstallFolder_;
    install::InstallScript values_;
    std::unique_ptr<platform::Registry> registry_;
};
