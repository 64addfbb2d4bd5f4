/*
 * Tests the per-application capture profiles built by createCustomAppBehaviours. It checks which
 * lower-case identifiers the table holds, which family each profile derives from, the
 * accessibility paths each profile walks from a window, the word lists it matches, and how browser
 * profiles decide a window is private. describe turns each AxPath into one line of text, so whole
 * path lists compare as string lists. PrivateWindowTest builds a textual element tree in
 * FakeAxBackend, wraps it in AxTools and asks isPrivateWindow. TitleMarkTest covers the title-only
 * check titleMarksPrivateWindow.
 */
#include "tracking/profiles/CaptureProfiles.h"
#include "FakeAxBackend.h"
#include "TestNames.h"
#include "platform/ApplicationIdentity.h"
#include "tracking/AxTools.h"
#include "tracking/profiles/ChromeBehaviours.h"
#include "tracking/profiles/OtherBehaviours.h"
#include "tracking/profiles/SafariBehaviours.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Renders a path the way people write it: roles from the window down, "(skip n)", [attribute].
QString describe(const AxPath& path)
{
    QStringList steps;
    for (const AxPathStep& step : path) {
        QString text = step.role;
        // A skip count of zero is left out of the text, so plain steps show only their role.
        if (step.skipSiblings)
            text += QStringLiteral(" (skip %1)").arg(step.skipSiblings);
        if (!step.attribute.isEmpty())
            text += QStringLiteral(" [%1]").arg(step.attribute);
        // The alternative words are joined with '|', so a word that itself holds '|' would be
        // ambiguous in the output.
        if (!step.resultMustContain.isEmpty())
            text += QStringLiteral(" must contain ") + step.resultMustContain.join(QLatin1Char('|'));
        steps << text;
    }
    return steps.join(QStringLiteral(" > "));
}

// A profile with no path list (nullopt) gives an empty list, the same result as an empty but
// present list.
QStringList describe(const std::optional<QList<AxPath>>& paths)
{
    QStringList all;
    for (const AxPath& path : paths.value_or(QList<AxPath>{}))
        all << describe(path);
    return all;
}

// QString::size counts UTF-16 code units, so these lengths pin each word's exact encoded form
// without spelling the words out.
QList<qsizetype> utf16Lengths(const QStringList& words)
{
    QList<qsizetype> lengths;
    for (const QString& word : words)
        lengths << word.size();
    return lengths;
}

// The expected shape of one table entry: its family by dynamic type, and how many title paths it
// has.
struct ProfileRow {
    const char* bundleId;
    bool chromium;
    bool safari;
    bool extensionFed;
    int pathCount;
};

TEST(CaptureProfiles, TheTableHoldsSixteenProfilesByLowerCaseIdentifier)
{
    const ProfileRow rows[] = {
        {"com.tinyspeck.slackmacgap", false, false, false, 2},
        {"com.google.chrome", true, false, false, 6},
        {"com.google.chrome.canary", true, false, false, 6},
        {"org.chromium.chromium", true, false, false, 6},
        {"com.microsoft.edgemac", true, false, false, 2},
        {"com.brave.browser", true, false, false, 6},
        {"com.brave.browser.beta", true, false, false, 6},
        {"com.apple.safari", false, true, false, 12},
        {"com.apple.safaritechnologypreview", false, true, false, 12},
        {"org.mozilla.firefox", false, false, true, 0},
        {"org.mozilla.firefoxdeveloperedition", false, false, true, 0},
        {"org.mozilla.firefox developer edition", false, false, true, 0},
        {"org.mozilla.nightly", false, false, true, 0},
        {"com.operasoftware.opera", false, false, false, 2},
        {"ru.yandex.desktop.yandex-browser", false, false, true, 0},
        {"com.vivaldi.vivaldi", false, false, true, 0},
    };
    const CustomAppBehaviours table = createCustomAppBehaviours();
    // The identifiers are also the table keys and are all lower case, including one with a space
    // in it.
    ASSERT_EQ(table.size(), 16);
    for (const ProfileRow& row : rows) {
        const QString id = QString::fromUtf8(row.bundleId);
        SCOPED_TRACE(row.bundleId);
        const auto profile = table.value(id);
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(profile->bundleId(), id);
        EXPECT_EQ(id, id.toLower());
        EXPECT_EQ(dynamic_cast<const ChromeCommonBehaviour*>(profile.get()) != nullptr, row.chromium);
        EXPECT_EQ(dynamic_cast<const SafariCommonBehaviour*>(profile.get()) != nullptr, row.safari);
        // The extension-fed profiles have a title path list that is present but empty (pathCount
        // 0), unlike FirefoxCommonBehaviour itself, whose list is absent.
        const bool extensionFed = dynamic_cast<const FirefoxCommonBehaviour*>(profile.get()) ||
                                  dynamic_cast<const YandexBehaviour*>(profile.get()) ||
                                  dynamic_cast<const VivaldiBehaviour*>(profile.get());
        EXPECT_EQ(extensionFed, row.extensionFed);
        ASSERT_TRUE(profile->titlePaths().has_value());
        EXPECT_EQ(profile->titlePaths()->size(), row.pathCount);
        EXPECT_FALSE(profile->needsElectronAccessibility());
    }
    // These three identifiers belong to profile classes that exist but are left out of the table.
    for (const char* absent : {"com.skype.skype", "com.skype.s4l", "ru.keepcoder.telegram"})
        EXPECT_FALSE(table.contains(QString::fromUtf8(absent))) << absent;
}

TEST(CaptureProfiles, EveryProfileIsReachedFromTheWindowClassOfItsLinuxPackages)
{
    // Safari has no Linux build; the Developer Edition's spaced second identifier is one no Linux
    // window is given (its windows reach the first).
    const QSet<QString> notOnLinux = {QStringLiteral("com.apple.safari"),
                                      QStringLiteral("com.apple.safaritechnologypreview"),
                                      QStringLiteral("org.mozilla.firefox developer edition")};
    // Chat applications known by their class whose profiles tracking leaves out.
    const QSet<QString> withoutProfile = {QStringLiteral("ru.keepcoder.telegram"), QStringLiteral("com.skype.skype")};
    const QHash<QString, QString> byWindowClass =
        ApplicationIdentity::loadWindowClassTable(ApplicationIdentity::defaultTablePath());
    ASSERT_FALSE(byWindowClass.isEmpty());
    const CustomAppBehaviours profiles = createCustomAppBehaviours();
    for (const QString& identifier : profiles.keys()) {
        // Each profile identifier must be reachable from some window class unless it is listed as
        // not on Linux. Comparing the two booleans with NE requires exactly one of them to hold.
        EXPECT_NE(byWindowClass.values().contains(identifier), notOnLinux.contains(identifier))
            << identifier.toStdString();
    }
    // The reverse direction: every identifier the window-class table gives must either have a
    // profile or be one of the two chat identifiers left out on purpose.
    for (auto entry = byWindowClass.cbegin(); entry != byWindowClass.cend(); ++entry) {
        EXPECT_TRUE(profiles.contains(entry.value()) || withoutProfile.contains(entry.value()))
            << entry.key().toStdString();
    }
}

TEST(CaptureProfiles, TheRootAndFamilyBasesNameNoApplication)
{
    // The root and family base classes name no application. MessagesBehaviour still creates an
    // instance, but that instance has no bundle id.
    EXPECT_EQ(CustomAppBehaviour::create(), nullptr);
    EXPECT_EQ(CustomAppBehaviour::appBundleID(), std::nullopt);
    EXPECT_EQ(SafariCommonBehaviour::appBundleID(), std::nullopt);
    EXPECT_EQ(FirefoxCommonBehaviour::appBundleID(), std::nullopt);
    EXPECT_EQ(MessagesBehaviour::appBundleID(), std::nullopt);
    EXPECT_EQ(MessagesBehaviour::create()->bundleId(), std::nullopt);
    EXPECT_FALSE(FirefoxCommonBehaviour().titlePaths().has_value());
    EXPECT_EQ(SkypeBehaviour::appBundleID(), QStringLiteral("com.skype.skype"));
    EXPECT_EQ(SkypeLifeBehaviour::appBundleID(), QStringLiteral("com.skype.s4l"));
    EXPECT_EQ(TelegramBehaviour::appBundleID(), QStringLiteral("ru.keepcoder.telegram"));
    EXPECT_TRUE(SkypeBehaviour::create()->needsElectronAccessibility());
    EXPECT_TRUE(SkypeLifeBehaviour::create()->needsElectronAccessibility());
    EXPECT_FALSE(TelegramBehaviour::create()->needsElectronAccessibility());
}

TEST(CaptureProfiles, ChromiumAndEdgePaths)
{
    // The Chrome-family paths are tried as one list of six. The last four differ only in a sibling
    // skip and the role of the final element.
    EXPECT_EQ(describe(ChromeBehaviour::create()->titlePaths()),
              (QStringList{
                  QStringLiteral("AXGroup > AXGroup > AXTextField [AXValue]"),
                  QStringLiteral("AXWindow > AXGroup > AXTextField [AXValue]"),
                  QStringLiteral("AXToolbar > AXTextField [AXValue]"),
                  QStringLiteral("AXToolbar > AXStaticText [AXValue]"),
                  QStringLiteral("AXToolbar (skip 1) > AXTextField [AXValue]"),
                  QStringLiteral("AXToolbar (skip 1) > AXStaticText [AXValue]"),
              }));
    EXPECT_EQ(describe(EdgeBehaviour::create()->titlePaths()),
              (QStringList{
                  QStringLiteral("AXGroup > AXToolbar (skip 1) > AXGroup > AXTextField [AXValue]"),
                  QStringLiteral("AXGroup > AXToolbar > AXGroup > AXTextField [AXValue]"),
              }));
    // Edge's toolbar path is a single group step, separate from its title paths.
    EXPECT_EQ(describe(EdgeBehaviour::create()->toolbarPath()), QStringLiteral("AXGroup"));
}

TEST(CaptureProfiles, SafariPaths)
{
    const auto safari = SafariBehaviour::create();
    const QStringList titlePaths = describe(safari->titlePaths());
    // Only some of the twelve paths are spot-checked. The last ones also require the read value to
    // contain ".pdf".
    ASSERT_EQ(titlePaths.size(), 12);
    EXPECT_EQ(titlePaths.at(0),
              QStringLiteral("AXSplitGroup > AXTabGroup > AXGroup > AXGroup > AXScrollArea > AXWebArea [AXURL]"));
    EXPECT_EQ(titlePaths.at(1), QStringLiteral("AXSplitGroup > AXTabGroup > AXGroup (skip 1) > AXGroup > "
                                               "AXScrollArea > AXWebArea [AXURL]"));
    EXPECT_EQ(titlePaths.at(5), QStringLiteral("AXSplitGroup > AXTabGroup > AXScrollArea (skip 1) > AXGroup > "
                                               "AXGroup > AXScrollArea > AXWebArea [AXURL]"));
    EXPECT_EQ(titlePaths.at(6),
              QStringLiteral("AXToolbar > AXGroup (skip 1) > AXTextField [AXValue] must contain .pdf"));
    EXPECT_EQ(titlePaths.at(11), QStringLiteral("AXGroup > AXToolbar > AXGroup (skip 1) > "
                                                "AXSafariAddressAndSearchField [AXValue] must contain .pdf"));

    // There are two address-bar lists: four current layouts and sixteen old ones. Some old layouts
    // read AXParent or AXRoleDescription instead of a value.
    QList<AxPath> addressBar = safari->addressBarPaths();
    ASSERT_EQ(addressBar.size(), 4);
    EXPECT_EQ(describe(addressBar.at(3)),
              QStringLiteral("AXGroup > AXToolbar > AXGroup (skip 2) > AXTextField [AXDescription]"));
    const QStringList old = describe(safari->oldAddressBarPaths());
    ASSERT_EQ(old.size(), 16);
    EXPECT_EQ(old.at(0), QStringLiteral("AXToolbar > AXGroup (skip 1) > AXTextField [AXRoleDescription]"));
    EXPECT_EQ(old.at(6), QStringLiteral("AXGroup > AXToolbar > AXGroup (skip 1) > AXStaticText [AXParent]"));
    EXPECT_EQ(old.at(9), QStringLiteral("AXToolbar > AXGroup (skip 2) > AXGroup > AXSafariAddressAndSearchField "
                                        "[AXRoleDescription]"));
    EXPECT_EQ(old.at(15), QStringLiteral("AXGroup > AXToolbar > AXGroup (skip 2) > AXSafariAddressAndSearchField "
                                         "[AXRoleDescription]"));
}

TEST(CaptureProfiles, OtherBrowserAndChatPaths)
{
    EXPECT_EQ(describe(OperaBehaviour::create()->titlePaths()),
              (QStringList{QStringLiteral("AXScrollArea > AXWebArea [AXURL]"),
                           QStringLiteral("AXToolbar > AXTextField [AXValue]")}));
    EXPECT_EQ(describe(SlackBehaviour::create()->titlePaths()),
              (QStringList{QStringLiteral("AXSplitGroup > AXScrollArea > AXWebArea > AXGroup > AXGroup > "
                                          "AXStaticText [AXValue]"),
                           QStringLiteral("AXWindow [AXTitle]")}));
    EXPECT_EQ(describe(SkypeBehaviour::create()->titlePaths()),
              (QStringList{
                  QStringLiteral("AXScrollArea > AXWebArea > AXGroup > AXHeading [AXTitle]"),
                  QStringLiteral("AXScrollArea > AXWebArea > AXGroup > AXButton (skip 6) [AXHelp]"),
                  QStringLiteral("AXScrollArea > AXWebArea > AXGroup > AXGroup (skip 1) > AXButton [AXHelp]"),
                  QStringLiteral("AXScrollArea > AXWebArea > AXGroup > AXButton (skip 9) [AXTitle]"),
                  QStringLiteral("AXScrollArea > AXWebArea > AXGroup > AXGroup (skip 2) > AXButton [AXHelp]"),
                  QStringLiteral("AXScrollArea > AXWebArea > AXGroup > AXGroup > AXButton [AXHelp]"),
              }));
    EXPECT_EQ(describe(TelegramBehaviour::create()->titlePaths()),
              (QStringList{QStringLiteral("AXStaticText (skip 5) [AXValue]"),
                           QStringLiteral("AXStaticText (skip 2) [AXValue]")}));
    EXPECT_EQ(describe(MessagesBehaviour::create()->titlePaths()),
              (QStringList{QStringLiteral("AXSplitGroup > AXScrollArea (skip 2) > AXTextField > AXMenuButton "
                                          "[AXValue]")}));
    const auto skypeLife = SkypeLifeBehaviour::create()->titlePaths();
    ASSERT_TRUE(skypeLife.has_value());
    ASSERT_EQ(skypeLife->size(), 1);
    // The part from " must" on is cut off, so the path is compared without its word list; the
    // words are checked in WordListsKeepEveryCharacter.
    EXPECT_EQ(describe(skypeLife->first()).section(QStringLiteral(" must"), 0, 0),
              QStringLiteral("AXScrollArea > AXWebArea > AXGroup > AXButton [AXHelp]"));
}

TEST(CaptureProfiles, WordListsKeepEveryCharacter)
{
    const auto chrome = ChromeBehaviour::create();
    // The lengths, together with the code point checks below, show that non-ASCII letters in the
    // word lists are kept as given and are not folded to ASCII.
    EXPECT_EQ(utf16Lengths(chrome->privateWindowWords()),
              (QList<qsizetype>{4, 4, 4, 4, 4, 6, 6, 4, 4, 10, 9, 7, 14, 14, 7, 8, 8, 4, 5, 6, 5, 7, 7, 12, 7, 6, 4}));
    EXPECT_EQ(chrome->privateWindowWords().at(11).at(0), QChar(0x1EA8));
    EXPECT_TRUE(chrome->privateWindowWords().at(12).contains(QChar(0x017E)));

    const auto safari = SafariBehaviour::create();
    EXPECT_EQ(utf16Lengths(safari->privateWindowWords()),
              (QList<qsizetype>{4, 4, 5, 4, 5, 4, 5, 5, 4, 6, 4, 5, 4, 10, 7, 2, 2}));
    EXPECT_EQ(safari->privateWindowWords().at(10).at(0), QChar(0x00D6));
    EXPECT_TRUE(safari->privateWindowWords().at(14).contains(QChar(0x00E1)));
    EXPECT_TRUE(safari->privateWindowWords().at(14).contains(QChar(0x00E2)));

    const QStringList skypeWords = SkypeLifeBehaviour::create()->titlePaths()->first().last().resultMustContain;
    EXPECT_EQ(utf16Lengths(skypeWords), (QList<qsizetype>{5, 6, 4, 6, 6, 5, 9, 8, 7, 3, 4, 4, 10}));
    // Two of the words end in a comma, so punctuation is part of what is matched.
    EXPECT_TRUE(skypeWords.at(7).endsWith(QLatin1Char(',')));
    EXPECT_TRUE(skypeWords.at(8).endsWith(QLatin1Char(',')));
}

class PrivateWindowTest : public ::testing::Test {
protected:
    // Every call replaces the backend and rebuilds AxTools over it, so each case starts from a
    // fresh tree. The "app 7" header puts the fixture's window under app 7, which is the window
    // handed back.
    AxElementRef load(const QString& windowFixture)
    {
        backend = std::make_unique<FakeAxBackend>();
        QString error;
        EXPECT_TRUE(backend->load(QStringLiteral("app 7\n") + windowFixture, &error)) << error.toStdString();
        tools = std::make_unique<AxTools>(*backend);
        return backend->window(7);
    }
    bool isPrivate(const BrowserBehaviour& profile, const QString& windowFixture)
    {
        const AxElementRef window = load(windowFixture);
        return profile.isPrivateWindow(window, *tools);
    }

    std::unique_ptr<FakeAxBackend> backend;
    std::unique_ptr<AxTools> tools;
};

// Builds a window whose first group holds a Back button followed by one element of the given role
// and title. Leading spaces in the fixture text set the nesting depth.
QString chromeWindowWithButton(const QString& role, const QString& title)
{
    return QStringLiteral("  AXWindow\n"
                          "    AXGroup\n"
                          "      AXButton AXTitle=\"Back\"\n"
                          "      %1 AXTitle=\"%2\"\n")
        .arg(role, title);
}

// The profile matches whole words exactly as spelled, in a button's title only: the upper-case
// spelling, the lower-case variant and a static text element all fail.
TEST_F(PrivateWindowTest, ChromiumLooksForAWordInAToolbarButtonsTitle)
{
    const ChromeBehaviour chrome;
    const struct {
        const char* role;
        const char* title;
        bool expected;
    } cases[] = {
        {"AXButton", "Incognito", true},       {"AXButton", "INCOGNITO", false},
        {"AXButton", "Inkognito", true},       {"AXStaticText", "Incognito", false},
        {"AXButton", "Режим инкогнито", true}, {"AXButton", "シークレット モード", true},
        {"AXButton", "Ẩn danh", true},         {"AXButton", "ẩn danh", false},
        {"AXButton", "Brez beleženja", true},  {"AXButton", "ไม่ระบุตัวตน", true},
        {"AXButton", "Profile", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.title);
        EXPECT_EQ(isPrivate(chrome, chromeWindowWithButton(QString::fromUtf8(row.role), QString::fromUtf8(row.title))),
                  row.expected);
    }
    // A decomposed spelling does not match the precomposed word: no normalisation.
    const QString decomposed = QStringLiteral("Ẩn danh").normalized(QString::NormalizationForm_D);
    EXPECT_FALSE(isPrivate(chrome, chromeWindowWithButton(QStringLiteral("AXButton"), decomposed)));
}

// Only the window's first child counts, and it must be a group: a toolbar there, a group without
// children, or a matching button in a second group all give not private.
TEST_F(PrivateWindowTest, ChromiumWithoutAToolbarGroupIsNotPrivate)
{
    const ChromeBehaviour chrome;
    EXPECT_FALSE(
        isPrivate(chrome, QStringLiteral("  AXWindow\n    AXToolbar\n      AXButton AXTitle=\"Incognito\"\n")));
    EXPECT_FALSE(isPrivate(chrome, QStringLiteral("  AXWindow\n    AXGroup\n")));
    EXPECT_FALSE(isPrivate(chrome, QStringLiteral("  AXWindow\n    AXGroup !children\n")));
    // Only the first group counts.
    EXPECT_FALSE(isPrivate(chrome, QStringLiteral("  AXWindow\n    AXGroup\n    AXGroup\n"
                                                  "      AXButton AXTitle=\"Incognito\"\n")));
}

// The mark is read from the window title and is case-sensitive. A Chrome-style incognito button
// means nothing to this profile.
TEST_F(PrivateWindowTest, EdgeLooksForInPrivateInTheWindowTitle)
{
    const EdgeBehaviour edge;
    EXPECT_TRUE(isPrivate(edge, QStringLiteral("  AXWindow AXTitle=\"New tab - InPrivate\"\n")));
    EXPECT_FALSE(isPrivate(edge, QStringLiteral("  AXWindow AXTitle=\"New tab - inprivate\"\n")));
    EXPECT_FALSE(isPrivate(edge, QStringLiteral("  AXWindow\n")));
    EXPECT_FALSE(isPrivate(edge, chromeWindowWithButton(QStringLiteral("AXButton"), QStringLiteral("Incognito"))));
}

// A toolbar with three groups: the second holds a text field with a description and an old-layout
// role description; the third holds a text field described "Private".
QString safariWindow(const QString& description, const QString& oldRoleDescription)
{
    return QStringLiteral("  AXWindow\n"
                          "    AXToolbar\n"
                          "      AXGroup\n"
                          "      AXGroup\n"
                          "        AXTextField AXDescription=\"%1\" AXRoleDescription=\"%2\"\n"
                          "      AXGroup\n"
                          "        AXTextField AXDescription=\"Private\"\n")
        .arg(description, oldRoleDescription);
}

TEST_F(PrivateWindowTest, SafariIgnoresCaseAndDiacritics)
{
    const SafariBehaviour safari;
    EXPECT_TRUE(isPrivate(safari, safariWindow(QStringLiteral("PRIVATE browsing"), QStringLiteral("x"))));
    EXPECT_TRUE(isPrivate(safari, safariWindow(QStringLiteral("OZEL pencere"), QStringLiteral("x"))));
    EXPECT_TRUE(isPrivate(safari, safariWindow(QStringLiteral("ẢN CÁ NHÂN"), QStringLiteral("x"))));
    EXPECT_TRUE(isPrivate(safari, safariWindow(QStringLiteral("プライベートブラウズ"), QStringLiteral("x"))));
    // The first value decides within one list: the third group's "Private" is never read, and the
    // old layouts' first value has no word either.
    EXPECT_FALSE(isPrivate(safari, safariWindow(QStringLiteral("Address"), QStringLiteral("text field"))));
    // When the current layout says no, the old layouts decide.
    EXPECT_TRUE(isPrivate(safari, safariWindow(QStringLiteral("Address"), QStringLiteral("Anonymous field"))));
}

// The old-layout path ends in [AXParent], so it is the role description of the group around the
// static text that gets matched, here without regard to case.
TEST_F(PrivateWindowTest, SafariOldLayoutReadsTheParentsRoleDescription)
{
    const SafariBehaviour safari;
    EXPECT_TRUE(isPrivate(safari, QStringLiteral("  AXWindow\n"
                                                 "    AXToolbar\n"
                                                 "      AXGroup\n"
                                                 "      AXGroup AXRoleDescription=\"ЧАСТНЫЙ доступ\"\n"
                                                 "        AXStaticText\n")));
    EXPECT_FALSE(isPrivate(safari, QStringLiteral("  AXWindow\n"
                                                  "    AXToolbar\n"
                                                  "      AXGroup\n"
                                                  "      AXGroup AXRoleDescription=\"group\"\n"
                                                  "        AXStaticText\n")));
    EXPECT_FALSE(isPrivate(safari, QStringLiteral("  AXWindow\n")));
}

// OperaBehaviour and the extension-fed profiles answer not private even when the window carries a
// "Private" button.
TEST_F(PrivateWindowTest, ExtensionFedBrowsersAndOperaAreNeverPrivateByWindow)
{
    const QString window = chromeWindowWithButton(QStringLiteral("AXButton"), QStringLiteral("Private"));
    EXPECT_FALSE(isPrivate(OperaBehaviour(), window));
    EXPECT_FALSE(isPrivate(FirefoxBehaviour(), window));
    EXPECT_FALSE(isPrivate(YandexBehaviour(), window));
    EXPECT_FALSE(isPrivate(VivaldiBehaviour(), window));
}

// Where no element tree tells (X11), the window title is all there is: Firefox ends every private
// window's title with its mark, Chromium titles only the page a new incognito window opens with, Edge
// says "InPrivate"; the other browsers show nothing known.
struct TitleMarkCase {
    const char* name;
    const char* bundleId;
    const char* windowTitle;
    bool marked;
};

// Each browser accepts only its own mark: swapping marks between browsers gives false. The mark
// has to follow the page title, so a page titled "Private Browsing" before the brand is not
// marked.
const TitleMarkCase titleMarkCases[] = {
    {"FirefoxPrivatePage", "org.mozilla.firefox", "Bank \u2014 Mozilla Firefox Private Browsing", true},
    {"FirefoxPrivateNewTab", "org.mozilla.firefox", "Mozilla Firefox Private Browsing", true},
    {"FirefoxOlderPrivatePage", "org.mozilla.firefox", "Bank - Mozilla Firefox (Private Browsing)", true},
    {"FirefoxDeveloperPrivatePage", "org.mozilla.firefoxdeveloperedition",
     "Bank \u2014 Firefox Developer Edition Private Browsing", true},
    {"FirefoxOrdinaryPage", "org.mozilla.firefox", "Bank \u2014 Mozilla Firefox", false},
    {"FirefoxPageTitledPrivateBrowsing", "org.mozilla.firefox", "Private Browsing \u2014 Mozilla Firefox", false},
    {"ChromiumNewIncognitoTab", "org.chromium.chromium", "New Incognito Tab - Chromium", true},
    {"ChromeNewIncognitoTab", "com.google.chrome", "New Incognito Tab - Google Chrome", true},
    {"ChromiumOrdinaryPage", "org.chromium.chromium", "Bank - Chromium", false},
    {"ChromiumFirefoxsMark", "org.chromium.chromium", "Bank - Chromium Private Browsing", false},
    {"FirefoxChromiumsMark", "org.mozilla.firefox", "New Incognito Tab \u2014 Mozilla Firefox", false},
    {"EdgeInPrivate", "com.microsoft.edgemac", "Bank - [InPrivate] - Microsoft Edge", true},
    {"EdgeOrdinaryPage", "com.microsoft.edgemac", "Bank - Microsoft Edge", false},
    {"OperaAnyTitle", "com.operasoftware.opera", "New Incognito Tab Private Browsing", false},
    {"VivaldiAnyTitle", "com.vivaldi.vivaldi", "New Incognito Tab Private Browsing", false},
};

class TitleMarkTest : public ::testing::TestWithParam<TitleMarkCase> {};

TEST_P(TitleMarkTest, TellsAPrivateWindowByItsTitle)
{
    const TitleMarkCase& row = GetParam();
    // The profile is taken from the real table by identifier, and every row must name a
    // BrowserBehaviour.
    const auto profile = createCustomAppBehaviours().value(QString::fromLatin1(row.bundleId));
    const auto* browser = dynamic_cast<const BrowserBehaviour*>(profile.get());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->titleMarksPrivateWindow(QString::fromUtf8(row.windowTitle)), row.marked);
}

INSTANTIATE_TEST_SUITE_P(CaptureProfiles, TitleMarkTest, ::testing::ValuesIn(titleMarkCases), TestNames::ByName());

} // namespace
