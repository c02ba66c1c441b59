// The icons installed for the desktop: the SVG files are drawn by hand, so they must keep showing
// what the program draws for its window and for a sheet file.
#include "sheet/ToolIcons.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

QImage Drawn(const QIcon& icon, int size)
{
    return icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage FromSvg(const QString& path, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QSvgRenderer svg(path);
    EXPECT_TRUE(svg.isValid()) << path.toStdString();
    QPainter painter(&image);
    svg.render(&painter);
    return image;
}

// The share of pixels whose colour or opacity differs by more than a hair of anti-aliasing.
double DifferingShare(const QImage& a, const QImage& b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int diff = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            if (diff > 12) ++differing;
        }
    return double(differing) / (a.width() * a.height());
}

} // namespace

TEST(PackagedIcons, HandDrawnSvgShowsTheProgramsPicture)
{
    struct Case {
        const char* file;
        QIcon (*icon)();
    };
    const Case cases[] = {
        {"fr.quelor.Quelor.svg", AppIcon},
        {"application-x-quelor-sheet.svg", DocumentIcon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const int size = 128; // large enough for every detail of the drawing, the die's number included
        const QImage drawn = Drawn(c.icon(), size);
        const QImage svg = FromSvg(QStringLiteral(QUELOR_SOURCE_DIR "/packaging/icons/") + QLatin1String(c.file), size);
        ASSERT_EQ(drawn.size(), QSize(size, size));
        EXPECT_LT(DifferingShare(drawn, svg), 0.01);
    }
}
