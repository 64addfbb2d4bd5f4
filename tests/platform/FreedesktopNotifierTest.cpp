#include "PrivateSessionBus.h"

#include "platform/FreedesktopNotifier.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(FreedesktopNotifier, SendsTheMessageToTheNotificationService)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    TestNotificationService service;
    ASSERT_TRUE(service.registerOn(bus.connect(QStringLiteral("notification-service"))));

    FreedesktopNotifier notifier(bus.connect(QStringLiteral("notifier")));
    int fallbacks = 0;
    notifier.setFallback([&fallbacks](const QString&, const QString&) {
        ++fallbacks;
        return true;
    });
    QSignalSpy handled(&notifier, &FreedesktopNotifier::handled);
    notifier.deliver(QStringLiteral("Pause ended"), QStringLiteral("Tracking again"));
    ASSERT_TRUE(handled.wait(20000));

    EXPECT_TRUE(handled.at(0).at(0).toBool());
    EXPECT_EQ(fallbacks, 0);
    ASSERT_EQ(service.calls.size(), 1u);
    EXPECT_EQ(service.calls[0].appName, QStringLiteral("Zentalo"));
    EXPECT_EQ(service.calls[0].summary, QStringLiteral("Pause ended"));
    EXPECT_EQ(service.calls[0].body, QStringLiteral("Tracking again"));
    // Without a sound of its own: the desktop's message sound.
    EXPECT_EQ(service.calls[0].hints,
              (QVariantMap{{QStringLiteral("sound-name"), QStringLiteral("message-new-instant")}}));
    EXPECT_EQ(service.calls[0].timeout, -1);
}

TEST(FreedesktopNotifier, ASoundGoesAsItsFileOrThemeNameHint)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    TestNotificationService service;
    ASSERT_TRUE(service.registerOn(bus.connect(QStringLiteral("notification-service"))));
    FreedesktopNotifier notifier(bus.connect(QStringLiteral("notifier")));
    QSignalSpy handled(&notifier, &FreedesktopNotifier::handled);

    notifier.deliver(QStringLiteral("Alert"), QStringLiteral("Two hours of distraction"),
                     NotificationSound::file(QStringLiteral("/usr/share/zentalo/sad-alert.ogg")));
    notifier.deliver(QStringLiteral("Reminder"), QStringLiteral("Stretch"),
                     NotificationSound::themeName(QStringLiteral("bell")));
    ASSERT_TRUE(QTest::qWaitFor([&handled] { return handled.size() == 2; }, 20000));

    ASSERT_EQ(service.calls.size(), 2u);
    EXPECT_EQ(service.calls[0].hints,
              (QVariantMap{{QStringLiteral("sound-file"), QStringLiteral("/usr/share/zentalo/sad-alert.ogg")}}));
    EXPECT_EQ(service.calls[1].hints, (QVariantMap{{QStringLiteral("sound-name"), QStringLiteral("bell")}}));
}

TEST(FreedesktopNotifier, WithoutTheServiceTheFallbackShowsTheMessage)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    FreedesktopNotifier notifier(bus.connect(QStringLiteral("notifier-alone")));
    QStringList shown;
    notifier.setFallback([&shown](const QString& title, const QString& text) {
        shown << title << text;
        return true;
    });
    QSignalSpy handled(&notifier, &FreedesktopNotifier::handled);
    notifier.deliver(QStringLiteral("Pause ended"), QStringLiteral("Tracking again"));
    ASSERT_TRUE(handled.wait(20000));
    EXPECT_FALSE(handled.at(0).at(0).toBool());
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Pause ended"), QStringLiteral("Tracking again")}));
}

TEST(FreedesktopNotifier, WithoutABusTheFallbackIsUsedAtOnce)
{
    FreedesktopNotifier notifier(QDBusConnection(QStringLiteral("never-connected")));
    QStringList shown;
    notifier.setFallback([&shown](const QString& title, const QString&) {
        shown << title;
        return true;
    });
    notifier.deliver(QStringLiteral("Pause ended"), QStringLiteral("Tracking again"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("Pause ended")});
    // No fallback installed yet: the message is only logged.
    FreedesktopNotifier bare(QDBusConnection(QStringLiteral("never-connected")));
    bare.deliver(QStringLiteral("Pause ended"), QStringLiteral("Tracking again"));
}
