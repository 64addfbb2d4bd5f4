/*
 * Tests HelpPage in two ways. userPart cuts the user's part out of a readme's text: the title and
 * its opening paragraph, then the sections from "Using Zentalo" up to, but not including,
 * "Development". write turns the readme found for the installed program into a Help.html page with
 * the given title. A readme that cannot be read, or a folder that cannot be made, gives no page
 * and exactly one log line each.
 */
#include "LogCapture.h"

#include "app/HelpPage.h"
#include "core/InstalledData.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The sample has a section before "Using Zentalo", a level-three heading inside the kept part, and
// "Development" with another section after it, so the expected result shows what is cut on each
// side.
const QString sampleReadme = QStringLiteral("# Zentalo\n"
                                            "\n"
                                            "Records your time.\n"
                                            "\n"
                                            "## Two commands\n"
                                            "\n"
                                            "    scripts/run\n"
                                            "\n"
                                            "## Using Zentalo\n"
                                            "\n"
                                            "### What works today\n"
                                            "\n"
                                            "- The tray item.\n"
                                            "\n"
                                            "## What does not work\n"
                                            "\n"
                                            "- Wayland.\n"
                                            "\n"
                                            "## Development\n"
                                            "\n"
                                            "Where things go.\n"
                                            "\n"
                                            "## After development\n");

// Looks for README.md starting from the test binary's folder; an empty string when nothing is
// found, which the page test asserts against.
QString installedReadme()
{
    return InstalledData::find(QStringLiteral("README.md"), QCoreApplication::applicationDirPath()).value_or(QString());
}

} // namespace

TEST(HelpPage, KeepsTheTitleAndEverySectionFromUsingZentaloUpToDevelopment)
{
    // "Two commands" is dropped, and everything from "## Development" on is dropped as well,
    // including "After development". The kept part ends on "- Wayland." with no blank line left
    // before the cut.
    EXPECT_EQ(HelpPage::userPart(sampleReadme), QStringLiteral("# Zentalo\n"
                                                               "\n"
                                                               "Records your time.\n"
                                                               "\n"
                                                               "## Using Zentalo\n"
                                                               "\n"
                                                               "### What works today\n"
                                                               "\n"
                                                               "- The tray item.\n"
                                                               "\n"
                                                               "## What does not work\n"
                                                               "\n"
                                                               "- Wayland.\n"));
}

TEST(HelpPage, TheInstalledReadmeBecomesAWebPageOfItsPartForUsers)
{
    const QString readme = installedReadme();
    // Without an installed README there is no page to check, so the test stops here.
    ASSERT_FALSE(readme.isEmpty());
    QTemporaryDir cache;
    const std::optional<QString> written =
        HelpPage::write(readme, cache.filePath(QStringLiteral("Zentalo")), QStringLiteral("Zentalo Help"));
    // write gives the page's path on success; the page is always named Help.html, whatever folder
    // it is given.
    ASSERT_TRUE(written);
    EXPECT_EQ(QFileInfo(*written).fileName(), QStringLiteral("Help.html"));
    QFile page(*written);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Zentalo Help</title>"))) << html.left(400).toStdString();
    // Headings and lists are rendered, not shown as Markdown.
    for (const char* text : {"What works today", "What does not work", "Where your data lives", "<h2", "<li"})
        EXPECT_TRUE(html.contains(QString::fromLatin1(text))) << text;
    // A "### " left in the text would mean the level-three heading came through as Markdown rather
    // than as a rendered heading.
    EXPECT_FALSE(html.contains(QStringLiteral("### ")));
    // The developers' sections stay out.
    for (const char* text : {"Where things go", "scripts/test"})
        EXPECT_FALSE(html.contains(QString::fromLatin1(text))) << text;
}

TEST(HelpPage, AnUnreadableReadmeOrAnUnwritableFolderGivesNoPageAndALogLine)
{
    QTemporaryDir folder;
    LogCapture log;
    // A readme that is not there gives no page and exactly one log line, prefixed "~x~> Help: ".
    EXPECT_FALSE(HelpPage::write(folder.filePath(QStringLiteral("missing.md")), folder.path(), QString()));
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().startsWith(QStringLiteral("~x~> Help: ")));

    // A folder below a plain file can never be made.
    QFile blocker(folder.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The second failure, the folder that cannot be made, adds one more line, so the log holds
    // two.
    EXPECT_FALSE(HelpPage::write(installedReadme(), folder.filePath(QStringLiteral("file/Zentalo")), QString()));
    EXPECT_EQ(log.lines().size(), 2);
}
