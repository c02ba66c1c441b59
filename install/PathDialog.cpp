/*
 * Shows the platform's folder browser modally and relays its events to the owner's handlers.
 * Execute hands over a request whose callbacks run while the browser is open, and window_ points
 * at the browser for just that time. The setters store their value first, then push it to the
 * browser if window_ is set.
 */
#include "install/PathDialog.h"

#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/LineFile.h"

#include <QWidget>

TPathDialog::TPathDialog(QObject* owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("PathDialog"));
}

void TPathDialog::setDirectory(const std::string& directory)
{
    directory_ = directory;
    if (directory_.size() > 1 && directory_.back() == platform::PathSeparator) directory_.pop_back();
    if (window_ && !directory_.empty()) window_->setSelection(directory_);
}

void TPathDialog::setStatusText(const std::string& text)
{
    statusText_ = text;
    if (window_ && ShowStatus) window_->setStatusText(statusText_);
}

void TPathDialog::call(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const platform::Exception& e) {
        platform::ShowMessage(e.message());
    } catch (const std::exception& e) {
        platform::ShowMessage(e.what());
    } catch (...) {
        platform::ShowMessage(platform::Ansi("Erreur inconnue"));
    }
}

bool TPathDialog::Execute()
{
    if (!qobject_cast<QWidget*>(parent())) return false;

    platform::FolderBrowserRequest request;
    request.title = Title;
    request.showStatus = ShowStatus;
    request.onReady = [this](platform::FolderBrowserControl& window) {
        window_ = &window;
        // The setters ran without a window before this point; called again with window_ set, they
        // pass the stored values on. OnShow follows, so what it sets wins.
        setDirectory(directory_);
        setStatusText(statusText_);
        if (OnShow) call([this] { OnShow(this); });
    };
    request.onSelectionChanged = [this](platform::FolderBrowserControl&, const std::string& path) {
        if (OnSelect) call([this, &path] { OnSelect(this, path); });
    };

    bool chosen = false;
    try {
        chosen = platform::Dialogs().browseFolder(request);
    } catch (...) {
        // Cleared on failure too: otherwise isOpen() would stay true and the setters would use a
        // dead pointer.
        window_ = nullptr;
        throw;
    }
    window_ = nullptr;
    if (!chosen || request.path.empty()) return false;
    directory_ = request.path;
    return true;
}
