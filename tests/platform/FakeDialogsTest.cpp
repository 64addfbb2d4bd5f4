#include "core/Tools.h"
#include "platform/Dialogs.h"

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
