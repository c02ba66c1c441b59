#pragma once
// The real dialog service: Qt message boxes with French buttons, Qt file dialogs, the input box,
// the help window.
#include "platform/DialogService.h"

class QWidget;

namespace platform {

class QtDialogService : public DialogService {
public:
    ModalResult message(const MessageRequest& request) override;
    bool openFile(FileDialogRequest& request) override;
    bool saveFile(FileDialogRequest& request) override;
    bool inputQuery(const std::string& title, const std::string& prompt, std::string& value) override;
    void help(const std::string& helpFile, const std::string& context) override;
    ModalResult showModal(Form& form) override;
};

// The Qt name filter for a list of file types: "Fichier monstres (*.mst);;Tous fichiers (*.*)".
QString NameFilters(const std::vector<FileFilter>& filters);
// Adds the default extension when the chosen name has none.
std::string WithDefaultExtension(const std::string& fileName, const std::string& defaultExt);

} // namespace platform
