#pragma once
// The modal folder chooser: an instruction, a tree of the computer's folders, an optional status
// line under it that the caller keeps up to date, "OK" and "Annuler".
#include "platform/DialogService.h"

#include <QDialog>
#include <QString>
#include <string>

class QFileSystemModel;
class QLabel;
class QModelIndex;
class QPushButton;
class QTreeView;

namespace platform {

class FolderBrowser : public QDialog, public FolderBrowserControl {
    Q_OBJECT
public:
    FolderBrowser(QWidget* parent, const FolderBrowserRequest& request);

    // A folder that does not exist (yet) selects its nearest existing parent, so the user
    // starts where the folder would be made.
    void setSelection(const std::string& path) override;
    void setStatusText(const std::string& text) override;

    // The selected folder, empty when none.
    std::string selectedPath() const;
    QString statusText() const;

    QTreeView* tree() const { return tree_; }
    QLabel* statusLine() const { return status_; }
    QPushButton* okButton() const { return ok_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void currentChanged(const QModelIndex& current);
    void reveal(const QModelIndex& index);

    FolderBrowserRequest request_; // callbacks and options; the path is not used
    QFileSystemModel* model_ = nullptr;
    QTreeView* tree_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* ok_ = nullptr;
    bool readyReported_ = false;
};

// Shows the browser modally; true when a folder was chosen, which is then in request.path.
bool RunFolderBrowser(QWidget* parent, FolderBrowserRequest& request);

} // namespace platform
