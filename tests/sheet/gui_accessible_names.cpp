// What a screen reader finds in each dialog, read from the accessibility tree as Qt gives it to
// readers: every list, tree and table has a name of its own (a label beside a view does not name
// it for a reader).
#include "about/UnitAPropos.h"
#include "database/UnitChoixMonstre.h"
#include "database/UnitConfigMonstres.h"
#include "encounters/UnitConfigTables.h"
#include "encounters/UnitInput.h"
#include "encounters/UnitTable.h"
#include "platform/FolderBrowser.h"
#include "sheet/UnitQuelor.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

// The views of the tree under root, with the name a reader reads; a view's own items are not
// walked.
void Views(QAccessibleInterface* root, std::map<std::string, std::string>& found, std::set<QAccessibleInterface*>& seen)
{
    if (!root || !seen.insert(root).second) return;
    if (qobject_cast<QAbstractItemView*>(root->object())) {
        found[root->object()->objectName().toStdString()] = root->text(QAccessible::Name).toStdString();
        return;
    }
    for (int i = 0; i < root->childCount(); ++i) Views(root->child(i), found, seen);
}

std::map<std::string, std::string> NamedViews(QWidget& dialog)
{
    std::map<std::string, std::string> found;
    std::set<QAccessibleInterface*> seen;
    Views(QAccessible::queryAccessibleInterface(&dialog), found, seen);
    return found;
}

} // namespace

TEST(AccessibleNames, EveryListTreeAndTableOfTheDialogsHasAName)
{
    testing_support::ScriptedDialogs dialogs;
    const struct {
        const char* dialog;
        std::function<std::unique_ptr<QWidget>()> make;
        std::map<std::string, const char*> views;
    } cases[] = {
        {"chooser", [] { return std::make_unique<TFormChoixMonstre>(); }, {{"ListBoxMonstres", "Monstres"}}},
        {"database editor", [] { return std::make_unique<TFormConfigMonstres>(); },
            {{"ListBoxMonstres", "Monstres de la base"}}},
        {"draw dialog", [] { return std::make_unique<TFormTable>(); }, {{"TreeView", "Régions et terrains"}}},
        {"table editor", [] { return std::make_unique<TFormConfigTables>(); },
            {{"TreeView", "Région et Terrain"}, {"StringGridTable", "Table de rencontres"},
                {"StringGridHoraires", "Horaires des tirages"}}},
        {"folder browser",
            [] { return std::make_unique<platform::FolderBrowser>(nullptr, platform::FolderBrowserRequest{}); },
            {{"TreeFolders", "Dossiers"}}},
        {"input", [] { return std::make_unique<TFormInput>(); }, {}},
        {"about", [] { return std::make_unique<TFormAPropos>(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        const std::unique_ptr<QWidget> dialog = c.make();
        std::map<std::string, std::string> expected;
        for (const auto& [view, name] : c.views) expected[view] = name;
        EXPECT_EQ(NamedViews(*dialog), expected);
    }
}
