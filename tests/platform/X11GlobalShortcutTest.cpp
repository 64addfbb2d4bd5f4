// The show-window shortcut grabbed on a private X server, pressed through XTest.
#include "LogCapture.h"
#include "X11Fixture.h"

#include "platform/X11GlobalShortcut.h"

#include <QKeySequence>
#include <QSignalSpy>
#include <QTest>

#include <xcb/xtest.h>

namespace {

constexpr quint32 controlKeysym = 0xffe3;
constexpr quint32 altKeysym = 0xffe9;

std::optional<QKeyCombination> combination(const char* text)
{
    const QKeySequence sequence(QString::fromLatin1(text));
    return sequence.isEmpty() ? std::nullopt : std::optional<QKeyCombination>(sequence[0]);
}

class X11GlobalShortcutTest : public X11Fixture {
protected:
    void SetUp() override
    {
        X11Fixture::SetUp();
        shortcut = std::make_unique<X11GlobalShortcut>(server.display());
    }

    // The first key code the server maps to the keysym.
    uint8_t keycodeOf(quint32 keysym) const
    {
        xcb_connection_t* connection = harness->connection();
        const xcb_setup_t* setup = xcb_get_setup(connection);
        const uint8_t first = setup->min_keycode;
        auto* reply = xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, first, setup->max_keycode - first + 1), nullptr);
        uint8_t found = 0;
        if (reply) {
            const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
            const int total = xcb_get_keyboard_mapping_keysyms_length(reply);
            for (int index = 0; index < total && found == 0; ++index) {
                if (keysyms[index] == keysym)
                    found = static_cast<uint8_t>(first + index / reply->keysyms_per_keycode);
            }
            std::free(reply);
        }
        return found;
    }
    // Holds the modifiers down, presses and releases the key, lets the modifiers go.
    void press(const std::vector<quint32>& modifiers, quint32 keysym)
    {
        xcb_connection_t* connection = harness->connection();
        for (const quint32 modifier : modifiers)
            xcb_test_fake_input(connection, XCB_KEY_PRESS, keycodeOf(modifier), XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0,
                                0);
        const uint8_t key = keycodeOf(keysym);
        xcb_test_fake_input(connection, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_test_fake_input(connection, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        for (const quint32 modifier : modifiers)
            xcb_test_fake_input(connection, XCB_KEY_RELEASE, keycodeOf(modifier), XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0,
                                0, 0);
        harness->roundTrip();
    }

    std::unique_ptr<X11GlobalShortcut> shortcut;
};

TEST_F(X11GlobalShortcutTest, TheBoundCombinationPressedAnywhereIsReported)
{
    ASSERT_NE(keycodeOf('z'), 0);
    ASSERT_TRUE(shortcut->bind(combination("Ctrl+Alt+Z"), QStringLiteral("Ctrl+Alt+Z")));
    QSignalSpy activated(shortcut.get(), &X11GlobalShortcut::activated);
    press({controlKeysym, altKeysym}, 'z');
    ASSERT_TRUE(QTest::qWaitFor([&activated] { return activated.size() == 1; }));

    // The key alone, or with other modifiers, is not the shortcut.
    press({}, 'z');
    press({controlKeysym}, 'z');
    QTest::qWait(100);
    EXPECT_EQ(activated.size(), 1);
}

TEST_F(X11GlobalShortcutTest, ANewCombinationReplacesTheOldOne)
{
    ASSERT_TRUE(shortcut->bind(combination("Ctrl+Alt+Z"), QStringLiteral("Ctrl+Alt+Z")));
    ASSERT_TRUE(shortcut->bind(combination("Ctrl+Alt+K"), QStringLiteral("Ctrl+Alt+K")));
    QSignalSpy activated(shortcut.get(), &X11GlobalShortcut::activated);
    press({controlKeysym, altKeysym}, 'z');
    press({controlKeysym, altKeysym}, 'k');
    ASSERT_TRUE(QTest::qWaitFor([&activated] { return activated.size() == 1; }));
    QTest::qWait(100);
    EXPECT_EQ(activated.size(), 1);

    ASSERT_TRUE(shortcut->bind(std::nullopt, {}));
    EXPECT_FALSE(shortcut->isBound());
}

TEST_F(X11GlobalShortcutTest, ACombinationAnotherProgramHoldsIsRefused)
{
    X11GlobalShortcut other(server.display());
    ASSERT_TRUE(other.bind(combination("Ctrl+Alt+Z"), QStringLiteral("Ctrl+Alt+Z")));
    LogCapture log;
    EXPECT_FALSE(shortcut->bind(combination("Ctrl+Alt+Z"), QStringLiteral("Ctrl+Alt+Z")));
    EXPECT_FALSE(shortcut->isBound());
    EXPECT_TRUE(log.lines().contains(QStringLiteral("~x~> Another program holds the global shortcut \"Ctrl+Alt+Z\"")));
}

// Combinations that would steal a key from every program, or that cannot be grabbed.
struct RefusedCase {
    const char* name;
    QKeyCombination combination;
};

const RefusedCase refusedCases[] = {
    {"BareKey", QKeyCombination(Qt::Key_Z)},
    {"ShiftOnly", QKeyCombination(Qt::ShiftModifier, Qt::Key_Z)},
    {"KeyWithoutKeysym", QKeyCombination(Qt::ControlModifier, Qt::Key_Launch0)},
};

class RefusedShortcut : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedShortcut, IsNotGrabbed)
{
    LogCapture log;
    EXPECT_FALSE(X11GlobalShortcut::keyGrabFor(GetParam().combination, QStringLiteral("it")));
    EXPECT_EQ(log.lines().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Combinations, RefusedShortcut, ::testing::ValuesIn(refusedCases),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(X11GlobalShortcutGrab, ModifiersBecomeTheirXMasks)
{
    const auto grab = X11GlobalShortcut::keyGrabFor(
        QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier, Qt::Key_F2), QStringLiteral("it"));
    ASSERT_TRUE(grab);
    EXPECT_EQ(grab->keysym, 0xffbfU);
    EXPECT_EQ(grab->modifiers, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_4);
}

} // namespace
