#pragma once
// The real dialog service: Qt message boxes with French buttons, Qt file dialogs, the input box,
// the help window.
#include "platform/DialogService.h"

#include <QString>
#include <memory>
#include <vector>

class QFileDialog;
class QMessageBox;
class QWidget;

namespace platform {

class QtDialogService : public DialogService {
public:
    ModalResult message(const MessageRequest& request) override;
    bool openFile(FileDialogRequest& request) override;
    bool saveFile(FileDialogRequest& request) override;
    bool inputQuery(const std::string& title, const std::string& prompt, std::string& value) override;
    bool textQuery(const std::string& title, const std::string& prompt, std::string& value) override;
    bool itemQuery(const std::string& title, const std::string& prompt, const std::vector<std::string>& items,
        int& index) override;
    void help(const std::string& helpFile, const std::string& context) override;
    ModalResult showModal(Form& form) override;
    bool browseFolder(FolderBrowserRequest& request) override; // the folder browser (FolderBrowser.h)
    bool printerSetup(PrinterSetupRequest& request) override; // at the end of QtDialogService.cpp
    bool printerProperties(const std::string& printer, QPrinter& device) override; // likewise
    std::unique_ptr<Progress> progress(const std::string& label) override;
};

// Work shorter than this shows no progress box.
constexpr int ProgressDelayMs = 500;

// The dialog that openFile() or saveFile() shows, built but not shown.
std::unique_ptr<QFileDialog> BuildFileDialog(const FileDialogRequest& request, bool save);

// The box that message() shows, built but not shown. Each answer button carries its result in
// the property "modalResult"; the "&Aide" button opens the help and leaves the box open.
std::unique_ptr<QMessageBox> BuildMessageBox(const MessageRequest& request);

// The Qt name filter for a list of file types, each shown as its description alone:
// "Fichier Monstres (*.mst) (*.mst);;Tous fichiers (*.*) (*)" ("*.*" means every file, as it
// does on Windows; the dialog hides the added pattern).
QString NameFilters(const std::vector<FileFilter>& filters);
// Adds the default extension when the chosen name has none.
std::string WithDefaultExtension(const std::string& fileName, const std::string& defaultExt);

} // namespace platform
