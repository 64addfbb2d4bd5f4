// The real program under openbox, on a light desktop and on a dark one: Tab in the main window shows
// the focus as a frame around the control it reached, and goes through the Dashboard as it reads,
// from the period control at the start of the top row down the screen; in the quit question, which
// takes the desktop's look, the frame shows round the button that has the focus, not round the row.
#include "Keysyms.h"
#include "KitTestSupport.h"
#include "ProgramUnderOpenbox.h"
#include "TestNames.h"

#include "shell/kit/ThemeManager.h"

#include <QDir>
#include <QImage>
#include <QLibraryInfo>
#include <QSaveFile>

#include <xcb/xcb.h>

#include <iostream>
#include <optional>
#include <vector>

namespace {

constexpr uint8_t rightButton = 3;

struct DesktopCase {
    const char* name;
    // qt6ct's colour scheme, a dark one; none for the light desktop of the X server as it starts.
    const char* colourScheme;
    friend void PrintTo(const DesktopCase& desktop, std::ostream* out) { *out << desktop.name; }
};

class KeyboardFocusUnderOpenboxTest : public ProgramUnderOpenbox, public ::testing::WithParamInterface<DesktopCase> {
protected:
    void SetUp() override
    {
        if (const char* scheme = GetParam().colourScheme) {
            const QString plugin = QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath))
                                       .filePath(QStringLiteral("platformthemes/libqt6ct.so"));
            if (!QFile::exists(plugin) || !QFile::exists(QString::fromLatin1(scheme)))
                GTEST_SKIP() << "qt6ct is not installed (scripts/setup --tests installs it)";
        }
        ProgramUnderOpenbox::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (const char* scheme = GetParam().colourScheme) {
            ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("config/qt6ct"))));
            QSaveFile file(home.filePath(QStringLiteral("config/qt6ct/qt6ct.conf")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral("[Appearance]\ncolor_scheme_path=%1\ncustom_palette=true\nstyle=Fusion\n")
                           .arg(QString::fromLatin1(scheme))
                           .toUtf8());
            ASSERT_TRUE(file.commit());
            environment.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("qt6ct"));
        }
    }

    void TearDown() override
    {
        stopIfRunning(program.get());
        ProgramUnderOpenbox::TearDown();
    }

    // Where the window shows the focus frame's colour: the frame's outline, if one is drawn.
    std::optional<QRect> focusFrameIn(xcb_window_t window)
    {
        const QRect found = extentOfColour(pictureOf(window), ThemeManager::sharedInstance().keyboardFocus());
        // A frame is a ring: it reaches round a control, not a few stray pixels.
        if (found.width() < 8 || found.height() < 8)
            return std::nullopt;
        return found;
    }

    std::unique_ptr<QProcess> program;
};

TEST_P(KeyboardFocusUnderOpenboxTest, TabShowsTheFocusFrameInReadingOrder)
{
    std::optional<xcb_window_t> main;
    ASSERT_NO_FATAL_FAILURE(launchUntilTheMainWindowIsActive(program, main));
    // The window opens with no control focused.
    ASSERT_FALSE(focusFrameIn(*main));

    std::vector<QRect> frames;
    for (int press = 0; press < 40; ++press) {
        harness->press({}, tabKeysym);
        std::optional<QRect> frame;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (frame = focusFrameIn(*main)).has_value() && (frames.empty() || *frame != frames.back()); },
            10000))
            << "no frame after Tab " << press + 1;
        if (press == 0)
            keepPicture(pictureOf(*main),
                        QStringLiteral("keyboard-focus-%1.png").arg(QString::fromLatin1(GetParam().name)));
        if (!frames.empty() && *frame == frames.front())
            break;
        frames.push_back(*frame);
    }
    ASSERT_GE(frames.size(), 3u);
    std::string order;
    for (const QRect& frame : frames)
        order += "(" + std::to_string(frame.x()) + "," + std::to_string(frame.y()) + " " +
                 std::to_string(frame.width()) + "x" + std::to_string(frame.height()) + ") ";
    RecordProperty("TabOrder", order);
    std::cout << "Tab order on the Dashboard: " << order << std::endl;

    // The question Quit asks takes the desktop's look (dark on the dark desktop): the frame shows on its
    // buttons as well. Quit is the last command of the app menu, which opens on the toolbar's free end.
    const std::optional<xcb_window_t> active = activeWindow();
    const QRect inside = areaOf(*main);
    harness->click(inside.right() - 4, inside.top() + 4, rightButton);
    // A menu's size: the window manager keeps small windows of its own that no window manages either.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::optional<xcb_window_t> popup = largestShownPopup();
            return popup && areaOf(*popup).width() >= 80 && areaOf(*popup).height() >= 60;
        },
        10000));
    harness->press({}, upKeysym);
    harness->press({}, returnKeysym);
    std::optional<xcb_window_t> question;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (question = activeWindow()).has_value() && question != active; }, 10000));
    // The question opens with the frame on the button that has the focus; Tab takes it to the other
    // button and back. Each time the frame goes round one button, once drawn in full: a button's
    // height, and far less than the question's width its row of buttons spans.
    std::optional<QRect> shown;
    for (int press = 0; press < 3; ++press) {
        if (press > 0)
            harness->press({}, tabKeysym);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const std::optional<QRect> frame = focusFrameIn(*question);
                return frame && frame != shown;
            },
            10000))
            << "no frame moved by Tab " << press;
        const auto settledFrame = settled(*question, [&] { return focusFrameIn(*question); });
        ASSERT_TRUE(settledFrame && *settledFrame);
        shown = *settledFrame;
        EXPECT_LT(2 * shown->width(), areaOf(*question).width()) << "after Tab " << press;
        EXPECT_LT(shown->height(), 48) << "after Tab " << press;
    }
    keepPicture(pictureOf(*question),
                QStringLiteral("keyboard-focus-question-%1.png").arg(QString::fromLatin1(GetParam().name)));
    harness->press({}, escapeKeysym);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isViewable(*question); }, 10000));
    EXPECT_EQ(program->state(), QProcess::Running);

    // The first Tab goes to the start of the top row; the rest of that row follows it.
    const QRect first = frames.front();
    for (size_t index = 1; index < frames.size(); ++index) {
        const QRect& frame = frames[index];
        const bool sameRow = 2 * (std::min(first.bottom(), frame.bottom()) - std::max(first.top(), frame.top()) + 1) >=
                             std::min(first.height(), frame.height());
        if (sameRow) {
            EXPECT_GT(frame.left(), first.left()) << "Tab " << index + 1 << " goes back along the top row";
        }
        // Down the screen: no control lies wholly above the one before it.
        EXPECT_GE(frame.bottom(), frames[index - 1].top()) << "Tab " << index + 1 << " goes up the screen";
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, KeyboardFocusUnderOpenboxTest,
                         ::testing::Values(DesktopCase{"Light", nullptr},
                                           DesktopCase{"Dark", "/usr/share/qt6ct/colors/darker.conf"}),
                         TestNames::ByName());

} // namespace
