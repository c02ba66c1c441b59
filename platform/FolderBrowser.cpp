/*
 * Shows a modal folder tree that the caller can follow and steer through two callbacks. The first
 * show runs onReady, where a starting folder can be set. A change of the tree's current item, by
 * the user or by setSelection(), goes through currentChanged(), which updates the OK button and
 * then reports the path. RunFolderBrowser() wraps the whole exchange and copies the choice back
 * once the dialog is accepted.
 */
#include "platform/FolderBrowser.h"

#include "platform/ErrorGuard.h"
#include "platform/Text.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeView>
#include <QVBoxLayout>

namespace platform {

FolderBrowser::FolderBrowser(QWidget* parent, const FolderBrowserRequest& request)
    : QDialog(parent)
    , request_(request)
{
    setObjectName(QStringLiteral("FolderBrowser"));
    setWindowTitle(QStringLiteral("Rechercher un dossier"));

    auto* layout = new QVBoxLayout(this);
    auto* instruction = new QLabel(ToQ(request_.title), this);
    instruction->setObjectName(QStringLiteral("LabelTitle"));
    instruction->setWordWrap(true);
    layout->addWidget(instruction);

    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    model_->setReadOnly(true);
    // The empty root lists the top of the file system, as the computer's drives would be.
    model_->setRootPath(QString());

    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("TreeFolders"));
    tree_->setAccessibleName(Q("Dossiers"));
    tree_->setModel(model_);
    for (int column = 1; column < model_->columnCount(); ++column) tree_->hideColumn(column);
    tree_->setHeaderHidden(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setUniformRowHeights(true);
    layout->addWidget(tree_, 1);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("LabelStatus"));
    status_->setWordWrap(true);
    // Keeps a text containing "<" or "&" from being read as markup.
    status_->setTextFormat(Qt::PlainText);
    // Two lines are reserved from the start, so a status that wraps once does not shrink the tree.
    status_->setMinimumHeight(status_->fontMetrics().lineSpacing() * 2);
    status_->setVisible(request_.showStatus);
    layout->addWidget(status_);

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok_->setObjectName(QStringLiteral("ButtonOK"));
    ok_->setDefault(true);
    // Stays off until currentChanged() sees a valid item, as there is nothing to accept before
    // that.
    ok_->setEnabled(false);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("ButtonAnnuler"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Must come after setModel(), which gives the view a new selection model.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current, const QModelIndex&) { currentChanged(current); });
    // The model reads folders in the background: once the selected folder's parents are read,
    // bring it into view.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString&) {
        if (tree_->currentIndex().isValid())
            tree_->scrollTo(tree_->currentIndex(), QAbstractItemView::PositionAtCenter);
    });

    resize(420, 460);
}

// Falls back to the nearest existing ancestor: for "/a/b/c" where only "/a" exists, it tries
// "/a/b", then selects "/a".
void FolderBrowser::setSelection(const std::string& path)
{
    // Without this test an empty path would resolve to the current directory.
    if (path.empty()) return;
    // Made absolute so that the climb below ends at a root.
    QString folder = QDir::cleanPath(QDir(QDir::currentPath()).absoluteFilePath(PathToQ(path)));
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).path();
        // A root is its own parent; stopping here avoids an endless loop when even the root is
        // absent.
        if (parent == folder) return;
        folder = parent;
    }
    const QModelIndex index = model_->index(folder);
    if (!index.isValid()) return;
    reveal(index);
    // Emits currentChanged before returning, so onSelectionChanged runs inside this call; a folder
    // that is already current is not reported again.
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void FolderBrowser::setStatusText(const std::string& text)
{
    if (request_.showStatus) status_->setText(ToQ(text));
}

std::string FolderBrowser::selectedPath() const
{
    const QModelIndex current = tree_->currentIndex();
    return current.isValid() ? PathFromQ(model_->filePath(current)) : std::string();
}

QString FolderBrowser::statusText() const { return status_->text(); }

void FolderBrowser::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimising. The flag
    // is set before the callback, so onReady runs at most once per browser.
    if (readyReported_ || event->spontaneous()) return;
    readyReported_ = true;
    // The caller's errors must not cross Qt's event dispatch; the browser stays open.
    if (request_.onReady) Guarded([this] { request_.onReady(*this); });
}

void FolderBrowser::currentChanged(const QModelIndex& current)
{
    ok_->setEnabled(current.isValid());
    if (!request_.onSelectionChanged) return;
    const std::string path = current.isValid() ? PathFromQ(model_->filePath(current)) : std::string();
    Guarded([this, &path] { request_.onSelectionChanged(*this, path); });
}

void FolderBrowser::reveal(const QModelIndex& index)
{
    // Walks up until the invalid index above the top-level items.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) tree_->expand(parent);
}

bool RunFolderBrowser(QWidget* parent, FolderBrowserRequest& request)
{
    FolderBrowser browser(parent, request);
    if (browser.exec() != QDialog::Accepted) return false;
    const std::string chosen = browser.selectedPath();
    // An item without a path counts as no choice. On each false return request.path keeps the
    // caller's value.
    if (chosen.empty()) return false;
    request.path = chosen;
    return true;
}

} // namespace platform
