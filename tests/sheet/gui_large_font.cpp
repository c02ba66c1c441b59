// Every window of the program under a 16-point font, as a desktop's large-font setting gives it:
// each fits a screen of 1366 x 768 with its title bar, and no text of it is cut (the About box is
// tried in tests/about, with the program's version information).
#include "database/UnitChoixMonstre.h"
#include "database/UnitConfigMonstres.h"
#include "encounters/UnitConfigTables.h"
#include "encounters/UnitInput.h"
#include "encounters/UnitTable.h"
#include "platform/Cp1252.h"
#include "platform/UnitImport.h"
#include "preparation/UnitMonstre.h"
#include "platform/WindowState.h"
#include "sheet/UnitQuelor.h"
#include "tests/sheet/WindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int ScreenWidth = 1366, ScreenHeight = 768, TitleBar = 28;

class LargeFont : public testing_support::WindowTest {
protected:
    void SetUp() override
    {
        QApplication::setFont(kept_.At(16));
        platform::Settings().clear();
        WindowTest::SetUp();
    }
    void TearDown() override
    {
        form.reset();
        platform::Settings().clear();
    }

    // The font the program has without a desktop's setting.
    void UsualFont() const { QApplication::setFont(kept_.Font()); }

private:
    const testing_support::KeptFont kept_;
};

// The texts of the window shown that are given less room than they need: "name: what is short".
std::vector<std::string> CutTexts(QWidget& window)
{
    std::vector<std::string> cut;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->size().isEmpty()) continue;
        const bool text = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)
            || qobject_cast<QGroupBox*>(w);
        if (!text) continue;
        const auto* label = qobject_cast<QLabel*>(w);
        if (label && label->text().isEmpty()) continue;
        // A picture alone (the tool bar's buttons): no text to cut.
        if (const auto* tool = qobject_cast<QToolButton*>(w); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            continue;
        const QSize need = w->minimumSizeHint();
        const int height = w->hasHeightForWidth() ? w->heightForWidth(w->width()) : need.height();
        const std::string name
            = (w->objectName().isEmpty() ? std::string(w->metaObject()->className()) : w->objectName().toStdString());
        if (w->height() < height)
            cut.push_back(name + ": height " + std::to_string(w->height()) + " < " + std::to_string(height));
        // A label that wraps is as wide as it is given; the others need their least width.
        if (!(label && label->wordWrap()) && w->width() < need.width())
            cut.push_back(name + ": width " + std::to_string(w->width()) + " < " + std::to_string(need.width()));
        // Inside the window, and inside what shows it (a scroll area's view).
        const QRect inWindow(w->mapTo(&window, QPoint(0, 0)), w->size());
        if (!window.rect().contains(inWindow)) cut.push_back(name + ": beyond the window");
        if (w->visibleRegion().boundingRect().size() != w->size()) cut.push_back(name + ": partly hidden");
    }
    return cut;
}

// Shown the first time, at its least size: it fits the screen and cuts nothing.
void ExpectItFitsAndCutsNothing(QWidget& window)
{
    window.show();
    // What the dialog service runs at each showing: the texts of the data.
    if (auto* form = dynamic_cast<platform::Form*>(&window)) form->FormActivate();
    QCoreApplication::processEvents();
    EXPECT_LE(window.width(), ScreenWidth);
    EXPECT_LE(window.height(), ScreenHeight - TitleBar);
    EXPECT_LE(window.minimumWidth(), ScreenWidth);
    EXPECT_LE(window.minimumHeight(), ScreenHeight - TitleBar);
    EXPECT_EQ(CutTexts(window), std::vector<std::string>());
    window.hide();
}

} // namespace

TEST_F(LargeFont, EveryDialogFitsTheScreenAndCutsNoText)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
    } dialogs[] = {
        {"chooser", [] { return std::make_unique<TFormChoixMonstre>(); }},
        {"database editor", [] { return std::make_unique<TFormConfigMonstres>(); }},
        {"draw dialog", [] { return std::make_unique<TFormTable>(); }},
        {"table editor", [] { return std::make_unique<TFormConfigTables>(); }},
        {"preparation", [] { return std::make_unique<TFormMonstre>(); }},
        {"input", [] { return std::make_unique<TFormInput>(); }},
        {"import report", [] { return std::make_unique<TFormImport>(); }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        const std::unique_ptr<QWidget> dialog = d.make();
        ExpectItFitsAndCutsNothing(*dialog);
    }
}

// The example sheet's totals are long: the sentence's panel gives them room.
TEST_F(LargeFont, TheMainWindowsStatusBarShowsItsTotalsWhole)
{
    std::filesystem::copy_file(std::string(QUELOR_SOURCE_DIR) + "/data/Exemple.mst", dir.file("Exemple.mst"));
    dialogs->answerOpen(dir.file("Exemple.mst"));
    form->Ouvrir1Click();
    ASSERT_EQ(form->Sheet().size(), 8u);
    form->resize(ScreenWidth, 700);
    ExpectItFitsAndCutsNothing(*form);
    const QLabel* totals = form->findChild<QLabel*>(QStringLiteral("StatusPanel2"));
    ASSERT_NE(totals, nullptr);
    EXPECT_GE(totals->width(), totals->sizeHint().width());
    const QLabel* sentence = form->findChild<QLabel*>(QStringLiteral("StatusPanel1"));
    EXPECT_LT(sentence->width(), 500);

    // With room, the sentence's panel is as wide as designed.
    UsualFont();
    Reopen();
    form->resize(1000, 700);
    form->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("StatusPanel1"))->width(), 500);
    form->hide();
}

// A region's name was cut ("Forêt de Brocéli…") in the draw dialog's tree at 16 points: both
// trees are as wide as their longest name needs.
TEST_F(LargeFont, TheTreesShowEveryNameWhole)
{
    const std::string region = platform::Ansi("Forêt de Brocéliande");
    const platform::Lines tables = {region + std::string(1, '\x1b') + "Sous-bois" + std::string(1, '\x02') + "1d6"};
    const auto expectWhole = [&tables](auto& dialog) {
        dialog.Tables = tables;
        dialog.show();
        dialog.FormActivate();
        QCoreApplication::processEvents();
        QTreeWidget& tree = *dialog.TreeView;
        ASSERT_EQ(tree.topLevelItemCount(), 1);
        EXPECT_GE(tree.viewport()->width(), static_cast<const QAbstractItemView&>(tree).sizeHintForColumn(0));
        EXPECT_LE(dialog.width(), ScreenWidth);
    };
    TFormTable draw;
    expectWhole(draw);
    TFormConfigTables editor;
    expectWhole(editor);
}

// The preparation dialog kept its 706 x 524 at any font: at 16 points its boxes showed four or
// five letters. Its boxes show at 16 points about as many letters as at the usual font (nine in
// ten at the least).
TEST_F(LargeFont, ThePreparationBoxesShowAsManyLettersAsAtTheUsualFont)
{
    const auto letters = [](const TFormMonstre& form) {
        std::vector<double> shown;
        for (const QLineEdit* edit : form.FieldEdits)
            shown.push_back(static_cast<double>(edit->width()) / edit->fontMetrics().averageCharWidth());
        return shown;
    };
    TFormMonstre large;
    large.show();
    large.PageControl->setCurrentWidget(large.TabSheetStandard);
    QCoreApplication::processEvents();
    const std::vector<double> atLarge = letters(large);
    EXPECT_LE(large.width(), ScreenWidth);
    EXPECT_LE(large.height(), ScreenHeight - TitleBar);
    large.hide();

    UsualFont();
    TFormMonstre usual;
    usual.show();
    usual.PageControl->setCurrentWidget(usual.TabSheetStandard);
    QCoreApplication::processEvents();
    EXPECT_EQ(usual.size(), QSize(706, 524)); // as designed
    const std::vector<double> atUsual = letters(usual);
    usual.hide();
    ASSERT_EQ(atLarge.size(), atUsual.size());
    for (std::size_t i = 0; i < atLarge.size(); ++i)
        EXPECT_GE(atLarge[i], 0.9 * atUsual[i]) << usual.FieldEdits[i]->objectName().toStdString();
}
