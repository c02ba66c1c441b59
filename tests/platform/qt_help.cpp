// The help window: the help file shown at a context, one window reused, a missing file reported.
#include "platform/HelpViewer.h"

#include "platform/Cp1252.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace platform;

namespace {

const std::string HelpFile = std::string(QUELOR_SOURCE_DIR) + "/tests/platform/fixtures/qt_help.html";

QWidget* Viewer()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("HelpViewer"))
            return w;
    // It may hang on a modal window for the moment.
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QStringLiteral("HelpViewer"))
            return w;
    return nullptr;
}

// Where the first occurrence of a text sits in the browser's viewport.
QRect Where(QTextBrowser& browser, const QString& text)
{
    const QTextCursor found = browser.document()->find(text);
    return found.isNull() ? QRect() : browser.cursorRect(found);
}

bool InView(QTextBrowser& browser, const QString& text)
{
    const QRect r = Where(browser, text);
    return !r.isNull() && r.top() >= 0 && r.bottom() <= browser.viewport()->height();
}

} // namespace

TEST(HelpViewer, OpensAtTheContextAndReusesItsWindow)
{
    OpenHelp(HelpFile, "IDH_Preparer");
    QWidget* viewer = Viewer();
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Aide de Quelor"));
    auto* browser = viewer->findChild<QTextBrowser*>();
    ASSERT_TRUE(browser);
    // The file is Windows-1252: its accents, "œ" and "€" read right.
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral(u"Préparation du monstre")));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral(u"« œuvre » coûtent 5 €")));
    EXPECT_GT(browser->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(InView(*browser, QStringLiteral(u"Préparation du monstre")));
    EXPECT_FALSE(InView(*browser, QStringLiteral(u"Généralités")));

    OpenHelp(HelpFile, "IDH_Generalites");
    EXPECT_EQ(Viewer(), viewer);
    EXPECT_TRUE(InView(*browser, QStringLiteral(u"Généralités")));
    EXPECT_FALSE(InView(*browser, QStringLiteral(u"Préparation du monstre")));

    // Closed, it opens again.
    viewer->close();
    OpenHelp(HelpFile, "IDH_Preparer");
    ASSERT_TRUE(Viewer());
    EXPECT_TRUE(Viewer()->isVisible());
    Viewer()->close();
}

TEST(HelpViewer, StaysUsableUnderAModalWindowAndOutlivesIt)
{
    // A modal window blocks every window but its own: the help hangs on it while it is shown.
    auto modal = std::make_unique<QDialog>();
    modal->setWindowModality(Qt::ApplicationModal);
    modal->show();
    ASSERT_EQ(QApplication::activeModalWidget(), modal.get());
    OpenHelp(HelpFile, "IDH_Preparer");
    QWidget* viewer = Viewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->parentWidget(), modal.get());
    EXPECT_TRUE(viewer->isVisible());

    modal->hide();
    EXPECT_EQ(viewer->parentWidget(), nullptr);
    EXPECT_TRUE(viewer->isVisible());
    modal.reset();
    EXPECT_EQ(Viewer(), viewer);
    viewer->close();
}

TEST(HelpViewer, MissingFileIsReported)
{
    testing_support::TempDir dir;
    for (const std::string& path : {dir.file("Quelor.hlp"), dir.path()}) {
        SCOPED_TRACE(path);
        testing_support::ScriptedDialogs dialogs;
        dialogs->answerMessage(ModalResult::OK);
        OpenHelp(path, "IDH_Generalites");
        const auto shown = dialogs->messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, MsgKind::Error);
        EXPECT_EQ(shown[0].text, "Impossible de trouver le fichier d'aide " + path);
        EXPECT_EQ(shown[0].buttons, unsigned(mbOK));
    }
}
