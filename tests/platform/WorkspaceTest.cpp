#include "platform/Workspace.h"
#include "FakeInputSource.h"
#include "FakeWindowSource.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

WindowInfo window(quint32 id, const QString& className, qint64 pid)
{
    WindowInfo info;
    info.windowId = id;
    info.hasClassHint = true;
    info.classInstance = className.toLower();
    info.className = className;
    info.processId = pid;
    return info;
}

} // namespace

TEST(Workspace, ActivationIsAnotherApplicationOrNone)
{
    FakeWindowSource windows;
    const ApplicationIdentity identity({{QStringLiteral("slack"), QStringLiteral("com.tinyspeck.slackmacgap")}},
                                       DesktopEntries(QStringList()));
    windows.setActiveWindow(window(1, QStringLiteral("Slack"), 50));
    Workspace workspace(windows, identity);
    QSignalSpy activations(&workspace, &Workspace::applicationActivated);

    windows.activate(window(2, QStringLiteral("Slack"), 50));
    EXPECT_EQ(activations.count(), 0);
    windows.activate(window(3, QStringLiteral("Slack"), 51));
    EXPECT_EQ(activations.count(), 1);
    windows.activate(std::nullopt);
    EXPECT_EQ(activations.count(), 2);
    EXPECT_FALSE(workspace.frontmostApplication());
    windows.activate(window(4, QStringLiteral("Slack"), 51));
    EXPECT_EQ(activations.count(), 3);

    const auto front = workspace.frontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->bundleIdentifier, QStringLiteral("com.tinyspeck.slackmacgap"));
    EXPECT_EQ(front->localizedName, QStringLiteral("Slack"));
    EXPECT_EQ(front->windowId, 4u);
}

// A pass asks in a moment the window manager names no window, before the report of that moment came;
// by the time the reports come the window is back. For the pass that found none, that is news.
TEST(Workspace, AWindowBackAfterTheCallerFoundNoneIsAnActivation)
{
    FakeWindowSource windows;
    const ApplicationIdentity identity({}, DesktopEntries(QStringList()));
    const WindowInfo editor = window(1, QStringLiteral("Gedit"), 50);
    windows.setActiveWindow(editor);
    Workspace workspace(windows, identity);
    QSignalSpy activations(&workspace, &Workspace::applicationActivated);

    windows.setActiveWindow(std::nullopt);
    EXPECT_FALSE(workspace.frontmostApplication());
    windows.setActiveWindow(editor);
    windows.reportActiveWindowChange();
    windows.reportActiveWindowChange();
    EXPECT_EQ(activations.count(), 1);

    // Reports that find what the caller found are no news.
    ASSERT_TRUE(workspace.frontmostApplication());
    windows.setActiveWindow(std::nullopt);
    windows.setActiveWindow(editor);
    windows.reportActiveWindowChange();
    windows.reportActiveWindowChange();
    EXPECT_EQ(activations.count(), 1);
}

TEST(Workspace, LostWindowSystemMeansNoFrontmostApplication)
{
    FakeWindowSource windows;
    const ApplicationIdentity identity({}, DesktopEntries(QStringList()));
    windows.setActiveWindow(window(1, QStringLiteral("XTerm"), 5));
    Workspace workspace(windows, identity);
    QSignalSpy lost(&windows, &WindowSource::connectionLost);
    ASSERT_TRUE(workspace.frontmostApplication());

    windows.loseConnection();
    EXPECT_EQ(lost.count(), 1);
    EXPECT_FALSE(workspace.frontmostApplication());
    EXPECT_FALSE(windows.windowList());
}

TEST(FakeWindowSource, FiltersTheListByOwner)
{
    FakeWindowSource windows;
    windows.setWindowList(QList<WindowInfo>{window(1, QStringLiteral("A"), 5), window(2, QStringLiteral("B"), 6),
                                            window(3, QStringLiteral("A"), 5)});
    EXPECT_EQ(windows.windowList()->size(), 3);
    const auto owned = windows.windowList(5);
    ASSERT_TRUE(owned);
    ASSERT_EQ(owned->size(), 2);
    EXPECT_EQ(owned->at(0).windowId, 1u);
    EXPECT_EQ(owned->at(1).windowId, 3u);
}

TEST(FakeInputSource, AnswersWhatTheTestSets)
{
    FakeInputSource input;
    QSignalSpy releases(&input, &InputSource::keyReleased);
    input.setSecondsSinceLastInput(301.5);
    input.setPointerLocation(QPoint(6, 0));
    input.setAlwaysIdle(true);
    input.releaseKey();
    EXPECT_EQ(input.secondsSinceLastInput(), 301.5);
    EXPECT_EQ(input.pointerLocation(), QPoint(6, 0));
    EXPECT_TRUE(input.isAlwaysIdle());
    EXPECT_EQ(releases.count(), 1);
}
