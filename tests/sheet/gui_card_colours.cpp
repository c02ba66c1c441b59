// The cards' coloured texts on the card area as the window paints it: a ready card's title and the
// empty sheet's hint read at 4.5:1, on the paper white that the area keeps under every theme.
#include "common/FieldStrings.h"
#include "platform/Colours.h"
#include "sheet/UnitQuelor.h"
#include "tests/sheet/WindowFixture.h"
#include "tests/support/Records.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>
#include <map>

using testing_support::SparseLine;
using testing_support::WriteBytes;

namespace {

class CardColours : public testing_support::WindowTest {
protected:
    void TearDown() override { QApplication::setPalette(previous_); }

    void Open(const std::vector<std::string>& lines)
    {
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        WriteBytes(dir.file("feuille.mst"), bytes);
        dialogs->answerOpen(dir.file("feuille.mst"));
        form->Ouvrir1Click();
    }

    // Within a band of the card area: the colour painted most (the background), and the coloured
    // ink drawn on it that reads the least on it (the strongest tone of a glyph stands for its colour).
    struct Painted {
        QColor background, ink;
    };
    Painted InBand(int top, int height) const
    {
        const QImage area = form->PaintBox()->grab().toImage();
        std::map<QRgb, int> seen;
        for (int y = top; y < top + height && y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x) ++seen[area.pixel(x, y)];
        Painted painted;
        int most = 0;
        for (const auto& [rgb, count] : seen)
            if (count > most) {
                most = count;
                painted.background = QColor(rgb);
            }
        // The most saturated colour of the band: the title's red, not the black of the rest.
        int saturation = -1;
        for (const auto& [rgb, count] : seen) {
            const QColor c(rgb);
            if (c.hsvSaturation() > saturation
                || (c.hsvSaturation() == saturation && c.value() < painted.ink.value())) {
                saturation = c.hsvSaturation();
                painted.ink = c;
            }
        }
        return painted;
    }

    QPalette previous_ = QApplication::palette();
};

} // namespace

// The title of a ready card was pure red, 4.0:1 on the white card.
TEST_F(CardColours, AReadyCardsTitleAndTheEmptySheetsHintReadOnTheCardArea)
{
    QPalette dark(QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    for (const QPalette& palette : {QApplication::style()->standardPalette(), dark}) {
        QApplication::setPalette(palette);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
        form->resize(900, 600);
        form->show();

        // The empty sheet's first line, then a ready card's title line.
        std::vector<Painted> shown = {InBand(0, 40)};
        Open({SparseLine({{field::Name, "Orque"}, {field::Ready, "O"}}, 37)});
        const QRect card = form->CardRect(0);
        ASSERT_TRUE(card.isValid());
        shown.push_back(InBand(card.top(), card.height() / 2));
        for (const Painted& p : shown) {
            const std::string text = p.ink.name().toStdString() + " on " + p.background.name().toStdString();
            EXPECT_EQ(p.background, QColor(Qt::white)) << "paper white under every theme: " << text;
            EXPECT_GT(p.ink.hsvSaturation(), 200) << text;
            EXPECT_GE(platform::ContrastRatio(p.ink, p.background), platform::MinimumTextContrast) << text;
        }
        form->hide();
        form = AnotherWindow();
    }
}
