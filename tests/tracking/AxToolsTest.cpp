#include "tracking/AxTools.h"
#include "FakeAxBackend.h"

#include <gtest/gtest.h>

namespace {

constexpr qint64 pid = 42;

class AxToolsTest : public ::testing::Test {
protected:
    void load(const QString& fixture)
    {
        QString error;
        ASSERT_TRUE(backend.load(fixture, &error)) << error.toStdString();
    }
    AxElementRef window(int index = 0) const { return backend.window(pid, index); }
    std::optional<QString> reached(const AxPath& path) const
    {
        return tools.text(tools.copyInnerElementFrom(window(), path), AxAttribute::title);
    }

    FakeAxBackend backend;
    AxTools tools{backend};
};

TEST_F(AxToolsTest, SkipSiblingsTakesTheSecondFittingChild)
{
    load(QStringLiteral("app 42\n"
                        "  AXWindow\n"
                        "    AXButton AXTitle=\"first\"\n"
                        "    AXGroup AXTitle=\"not a button\"\n"
                        "    AXButton AXTitle=\"second\"\n"));
    EXPECT_EQ(reached({AxPathStep(AxRole::button).skip(1)}), QStringLiteral("second"));
    EXPECT_EQ(reached({AxPathStep(AxRole::button)}), QStringLiteral("first"));
    EXPECT_EQ(reached({AxPathStep(AxRole::button).skip(2)}), std::nullopt);
}

TEST_F(AxToolsTest, SkipSiblingsWithOnlyOneFittingChildYieldsNothing)
{
    load(QStringLiteral("app 42\n  AXWindow\n    AXButton AXTitle=\"only\"\n    AXGroup\n"));
    EXPECT_EQ(tools.copyInnerElementFrom(window(), {AxPathStep(AxRole::button).skip(1)}), nullptr);
}

TEST_F(AxToolsTest, PreviousNeighborRoleNeverTakesTheFirstChild)
{
    load(QStringLiteral("app 42\n"
                        "  AXWindow\n"
                        "    AXButton AXTitle=\"first\"\n"
                        "    AXGroup\n"
                        "    AXButton AXTitle=\"after group\"\n"));
    EXPECT_EQ(reached({AxPathStep(AxRole::button).afterNeighbor(AxRole::group)}), QStringLiteral("after group"));
    EXPECT_EQ(reached({AxPathStep(AxRole::button).afterNeighbor(AxRole::button)}), std::nullopt);

    load(QStringLiteral("app 43\n  AXWindow\n    AXButton AXTitle=\"alone\"\n"));
    EXPECT_EQ(
        tools.copyInnerElementFrom(backend.window(43), {AxPathStep(AxRole::button).afterNeighbor(AxRole::window)}),
        nullptr);
}

TEST_F(AxToolsTest, NextNeighborRoleAcceptsTheLastChild)
{
    load(QStringLiteral("app 42\n"
                        "  AXWindow\n"
                        "    AXButton AXTitle=\"before static\"\n"
                        "    AXStaticText\n"
                        "    AXButton AXTitle=\"last\"\n"));
    EXPECT_EQ(reached({AxPathStep(AxRole::button).beforeNeighbor(AxRole::staticText)}),
              QStringLiteral("before static"));
    EXPECT_EQ(reached({AxPathStep(AxRole::button).beforeNeighbor(AxRole::toolbar)}), QStringLiteral("last"));
}

TEST_F(AxToolsTest, LevelCountMustMatchTheNumberOfChildren)
{
    load(QStringLiteral("app 42\n"
                        "  AXWindow\n"
                        "    AXGroup AXTitle=\"g\"\n    AXGroup\n    AXGroup\n    AXGroup\n"));
    EXPECT_EQ(reached({AxPathStep(AxRole::group).withLevelCount(3)}), std::nullopt);
    EXPECT_EQ(reached({AxPathStep(AxRole::group).withLevelCount(4)}), QStringLiteral("g"));
}

TEST_F(AxToolsTest, WalksSeveralLevelsAndStopsWhereAStepFindsNothing)
{
    load(QStringLiteral("app 42\n"
                        "  AXWindow AXTitle=\"the window\"\n"
                        "    AXToolbar\n"
                        "      AXGroup\n"
                        "        AXTextField AXTitle=\"field\"\n"
                        "    - AXTitle=\"no role\"\n"
                        "    AXGroup !children\n"));
    EXPECT_EQ(reached({{AxRole::toolbar}, {AxRole::group}, {AxRole::textField}}), QStringLiteral("field"));
    // A first step without a fitting child yields nothing rather than the window itself.
    EXPECT_EQ(tools.copyInnerElementFrom(window(), {AxPathStep(AxRole::splitGroup)}), nullptr);
    EXPECT_EQ(tools.copyInnerElementFrom(window(), {}), nullptr);
    // Unreadable children end the walk.
    EXPECT_EQ(tools.copyInnerElementFrom(window(), {{AxRole::group}, {AxRole::button}}), nullptr);
    // An element whose role cannot be read fits no role.
    EXPECT_EQ(reached({AxPathStep(QString())}), std::nullopt);
}

TEST_F(AxToolsTest, FindsAWindowByTitleAndFrameWithinFourPoints)
{
    load(QStringLiteral("app 42\n"
                        "  AXWindow AXTitle=\"Doc\" AXPosition=103.9,50 AXSize=800x600\n"
                        "  AXWindow AXTitle=\"Other\" AXPosition=104,50 AXSize=800x600\n"));
    const AxElementRef app = tools.createAxApp(pid);
    EXPECT_EQ(tools.findAXWindowBySizeAndTitle(app, QStringLiteral("Doc"), QRectF(100, 50, 800, 600)), window(0));
    EXPECT_EQ(tools.findAXWindowBySizeAndTitle(app, QStringLiteral("Other"), QRectF(100, 50, 800, 600)), nullptr);
    EXPECT_EQ(tools.findAXWindowBySizeAndTitle(app, std::nullopt, QRectF(100, 50, 800, 600)), nullptr);
    // Positions compare by their absolute values.
    EXPECT_EQ(tools.findAXWindowBySizeAndTitle(app, QStringLiteral("Doc"), QRectF(-100, -50, 800, 600)), window(0));
}

TEST_F(AxToolsTest, AnUntitledFirstWindowEndsTheSearch)
{
    load(QStringLiteral("app 42\n"
                        "  AXWindow AXPosition=0,0 AXSize=10x10\n"
                        "  AXWindow AXTitle=\"Doc\" AXPosition=0,0 AXSize=10x10\n"));
    EXPECT_EQ(tools.findAXWindowBySizeAndTitle(tools.createAxApp(pid), QStringLiteral("Doc"), QRectF(0, 0, 10, 10)),
              nullptr);
}

TEST_F(AxToolsTest, TitlesAndLabelsNeedOneCharacter)
{
    load(QStringLiteral("app 42\n"
                        "  AXWindow focused AXTitle=\"\" AXDescription=\"label\"\n"
                        "    AXButton AXSubrole=\"AXMinimizeButton\"\n"
                        "  AXWindow AXTitle=\"T\" AXDescription=\"\"\n"));
    EXPECT_EQ(tools.titleFromContainer(window(0)), std::nullopt);
    EXPECT_EQ(tools.labelFromContainer(window(0)), QStringLiteral("label"));
    EXPECT_EQ(tools.titleFromContainer(window(1)), QStringLiteral("T"));
    EXPECT_EQ(tools.labelFromContainer(window(1)), std::nullopt);
    EXPECT_EQ(tools.findFocusedAXWindow(tools.createAxApp(pid)), window(0));
    EXPECT_TRUE(tools.checkIfElement(window(1), AxRole::window));
    EXPECT_FALSE(tools.checkIfElement(window(1), QStringLiteral("axwindow")));
}

TEST_F(AxToolsTest, ManualAccessibilityIsSetOnTheApplication)
{
    load(QStringLiteral("app 42\n  AXWindow\n"));
    tools.switchElectronManualAccessibility(tools.createAxApp(pid), true);
    EXPECT_EQ(backend.writes(), QStringList{QStringLiteral("AXManualAccessibility=true")});
}

TEST_F(AxToolsTest, AChildWithoutARoleMatchesNoRoleStep)
{
    load(QStringLiteral(
        "app 42\n  AXWindow AXTitle=\"Doc\" AXRoleDescription=\"standard window\"\n    - AXTitle=\"x\"\n"));
    EXPECT_EQ(tools.copyInnerElementFrom(window(), {AxPathStep(AxRole::window)}), nullptr);
}

TEST(FakeAxBackendFixture, ReportsTheLineThatDoesNotParse)
{
    FakeAxBackend backend;
    QString error;
    EXPECT_FALSE(backend.load(QStringLiteral("app 1\n  AXWindow AXTitle=\"open\n"), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("line 2")));
    EXPECT_FALSE(backend.load(QStringLiteral("AXWindow\n"), &error));
    EXPECT_FALSE(backend.load(QStringLiteral("app 1\n      AXWindow\n"), &error));
}

} // namespace
