#include "platform/X11AxBackend.h"
#include "X11Fixture.h"
#include "platform/X11WindowSource.h"

#include <gtest/gtest.h>

namespace {

template <typename T> std::optional<T> read(X11AxBackend& backend, const AxElementRef& element, const QString& name)
{
    const AxRead value = backend.attribute(element, name);
    if (const auto* typed = std::get_if<T>(&value.value))
        return *typed;
    return std::nullopt;
}

class X11AxBackendTest : public X11Fixture {};

TEST_F(X11AxBackendTest, AnswersAnApplicationsFocusedWindowAndItsTitle)
{
    const xcb_window_t behind = makeWindow(QStringLiteral("Editor"), 500, QStringLiteral("Background — Editor"));
    X11Harness::WindowSpec spec;
    spec.className = QStringLiteral("Editor");
    spec.pid = 500;
    spec.utf8Title = QStringLiteral("Réunion — Editor");
    spec.x = 40;
    spec.y = 30;
    spec.width = 300;
    spec.height = 200;
    const xcb_window_t active = harness->createWindow(spec);
    X11Harness::WindowSpec legacy;
    legacy.className = QStringLiteral("Old");
    legacy.pid = 600;
    legacy.latin1Title = QByteArray("legacy title");
    const xcb_window_t old = harness->createWindow(legacy);
    harness->setStacking({behind, old, active});
    harness->setActiveWindow(active);
    harness->roundTrip();

    X11WindowSource windows(server.display());
    X11AxBackend backend(windows);
    EXPECT_TRUE(backend.isTrusted());

    const AxElementRef app = backend.applicationElement(500);
    ASSERT_NE(app, nullptr);
    const auto window = read<AxElementRef>(backend, app, AxAttribute::focusedWindow);
    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(read<QString>(backend, *window, AxAttribute::role), AxRole::window);
    EXPECT_EQ(read<QString>(backend, *window, AxAttribute::title), QStringLiteral("Réunion — Editor"));
    EXPECT_EQ(read<QPointF>(backend, *window, AxAttribute::position), QPointF(40, 30));
    EXPECT_EQ(read<QSizeF>(backend, *window, AxAttribute::size), QSizeF(300, 200));
    // Nothing below a window exists here.
    EXPECT_EQ(backend.attribute(*window, AxAttribute::children).error, AxError::notAvailable);
    EXPECT_EQ(backend.attribute(*window, AxAttribute::url).error, AxError::notAvailable);

    const AxRead both = backend.attributeValues(app, AxAttribute::windows, 0, 999);
    ASSERT_TRUE(std::holds_alternative<AxElementList>(both.value));
    EXPECT_EQ(std::get<AxElementList>(both.value).size(), 2);

    // An application that is not active answers its frontmost window, titled by WM_NAME.
    const auto other = read<AxElementRef>(backend, backend.applicationElement(600), AxAttribute::focusedWindow);
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(read<QString>(backend, *other, AxAttribute::title), QStringLiteral("legacy title"));

    EXPECT_EQ(backend.attribute(backend.applicationElement(700), AxAttribute::focusedWindow).error, AxError::noValue);
    EXPECT_FALSE(backend.setAttribute(app, AxAttribute::manualAccessibility, true));
}

TEST_F(X11AxBackendTest, WithoutTheWindowSystemThereIsNoApplication)
{
    X11WindowSource windows(server.display());
    X11AxBackend backend(windows);
    killServer();
    windows.activeWindow();
    EXPECT_EQ(backend.applicationElement(500), nullptr);
}

} // namespace
