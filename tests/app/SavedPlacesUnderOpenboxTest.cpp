// The real program under openbox, started with the places of its main window, its invoice window and its
// console kept in the settings file at the ends of the integer range, or larger than any screen and where
// no screen is: each of the three opens wholly on the screen, and About, which keeps no place, still
// opens in the middle of it. One start of the program per case.
#include "ControlPlaces.h"
#include "Keysyms.h"
#include "ProgramUnderOpenbox.h"
#include "TestNames.h"
#include "TestPrinters.h"

#include "core/Localizer.h"

#include <QDir>
#include <QFile>

#include <xcb/xcb.h>

#include <optional>

namespace {

constexpr uint8_t rightButton = 3;

struct SavedPlacesCase {
    const char* name;
    // The place kept for each of the three windows, as QSettings writes a rectangle: x, y, width and height.
    const char* stored;
};

void PrintTo(const SavedPlacesCase& saved, std::ostream* out)
{
    *out << saved.name;
}

class SavedPlacesUnderOpenboxTest : public ProgramUnderOpenbox, public ::testing::WithParamInterface<SavedPlacesCase> {
protected:
    void SetUp() override
    {
        ProgramUnderOpenbox::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        newInvoicePlace = newInvoiceButtonPlace();
        ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("config/Zentalo"))));
        QFile settings(home.filePath(QStringLiteral("config/Zentalo/Zentalo.conf")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        QByteArray text("[General]\n");
        for (const char* key : {"mainWindowGeometry", "invoiceWindowGeometry", "consoleWindowGeometry"})
            text += QByteArray(key) + "=@Rect(" + GetParam().stored + ")\n";
        ASSERT_EQ(settings.write(text), text.size());
    }

    void TearDown() override
    {
        stopIfRunning(program.get());
        ProgramUnderOpenbox::TearDown();
    }

    void waitForManagedWindow(const QString& title, std::optional<xcb_window_t>& window)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return (window = managedWindowTitled(title)).has_value(); }, 15000))
            << title.toStdString() << " did not come up\n"
            << logText().toStdString();
    }

    void close(xcb_window_t window)
    {
        sendToWindowManager(window, "_NET_CLOSE_WINDOW", {0, 2, 0, 0, 0});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !isViewable(window); }, 10000));
    }

    void expectWhollyOnTheScreen(xcb_window_t window, const QString& picture)
    {
        const QRect frame = settledFrameOf(window);
        saveScreen(picture);
        EXPECT_TRUE(screenArea().contains(frame)) << ::testing::PrintToString(frame);
    }

    ControlPlace newInvoicePlace;
    std::unique_ptr<QProcess> program;
    std::optional<xcb_window_t> main;
};

TEST_P(SavedPlacesUnderOpenboxTest, EachWindowOpensWhollyOnTheScreenAndAboutInItsMiddle)
{
    const QString name = QString::fromLatin1(GetParam().name);
    ASSERT_NO_FATAL_FAILURE(launchUntilTheMainWindowIsActive(program, main));
    {
        SCOPED_TRACE("main window");
        expectWhollyOnTheScreen(*main, QStringLiteral("saved-%1-main.png").arg(name));
    }

    {
        SCOPED_TRACE("console");
        ASSERT_TRUE(giveKeysTo(*main));
        harness->press({controlKeysym, shiftKeysym}, 'l');
        std::optional<xcb_window_t> console;
        ASSERT_NO_FATAL_FAILURE(waitForManagedWindow(Localizer::text(QStringLiteral("console.window.title")), console));
        expectWhollyOnTheScreen(*console, QStringLiteral("saved-%1-console.png").arg(name));
        ASSERT_NO_FATAL_FAILURE(close(*console));
    }

    // About, from the app menu at the free end of the main window's toolbar.
    {
        SCOPED_TRACE("About");
        ASSERT_TRUE(giveKeysTo(*main));
        const QRect inside = areaOf(*main);
        harness->click(inside.right() - 4, inside.top() + 4, rightButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menuIsShown(); }, 10000));
        harness->press({}, downKeysym);
        harness->press({}, returnKeysym);
        std::optional<xcb_window_t> about;
        ASSERT_NO_FATAL_FAILURE(waitForManagedWindow(Localizer::text(QStringLiteral("about.window.title")), about));
        const QRect frame = settledFrameOf(*about);
        saveScreen(QStringLiteral("saved-%1-about.png").arg(name));
        // Centred; the frame's height is estimated before the window manager framed it.
        EXPECT_NEAR(frame.center().x(), screenArea().center().x(), 2) << ::testing::PrintToString(frame);
        EXPECT_NEAR(frame.center().y(), screenArea().center().y(), 20) << ::testing::PrintToString(frame);
        ASSERT_NO_FATAL_FAILURE(close(*about));
    }

    // A new invoice without a project, from the Advanced screen.
    {
        SCOPED_TRACE("invoice");
        ASSERT_TRUE(giveKeysTo(*main));
        harness->press({controlKeysym}, '4');
        ASSERT_TRUE(QTest::qWaitFor([&] { return areaOf(*main).size() == newInvoicePlace.windowSize; }, 10000))
            << "the Advanced screen's window is " << ::testing::PrintToString(areaOf(*main));
        const QPoint button = areaOf(*main).topLeft() + newInvoicePlace.centre;
        harness->click(button.x(), button.y());
        std::optional<xcb_window_t> invoice;
        ASSERT_NO_FATAL_FAILURE(
            waitForManagedWindow(Localizer::text(QStringLiteral("invoice.window.title.create"))
                                     .arg(Localizer::text(QStringLiteral("invoice.window.title.no-project"))),
                                 invoice));
        expectWhollyOnTheScreen(*invoice, QStringLiteral("saved-%1-invoice.png").arg(name));
    }
}

INSTANTIATE_TEST_SUITE_P(
    SavedPlaces, SavedPlacesUnderOpenboxTest,
    ::testing::Values(SavedPlacesCase{"XAtTheLeastInteger", "-2147483648 99 900 600"},
                      SavedPlacesCase{"YAtTheLeastInteger", "99 -2147483648 900 600"},
                      SavedPlacesCase{"EveryFigureTheLargestInteger", "2147483647 2147483647 2147483647 2147483647"},
                      SavedPlacesCase{"LargerThanAnyScreenWhereNoneIs", "-5000 3000 100000 100000"}),
    TestNames::ByName());

} // namespace
