#pragma once
// TPathDialog: the folder browser as a component of a window, with a status line that its owner
// keeps up to date while the user browses. Texts are Windows-1252 bytes; the folders (Directory,
// the path given to OnSelect) are the system's names, as the platform's browser takes and gives them.
#include "platform/DialogService.h"

#include <QObject>
#include <functional>
#include <string>

class TPathDialog : public QObject {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(TPathDialog* sender)>;
    using TSelectEvent = std::function<void(TPathDialog* sender, const std::string& path)>;

    explicit TPathDialog(QObject* owner);

    std::string Title; // the instruction above the folder tree
    bool ShowStatus = false; // a status line under the tree
    int Tag = 0;
    TNotifyEvent OnShow; // once the browser's window exists
    TSelectEvent OnSelect; // at each selection change, with the folder (empty when it has none)

    const std::string& Directory() const { return directory_; }
    // One trailing separator is dropped (the root "/" stays); while the browser is open it
    // selects that folder.
    void setDirectory(const std::string& directory);
    const std::string& StatusText() const { return statusText_; }
    // While the browser is open, shown in its status line when ShowStatus is on.
    void setStatusText(const std::string& text);

    // Shows the browser modally; true when the user chose a folder, which is then in Directory
    // as the browser gives it. False at once when the owner is not a window.
    bool Execute();
    bool isOpen() const { return window_ != nullptr; }

private:
    // An error of the owner's handlers is shown in a plain box and the browser stays open.
    void call(const std::function<void()>& handler);

    std::string directory_;
    std::string statusText_;
    platform::FolderBrowserControl* window_ = nullptr; // while the browser is open
};
