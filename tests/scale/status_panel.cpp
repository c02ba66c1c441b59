// The status bar panel of the print commands over a long run of pages: every dot is kept, but a
// line that already runs past the panel is not painted again for each dot.
#include "platform/Cp1252.h"
#include "platform/Text.h"
#include "printing/PrintCommands.h"

#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <gtest/gtest.h>
#include <memory>

namespace {

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

class StatusLabel : public ::testing::Test {
protected:
    void SetUp() override
    {
        label->setFixedWidth(120);
        label->show();
        QApplication::processEvents();
        panel = LabelStatusPanel(*label);
    }

    std::unique_ptr<QLabel> label = std::make_unique<QLabel>();
    StatusPanel panel;
    PaintCounter counter{label.get()};
};

TEST_F(StatusLabel, ShowsEachChangeAtOnceWhileTheTextFits)
{
    auto paintedBy = [&](auto change) {
        const int before = counter.paints;
        change();
        return counter.paints > before;
    };
    EXPECT_TRUE(paintedBy([&] { panel.set("Impression Page 1"); }));
    EXPECT_TRUE(paintedBy([&] { panel.set(""); }));
    EXPECT_TRUE(paintedBy([&] { panel.append("."); }));
    EXPECT_TRUE(paintedBy([&] { panel.append("."); }));
    EXPECT_EQ(label->text(), "..");
}

TEST_F(StatusLabel, KeepsEveryDotButStopsPaintingPastTheEdge)
{
    const int dots = 1000;
    const int start = counter.paints;
    for (int i = 0; i < dots; ++i) panel.append(".");
    EXPECT_EQ(label->text(), QString(dots, QLatin1Char('.')));
    EXPECT_EQ(panel.text(), std::string(dots, '.'));
    // A paint for each dot that shows, and one for the first that does not.
    int fit = 0;
    const int width = label->contentsRect().width();
    while (label->fontMetrics().horizontalAdvance(QString(fit + 1, QLatin1Char('.'))) <= width) ++fit;
    EXPECT_GE(counter.paints - start, fit);
    EXPECT_LE(counter.paints - start, fit + 1);

    // What was left unpainted is painted with the next events.
    const int afterDots = counter.paints;
    QApplication::processEvents();
    EXPECT_GT(counter.paints, afterDots);

    // Another text is shown at once.
    const int before = counter.paints;
    panel.set(platform::Ansi("Préparation de l'impression"));
    EXPECT_EQ(counter.paints, before + 1);
    EXPECT_EQ(label->text(), QString::fromUtf8("Préparation de l'impression"));
}

TEST_F(StatusLabel, ALabelThatIsGoneIsLeftAlone)
{
    label.reset();
    panel.append(".");
    panel.set("Impression Page 2");
    EXPECT_EQ(panel.text(), "");
}

} // namespace
