#include "common/desktop.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace common {
namespace {
std::optional<int>& FakeWidth() {
    static std::optional<int> width;
    return width;
}
}  // namespace

int DesktopWidth() {
    if (FakeWidth())
        return *FakeWidth();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    // The virtual geometry spans every screen of the desktop.
    return screen->virtualGeometry().width();
}

void SetDesktopWidthForTesting(std::optional<int> width) { FakeWidth() = width; }

}  // namespace common
