#include "FakeDialogs.h"
#include "core/Tools.h"

#include <gtest/gtest.h>

TEST(FakeDialogs, AnswersFromItsQueuesAndDismissesOtherwise)
{
    FakeDialogs dialogs;
    const Alert deletion = Tools::createDeletionAlert(QStringLiteral("Delete?"), QString());
    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    EXPECT_EQ(dialogs.runAlert(deletion), AlertAnswer::firstButton);
    // Nothing queued: dismissed as by Escape, which cancels.
    EXPECT_EQ(dialogs.runAlert(deletion), AlertAnswer::secondButton);
    ASSERT_EQ(dialogs.shownAlerts().size(), 2);
    EXPECT_EQ(dialogs.shownAlerts().first().message, QStringLiteral("Delete?"));

    dialogs.queuePath(QStringLiteral("/tmp/x"));
    EXPECT_EQ(dialogs.openDirectorySelectionPanel(), QStringLiteral("/tmp/x"));
    EXPECT_FALSE(dialogs.openDirectorySelectionPanel());
    EXPECT_EQ(dialogs.directoryPanelCount(), 2);
    EXPECT_FALSE(dialogs.openFileSelectionPanel({QStringLiteral("csv")}));
    EXPECT_EQ(dialogs.askedFileTypes(), (QList<QStringList>{{QStringLiteral("csv")}}));
}

TEST(FakeDialogs, SavePanelKeepsWhatItWasAskedAndAnswersWithAnAllowedSuffix)
{
    FakeDialogs dialogs;
    const SavePanelRequest picture{QStringLiteral("Zentalo-stats.png"), {QStringLiteral("png")}, QString()};
    EXPECT_FALSE(dialogs.runSavePanel(picture));
    dialogs.queuePath(QStringLiteral("/tmp/week"));
    EXPECT_EQ(dialogs.runSavePanel(picture), QStringLiteral("/tmp/week.png"));
    EXPECT_EQ(dialogs.savePanelRequests(), (QList<SavePanelRequest>{picture, picture}));
}

namespace {

struct SuffixCase {
    const char* name;
    const char* path;
    QStringList types;
    const char* expected;
};

class AllowedSuffixTest : public ::testing::TestWithParam<SuffixCase> {};

TEST_P(AllowedSuffixTest, TheFirstTypeIsAddedOnlyWhenNoneIsThere)
{
    const SuffixCase& c = GetParam();
    EXPECT_EQ(Dialogs::withAllowedSuffix(QString::fromUtf8(c.path), c.types), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, AllowedSuffixTest,
    ::testing::Values(
        SuffixCase{"Missing", "/home/a/invoice", {QStringLiteral("pdf")}, "/home/a/invoice.pdf"},
        SuffixCase{"Present", "/home/a/invoice.pdf", {QStringLiteral("pdf")}, "/home/a/invoice.pdf"},
        SuffixCase{"OtherLetterCase", "/home/a/INVOICE.PDF", {QStringLiteral("pdf")}, "/home/a/INVOICE.PDF"},
        SuffixCase{"SecondType",
                   "/home/a/totals.json",
                   {QStringLiteral("csv"), QStringLiteral("json")},
                   "/home/a/totals.json"},
        SuffixCase{"SuffixOnlyInTheFolder", "/home/a.pdf/invoice", {QStringLiteral("pdf")}, "/home/a.pdf/invoice.pdf"},
        SuffixCase{"NoTypes", "/home/a/notes", {}, "/home/a/notes"}),
    [](const ::testing::TestParamInfo<SuffixCase>& info) { return std::string(info.param.name); });

} // namespace
