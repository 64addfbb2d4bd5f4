#include "app/window/WindowNavigation.h"

#include <array>

namespace {

constexpr int screenCount = 5;

const std::array<QString, screenCount>& toolbarIdentifiers()
{
    static const std::array<QString, screenCount> identifiers = {
        QStringLiteral("dashboard.btn"), QStringLiteral("history.btn"), QStringLiteral("timesheet.btn"),
        QStringLiteral("advanced.btn"), QStringLiteral("settings.btn")};
    return identifiers;
}

} // namespace

std::optional<WindowScreen> WindowNavigation::screenForToolbarIdentifier(const QString& identifier)
{
    const auto& identifiers = toolbarIdentifiers();
    for (int index = 0; index < screenCount; ++index) {
        if (identifiers[size_t(index)] == identifier)
            return WindowScreen(index);
    }
    return std::nullopt;
}

QString WindowNavigation::toolbarIdentifier(WindowScreen screen)
{
    return toolbarIdentifiers()[size_t(screen)];
}

std::optional<WindowScreen> WindowNavigation::screenForMenuTag(int tag, WindowScreen current)
{
    if (tag >= 1 && tag <= screenCount)
        return WindowScreen(tag - 1);
    if (tag == nextTag)
        return WindowScreen((int(current) + 1) % screenCount);
    if (tag == previousTag)
        return WindowScreen((int(current) + screenCount - 1) % screenCount);
    return std::nullopt;
}

int WindowNavigation::menuTag(WindowScreen screen)
{
    return int(screen) + 1;
}

QRect WindowNavigation::frameForScreen(const QRect& currentGeometry, const QSize& screenSize, int toolbarHeight)
{
    return {currentGeometry.topLeft(), QSize(screenSize.width(), screenSize.height() + toolbarHeight)};
}
