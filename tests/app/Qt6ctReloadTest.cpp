// The real program under qt6ct, the settings tool many desktops without their own Qt integration use:
// when qt6ct's settings are applied while the program runs (its Apply button rewrites its settings
// file, and qt6ct reloads them in every running program), each screen of the main window and the
// console look as they did before.
#include "ProgramUnderOpenbox.h"

#include "core/Localizer.h"

#include <QImage>
#include <QLibraryInfo>
#include <QSaveFile>
#include <QTime>

#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <optional>

namespace {

constexpr quint32 controlKeysym = 0xffe3;
constexpr quint32 shiftKeysym = 0xffe1;
constexpr int screenCount = 5;

class Qt6ctReloadTest : public ProgramUnderOpenbox {
protected:
    static QString darkerScheme() { return QStringLiteral("/usr/share/qt6ct/colors/darker.conf"); }

    void SetUp() override
    {
        const QString plugin =
            QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath)).filePath(QStringLiteral("platformthemes/libqt6ct.so"));
        if (!QFile::exists(plugin) || !QFile::exists(darkerScheme()))
            GTEST_SKIP() << "qt6ct is not installed (scripts/setup --tests installs it)";
        ProgramUnderOpenbox::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("config/qt6ct"))));
        ASSERT_TRUE(writeQt6ctSettings());
        ASSERT_TRUE(observeHalfADayAway());
        environment.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("qt6ct"));
        // qt6ct says when it reloads its settings.
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt6ct.debug=true"));
    }

    void TearDown() override
    {
        if (program && program->state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
            program->waitForFinished(15000);
        }
        ProgramUnderOpenbox::TearDown();
    }

    // The dark scheme in the Fusion style, written as qt6ct writes it: a new file put in the old one's
    // place, which is what qt6ct watches for.
    bool writeQt6ctSettings()
    {
        QSaveFile file(home.filePath(QStringLiteral("config/qt6ct/qt6ct.conf")));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(QStringLiteral("[Appearance]\ncolor_scheme_path=%1\ncustom_palette=true\nstyle=Fusion\n"
                                  "standard_dialogs=default\n")
                       .arg(darkerScheme())
                       .toUtf8());
        return file.commit();
    }

    // Nothing is tracked while the pictures are taken: the program observes one minute half a day
    // away, so every screen shows the same data before and after the reload.
    bool observeHalfADayAway()
    {
        const int now = QTime::currentTime().msecsSinceStartOfDay() / 1000;
        const int start = std::min((now + 12 * 3600) % 86400, 86400 - 60);
        QFile settings(home.filePath(QStringLiteral("config/Zentalo/Zentalo.conf")));
        return QDir().mkpath(QFileInfo(settings).path()) && settings.open(QIODevice::WriteOnly) &&
               settings.write(QStringLiteral("[General]\nhoursToObserveStart=%1\nhoursToObserveEnd=%2\n")
                                  .arg(start)
                                  .arg(start + 60)
                                  .toLatin1()) > 0;
    }

    // The window the window manager manages under that title, once it is shown and active.
    std::optional<xcb_window_t> activeWindowTitled(const QString& title)
    {
        const std::optional<xcb_window_t> active = activeWindow();
        if (active && isViewable(*active) &&
            QString::fromUtf8(text(*active, "_NET_WM_NAME", harness->atom("UTF8_STRING"))) == title)
            return active;
        return std::nullopt;
    }

    // The window's picture once two pictures a little apart are the same.
    QImage settledPicture(xcb_window_t window)
    {
        QImage last = pictureOf(window);
        for (int attempt = 0; attempt < 40; ++attempt) {
            QTest::qWait(250);
            QImage now = pictureOf(window);
            if (!now.isNull() && now == last)
                return now;
            last = std::move(now);
        }
        return last;
    }

    // Each screen of the main window in turn, chosen with its keyboard shortcut.
    QList<QImage> screenPictures(xcb_window_t window, const QString& when)
    {
        QList<QImage> pictures;
        for (int screen = 1; screen <= screenCount; ++screen) {
            harness->press({controlKeysym}, '0' + screen);
            pictures.append(settledPicture(window));
            keepPicture(pictures.last(), QStringLiteral("qt6ct-screen-%1-%2.png").arg(screen).arg(when));
        }
        return pictures;
    }

    static double differingShare(const QImage& before, const QImage& after)
    {
        if (before.size() != after.size() || before.isNull())
            return 1;
        qint64 differing = 0;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x)
                differing += before.pixel(x, y) != after.pixel(x, y);
        return double(differing) / (double(before.width()) * before.height());
    }

    std::unique_ptr<QProcess> program;
};

TEST_F(Qt6ctReloadTest, TheScreensAndTheConsoleLookAsBeforeWhenQt6ctAppliesItsSettings)
{
    // The pointer stays off the windows, so nothing is drawn hovered.
    harness->movePointerTo(0, screenArea().bottom());
    program = launch();
    ASSERT_TRUE(program->waitForStarted(5000));
    std::optional<xcb_window_t> main;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (main = activeWindowTitled(QStringLiteral("Zentalo"))).has_value(); }, 30000))
        << logText().toStdString();
    const QList<QImage> screensBefore = screenPictures(*main, QStringLiteral("before"));
    const QString consoleTitle = Localizer::text(QStringLiteral("console.window.title"));
    harness->press({controlKeysym, shiftKeysym}, 'l');
    std::optional<xcb_window_t> console;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (console = activeWindowTitled(consoleTitle)).has_value(); }, 10000));
    const QImage consoleBefore = settledPicture(*console);
    keepPicture(consoleBefore, QStringLiteral("qt6ct-console-before.png"));

    QByteArray output;
    ASSERT_TRUE(writeQt6ctSettings());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            output += program->readAll();
            return output.contains("updating settings");
        },
        15000))
        << output.toStdString();
    QTest::qWait(500);

    const QImage consoleAfter = settledPicture(*console);
    keepPicture(consoleAfter, QStringLiteral("qt6ct-console-after.png"));
    EXPECT_LT(differingShare(consoleBefore, consoleAfter), 0.01);
    sendToWindowManager(*console, "_NET_CLOSE_WINDOW", {0, 2, 0, 0, 0});
    sendToWindowManager(*main, "_NET_ACTIVE_WINDOW", {2, 0, 0, 0, 0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindowTitled(QStringLiteral("Zentalo")).has_value(); }, 10000));
    const QList<QImage> screensAfter = screenPictures(*main, QStringLiteral("after"));
    for (int screen = 0; screen < screenCount; ++screen)
        EXPECT_LT(differingShare(screensBefore.at(screen), screensAfter.at(screen)), 0.01) << "screen " << screen + 1;
}

} // namespace
