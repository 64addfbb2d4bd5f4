/*
 * Tests the About window: its version line, its licences window and the acknowledgements text. The
 * version line reads "Version: <version> (<build>)", and a new controller's label fills it from
 * BuildInfo. Each press of the licences button replaces any earlier licences window with a new
 * visible one that shows the acknowledgements text. That text must hold, for every listed package,
 * a section under its heading that names its licence and gives an https link.
 */
#include "app/AboutWindowController.h"

#include "core/BuildInfo.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(About, VersionLineShowsVersionAndBuild)
{
    EXPECT_EQ(AboutWindowController::versionLine(QStringLiteral("2.1"), QStringLiteral("215")),
              QStringLiteral("Version: 2.1 (215)"));
    AboutWindowController about;
    EXPECT_EQ(about.version()->text(),
              QStringLiteral("Version: %1 (%2)").arg(BuildInfo::version(), BuildInfo::buildNumber()));
}

TEST(About, LicencesButtonOpensAFreshWindowEachTime)
{
    AboutWindowController about;
    EXPECT_EQ(about.licensesController(), nullptr);
    about.licensesButton()->click();
    // QPointer becomes null once the window it holds is destroyed, which is how the test sees that
    // the first window is gone after the second call.
    const QPointer<LicensesController> first = about.licensesController();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    // Calling the slot directly acts like a second click.
    about.onLicensesBtn();
    // The earlier window is gone and a new one shows.
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(about.licensesController(), nullptr);
    EXPECT_TRUE(about.licensesController()->isVisible());
    EXPECT_EQ(about.licensesController()->text()->toPlainText(), LicensesController::acknowledgementsText());
}

TEST(About, AcknowledgementsNameEveryPackageWithItsLicence)
{
    const QString text = LicensesController::acknowledgementsText();
    ASSERT_FALSE(text.isEmpty());
    // Each section starts with a line of twenty '#' characters followed by its heading line.
    const QString rule(20, QLatin1Char('#'));
    const struct {
        const char* heading;
        const char* licenceMarker;
    } packages[] = {
        {"## Qt", "GNU LESSER GENERAL PUBLIC LICENSE"},
        {"## SQLite", "public domain"},
        {"## spdlog", "MIT License"},
        {"## fmt", "Permission is hereby granted"},
        {"## ICU", "UNICODE, INC. LICENSE AGREEMENT"},
        {"## xcb (libxcb)", "X11/MIT License"},
        {"## minizip", "zlib License"},
        {"## zlib", "Jean-loup Gailly and Mark Adler"},
        {"## cpp-httplib", "Yuji Hirose"},
        {"## GoogleTest (used by the tests only)", "BSD 3-Clause License"},
    };
    for (const auto& package : packages) {
        const QString heading = rule + QLatin1Char('\n') + QString::fromUtf8(package.heading) + QLatin1Char('\n');
        const qsizetype at = text.indexOf(heading);
        ASSERT_GE(at, 0) << package.heading;
        // A section runs to the next rule after its heading, or to the end of the text when no
        // rule follows: indexOf then gives -1, and mid with -1 takes the rest.
        const qsizetype next = text.indexOf(rule, at + heading.size());
        const QString section = text.mid(at, next < 0 ? -1 : next - at);
        EXPECT_TRUE(section.contains(QString::fromUtf8(package.licenceMarker))) << package.heading;
        EXPECT_TRUE(section.contains(QStringLiteral("https://"))) << package.heading;
    }
}
