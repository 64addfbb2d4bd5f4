// The show-window shortcut grabbed on a private X server, pressed through XTest.
#include "Keysyms.h"
#include "LogCapture.h"
#include "X11Fixture.h"

#include "platform/X11GlobalShortcut.h"

#include <QKeySequence>
#include <QSignalSpy>
#include <QTest>

namespace {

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

    std::unique_ptr<X11GlobalShortcut> shortcut;
};

TEST_F(X11GlobalShortcutTest, TheBoundCombinationPressedAnywhereIsReported)
{
    ASSERT_NE(harness->keycodeOf('z'), 0);
    ASSERT_TRUE(shortcut->bind(combination("Ctrl+Alt+Z"), QStringLiteral("Ctrl+Alt+Z")));
    QSignalSpy activated(shortcut.get(), &X11GlobalShortcut::activated);
    harness->press({controlKeysym, altKeysym}, 'z');
    ASSERT_TRUE(QTest::qWaitFor([&activated] { return activated.size() == 1; }));

    // The key alone, or with other modifiers, is not the shortcut.
    harness->press({}, 'z');
    harness->press({controlKeysym}, 'z');
    QTest::qWait(100);
    EXPECT_EQ(activated.size(), 1);
}

TEST_F(X11GlobalShortcutTest, ANewCombinationReplacesTheOldOne)
{
    ASSERT_TRUE(shortcut->bind(combination("Ctrl+Alt+Z"), QStringLiteral("Ctrl+Alt+Z")));
    ASSERT_TRUE(shortcut->bind(combination("Ctrl+Alt+K"), QStringLiteral("Ctrl+Alt+K")));
    QSignalSpy activated(shortcut.get(), &X11GlobalShortcut::activated);
    harness->press({controlKeysym, altKeysym}, 'z');
    harness->press({controlKeysym, altKeysym}, 'k');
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
