// Build tool: renders the drawn pictures of the window and of a sheet file into the PNG files of
// an icon theme, so that no picture is kept twice.
//   render_icons OUTDIR APP_NAME DOCUMENT_NAME SIZE...
// writes OUTDIR/<SIZE>x<SIZE>/apps/APP_NAME.png and OUTDIR/<SIZE>x<SIZE>/mimetypes/DOCUMENT_NAME.png.
#include "sheet/ToolIcons.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <cstdio>

namespace {

bool Write(const QIcon& icon, int size, const QString& path)
{
    const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
    if (image.size() != QSize(size, size)) {
        std::fprintf(stderr, "render_icons: %s drawn at %dx%d instead of %d\n", qPrintable(path), image.width(),
            image.height(), size);
        return false;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !image.save(path, "PNG")) {
        std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fputs("usage: render_icons OUTDIR APP_NAME DOCUMENT_NAME SIZE...\n", stderr);
        return 2;
    }
    // A build needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString appName = QString::fromLocal8Bit(argv[2]);
    const QString documentName = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size <= 0) {
            std::fprintf(stderr, "render_icons: not a size: %s\n", argv[i]);
            return 2;
        }
        const QString folder = QStringLiteral("%1/%2x%2/").arg(out).arg(size);
        if (!Write(AppIcon(), size, folder + QStringLiteral("apps/") + appName + QStringLiteral(".png"))
            || !Write(
                DocumentIcon(), size, folder + QStringLiteral("mimetypes/") + documentName + QStringLiteral(".png")))
            return 1;
    }
    return 0;
}
