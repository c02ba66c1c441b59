// The .cur reader, as the main window loads Main.cur: any file gives a cursor or a refusal, in
// bounded memory. A cursor read is at most 256 pixels a side with its hot spot on the picture.
// Input: the cursor file.
#include "fuzzing/FuzzSupport.h"
#include "platform/Cursors.h"

#include <QGuiApplication>
#include <QPixmap>

#include <algorithm>
#include <atomic>

// The address sanitizer's allocation hooks; absent from a build without it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*)(const volatile void*, std::size_t), void (*)(const volatile void*)) __attribute__((weak));

namespace {

std::atomic<bool> watching{false};
std::atomic<std::size_t> largest{0};

void OnMalloc(const volatile void*, std::size_t size)
{
    if (!watching) return;
    std::size_t seen = largest;
    while (size > seen && !largest.compare_exchange_weak(seen, size)) { }
}

void OnFree(const volatile void*) { }

bool WatchAllocations()
{
    return __sanitizer_install_malloc_and_free_hooks && __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}

// Pixmaps need the application object; the replay runs without a display too.
void NeedApplication()
{
    static int argc = 3;
    static char name[] = "fuzz_cursor_file", option[] = "-platform", platform[] = "offscreen";
    static char* argv[] = {name, option, platform, nullptr};
    static QGuiApplication app(argc, argv);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NeedApplication();
    static const bool hooked = WatchAllocations();

    largest = 0;
    watching = true;
    const std::optional<QCursor> cursor = platform::ParseCursorFile(fuzz::AsText(data, size));
    watching = false;

    // A 256 x 256 picture in 32 bits is 256 KB; no single allocation needs more than a few times
    // that, or than the file itself.
    if (hooked) FUZZ_CHECK(largest <= std::max<std::size_t>(1 << 20, 2 * size));
    if (cursor) {
        const QPixmap pixmap = cursor->pixmap();
        FUZZ_CHECK(!pixmap.isNull());
        FUZZ_CHECK(pixmap.width() <= 256 && pixmap.height() <= 256);
        const QPoint hot = cursor->hotSpot();
        FUZZ_CHECK(hot.x() >= 0 && hot.y() >= 0 && hot.x() < pixmap.width() && hot.y() < pixmap.height());
    }
    return 0;
}
