// The real program under qt6ct, the settings tool many desktops without their own Qt integration use:
// when qt6ct's settings are applied while the program runs (its Apply button rewrites its settings
// file, and qt6ct reloads them in every running program), each screen of the main window and the
// console look as they did before. On a small screen, started on qt6ct's dark scheme, the period
// control's calendar shows every weekday name and day readably and the scroll bar's handle stands out
// from its groove, before the settings are applied and after. Ctrl+Q asks whether to quit there as
// everywhere, though qt6ct's key scheme has no Quit key.
#include "FakeDialogs.h"
#include "Keysyms.h"
#include "ModelFixture.h"
#include "ProgramUnderOpenbox.h"
#include "ReadableTexts.h"

#include "app/window/ScreenScrollArea.h"
#include "app/window/WindowController.h"
#include "app/window/WindowViewModel.h"
#include "core/Localizer.h"
#include "reports/DashboardController.h"
#include "shell/base/CustomPopover.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/selectors/PeriodPopoverController.h"
#include "shell/selectors/PeriodSelectorController.h"

#include <QDateTime>
#include <QImage>
#include <QLibraryInfo>
#include <QSaveFile>
#include <QTime>

#include <xcb/xcb.h>

#include <algorithm>
#include <optional>

namespace {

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
        stopIfRunning(program.get());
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

    // Tells qt6ct its settings changed, as its Apply button does, and waits until qt6ct in the program
    // has begun to take them in; a settled picture afterwards shows what the program made of them.
    void applyQt6ctSettings()
    {
        QByteArray output;
        ASSERT_TRUE(writeQt6ctSettings());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                output += program->readAll();
                return output.contains("updating settings");
            },
            15000))
            << output.toStdString();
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
    std::optional<xcb_window_t> main;
    ASSERT_NO_FATAL_FAILURE(launchUntilTheMainWindowIsActive(program, main));
    const QList<QImage> screensBefore = screenPictures(*main, QStringLiteral("before"));
    const QString consoleTitle = Localizer::text(QStringLiteral("console.window.title"));
    harness->press({controlKeysym, shiftKeysym}, 'l');
    std::optional<xcb_window_t> console;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (console = activeWindowTitled(consoleTitle)).has_value(); }, 10000));
    const QImage consoleBefore = settledPicture(*console);
    keepPicture(consoleBefore, QStringLiteral("qt6ct-console-before.png"));

    applyQt6ctSettings();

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

// qt6ct follows the Windows key scheme, which gives no Quit key: Ctrl+Q in the main window asks whether to
// quit all the same, as on every desktop, and Return (Quit) quits.
TEST_F(Qt6ctReloadTest, CtrlQAsksWhetherToQuitAndQuits)
{
    std::optional<xcb_window_t> main;
    ASSERT_NO_FATAL_FAILURE(launchUntilTheMainWindowIsActive(program, main));
    const std::vector<xcb_window_t> known = programWindows(program->processId());
    harness->press({controlKeysym}, 'q');
    std::optional<xcb_window_t> question;
    ASSERT_NO_FATAL_FAILURE(waitForDialogOver(program->processId(), *main, known, question));
    saveScreen(QStringLiteral("qt6ct-quit-question.png"));
    harness->press({}, returnKeysym);
    EXPECT_TRUE(program->waitForFinished(15000)) << describeWindows();
}

// The Dashboard as the program lays it out in a window of a given size, made here over a model of its
// own, with its period control's calendar open: where a person clicks to open the calendar, where
// the calendar's days and the screen's scroll bar lie.
class DashboardLayout {
public:
    explicit DashboardLayout(const QSize& windowSize)
    {
        fixture.clock.setNowMs(QDateTime::currentMSecsSinceEpoch());
        fixture.start();
        window = std::make_unique<WindowController>(std::make_unique<WindowViewModel>(*fixture.model),
                                                    ScreenServices{dialogs, {}, {}});
        window->onMenuItems(WindowNavigation::menuTag(WindowScreen::dashboard));
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->setMinimumSize(0, 0);
        window->resize(windowSize);
        QCoreApplication::processEvents();
        PeriodSelectorController& selector = *window->dashboard()->periodSelectorController();
        selector.onPopupValueChanged(
            selector.periodPopup()->findData(DisplayPeriod::customRange, StyledPopUpButton::TagRole));
        QCoreApplication::processEvents();
    }

    QPoint periodPopupCentre() const
    {
        const StyledPopUpButton& popup = *selector().periodPopup();
        return popup.mapTo(window.get(), popup.rect().center());
    }
    CustomPopover& calendarPopover() const { return *selector().periodPopover(); }
    const QCalendarWidget& calendar() const { return *selector().periodPopoverController()->datePicker(); }
    const QScrollBar& scrollBar() const { return *window->scrollArea(WindowScreen::dashboard)->verticalScrollBar(); }
    const QWidget& mainWindow() const { return *window; }

private:
    PeriodSelectorController& selector() const { return *window->dashboard()->periodSelectorController(); }

    ModelFixture fixture;
    FakeDialogs dialogs;
    std::unique_ptr<WindowController> window;
};

// On a 1024 x 600 screen every screen of the main window scrolls.
class Qt6ctOnASmallScreenTest : public Qt6ctReloadTest {
protected:
    Qt6ctOnASmallScreenTest() { server.setScreenSize(QSize(1024, 600)); }

    // Every weekday name and day of the calendar as the program shows it reads on its background.
    void expectEveryDayReads(const QImage& picture, const DashboardLayout& layout)
    {
        const QList<ShownText> cells = calendarCells(layout.calendar(), layout.calendarPopover(), picture);
        EXPECT_EQ(cells.size(), 7 + 42);
        for (const ShownText& cell : cells)
            EXPECT_GE(cell.contrast, ColorContrast::readableRatio) << cell.description.toStdString();
    }
};

TEST_F(Qt6ctOnASmallScreenTest, TheCalendarAndTheScrollBarReadOnTheDarkSchemeAndAfterItIsApplied)
{
    std::optional<xcb_window_t> main;
    ASSERT_NO_FATAL_FAILURE(launchUntilTheMainWindowIsActive(program, main));
    const QImage dashboard = settledPicture(*main);
    const DashboardLayout layout(dashboard.size());
    keepPicture(dashboard, QStringLiteral("qt6ct-small-dashboard-before.png"));
    ASSERT_TRUE(layout.scrollBar().isVisible());
    EXPECT_GE(handleContrast(layout.scrollBar(), layout.mainWindow(), dashboard), standsOutRatio);

    // The "Custom…" entry of the period control, chosen as a person does, opens the calendar: a
    // click opens the list of periods (a pop-up far taller than a tool tip), End and Return choose
    // its last entry. The pointer leaves the list once it is open, so it neither picks an entry nor
    // brings up a tool tip over the calendar.
    const QSize calendarSize = layout.calendarPopover().size();
    const auto popupTallerThan = [&](int height) {
        const std::optional<xcb_window_t> shown = largestShownPopup();
        return shown && areaOf(*shown).height() > height;
    };
    const QPoint popup = areaOf(*main).topLeft() + layout.periodPopupCentre();
    harness->click(popup.x(), popup.y());
    ASSERT_TRUE(QTest::qWaitFor([&] { return popupTallerThan(calendarSize.height() / 2); }, 10000));
    harness->movePointerTo(0, screenArea().bottom());
    harness->press({}, endKeysym);
    harness->press({}, returnKeysym);
    // The calendar is the largest pop-up, laid out as here.
    std::optional<xcb_window_t> calendar;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            calendar = largestShownPopup();
            return calendar && areaOf(*calendar).width() >= calendarSize.width() &&
                   areaOf(*calendar).height() >= calendarSize.height();
        },
        10000));
    const QImage calendarBefore = settledPicture(*calendar);
    keepPicture(calendarBefore, QStringLiteral("qt6ct-small-calendar-before.png"));
    ASSERT_EQ(calendarBefore.size(), calendarSize);
    expectEveryDayReads(calendarBefore, layout);

    applyQt6ctSettings();

    const QImage calendarAfter = settledPicture(*calendar);
    keepPicture(calendarAfter, QStringLiteral("qt6ct-small-calendar-after.png"));
    expectEveryDayReads(calendarAfter, layout);
    const QImage dashboardAfter = settledPicture(*main);
    keepPicture(dashboardAfter, QStringLiteral("qt6ct-small-dashboard-after.png"));
    EXPECT_GE(handleContrast(layout.scrollBar(), layout.mainWindow(), dashboardAfter), standsOutRatio);
}

} // namespace
