#pragma once
// The main window on a small program folder of its own (three monsters, the plain's encounter
// table, one-line treasure and magic tables, the shipped cursor), with the scripted dialogs, and
// the commands a test gives it through them.
#include "common/FieldStrings.h"
#include "database/UnitChoixMonstre.h"
#include "sheet/UnitQuelor.h"
#include "tests/support/Records.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QStringList>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// A database record told apart by its name, with one monster appearing.
inline std::string OneMonsterRecord(const std::string& name)
{
    std::vector<std::string> fields = NamedFields(name);
    fields[field::NumberAppearing] = "1";
    return JoinFields(fields);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string source = QUELOR_SOURCE_DIR;
        WriteBytes(dir.file("Monstres.Dat"),
            OneMonsterRecord("Orque") + "\r\n" + OneMonsterRecord("Gobelin") + "\r\n" + OneMonsterRecord("Troll")
                + "\r\n");
        std::filesystem::copy_file(source + "/tests/encounters/fixtures/Plaine.Dat", dir.file("Quelor.Dat"));
        WriteBytes(dir.file("Tresor.Dat"), "A\r\n");
        WriteBytes(dir.file("Magie.Dat"), "Principale\r\n");
        std::filesystem::copy_file(source + "/data/Main.cur", dir.file("Main.cur"));
        form = AnotherWindow();
    }

    // A window of its own on the same folder, as a next run of the program.
    std::unique_ptr<TFormQuelor> AnotherWindow(QStringList arguments = {}) const
    {
        return std::make_unique<TFormQuelor>(dir.file("Quelor"), std::move(arguments));
    }

    // The window made again, with that command line: what the folder holds now is read.
    void Reopen(QStringList arguments = {})
    {
        form.reset();
        form = AnotherWindow(std::move(arguments));
    }

    // Adds the database monster of that name through the chooser.
    void Choose(const std::string& name)
    {
        dialogs->answerForm([=](platform::Form& f) {
            auto& chooser = dynamic_cast<TFormChoixMonstre&>(f);
            for (int row = 0; row < chooser.ShownCount(); ++row)
                if (GetField(chooser.ShownLine(row), 0) == name) chooser.SelectRow(row);
            return platform::ModalResult::OK;
        });
        form->SpeedButtonChoisirClick();
    }

    std::vector<std::string> SheetNames() const
    {
        std::vector<std::string> names;
        for (const auto& line : form->Sheet()) names.push_back(GetField(line, field::Name));
        return names;
    }

    QAction* Action(const char* name) const { return form->findChild<QAction*>(QString::fromLatin1(name)); }

    TempDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<TFormQuelor> form;
};

} // namespace testing_support
