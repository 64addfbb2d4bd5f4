#include "LogCapture.h"
#include "TestNames.h"

#include "core/records/RuleRecord.h"
#include "core/records/RuleRegex.h"

#include <gtest/gtest.h>

namespace {

RuleRecord rule(int matchType, const QString& matchString)
{
    return RuleRecord(7, RuleSourceType::windowTitle, matchType, matchString, RuleTargetType::project, 3, 1);
}

struct RuleCase {
    const char* name;
    int matchType;
    const char* matchString;
    const char* text;
    bool applies;
};

} // namespace

class RuleTest : public testing::TestWithParam<RuleCase> {};

TEST_P(RuleTest, Applies)
{
    const RuleCase& c = GetParam();
    RuleRecord r = rule(c.matchType, QString::fromUtf8(c.matchString));
    EXPECT_EQ(r.ruleAppliesFor(QString::fromUtf8(c.text), RuleSourceType::windowTitle), c.applies)
        << c.matchType << " '" << c.matchString << "' on '" << c.text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    RuleRecord, RuleTest,
    testing::Values(
        // Contains, ignoring letter case; an empty match string is never found.
        RuleCase{"ContainsIgnoresCase", RuleMatchType::contains, "INVOICE", "draft invoice 12", true},
        RuleCase{"ContainsNothingLikeIt", RuleMatchType::contains, "invoice", "draft receipt", false},
        RuleCase{"EmptyTextIsNeverFound", RuleMatchType::contains, "", "anything", false},
        RuleCase{"ContainsIgnoresCaseBeyondAscii", RuleMatchType::contains, "ÄRGER", "viel ärger hier", true},
        // Equals, ignoring letter case, never a longer text.
        RuleCase{"EqualsIgnoresCase", RuleMatchType::equals, "Inbox", "INBOX", true},
        RuleCase{"EqualsNeverALongerText", RuleMatchType::equals, "Inbox", "Inbox (3)", false},
        // Regular expression: searched anywhere, case-sensitive, anchors honoured.
        RuleCase{"RegexAnchorAtTheStart", RuleMatchType::regex, "^Jira", "Jira - ticket 7", true},
        RuleCase{"RegexAnchorNotAtTheStart", RuleMatchType::regex, "^Jira", "My Jira", false},
        RuleCase{"RegexIsCaseSensitive", RuleMatchType::regex, "^Jira", "jira - ticket 7", false},
        RuleCase{"RegexSearchedAnywhere", RuleMatchType::regex, "tick\\w+ \\d+$", "Jira - ticket 7", true},
        RuleCase{"RegexThatDoesNotCompile", RuleMatchType::regex, "(unclosed", "(unclosed", false},
        // An unknown match type never applies.
        RuleCase{"UnknownMatchType", 50, "x", "x", false}),
    TestNames::ByName{});

TEST(RuleRecord, MissingTextNeverApplies)
{
    RuleRecord r = rule(RuleMatchType::regex, QStringLiteral(".*"));
    EXPECT_FALSE(r.ruleAppliesFor(std::nullopt, RuleSourceType::pageUrl));
    EXPECT_EQ(r.lastMatchedSourceType(), 0);
    EXPECT_EQ(r.lastMatchedSourceString(), std::nullopt);
}

TEST(RuleRecord, LastMatchIsKeptAfterAFailedTest)
{
    RuleRecord r = rule(RuleMatchType::contains, QStringLiteral("docs"));
    ASSERT_TRUE(r.ruleAppliesFor(QStringLiteral("https://docs.example.org"), RuleSourceType::pageUrl));
    EXPECT_FALSE(r.ruleAppliesFor(QStringLiteral("Terminal"), RuleSourceType::windowTitle));
    EXPECT_EQ(r.lastMatchedSourceType(), RuleSourceType::pageUrl);
    EXPECT_EQ(r.lastMatchedSourceString(), QStringLiteral("https://docs.example.org"));

    ASSERT_TRUE(r.ruleAppliesFor(QStringLiteral("Docs chat"), RuleSourceType::chatName));
    EXPECT_EQ(r.lastMatchedSourceType(), RuleSourceType::chatName);
    EXPECT_EQ(r.lastMatchedSourceString(), QStringLiteral("Docs chat"));
}

TEST(RuleRecord, BadPatternMatchesNothingAndIsLoggedOnce)
{
    LogCapture log;
    RuleRecord r = rule(RuleMatchType::regex, QStringLiteral("(unclosed"));
    RuleRecord copy = r;
    EXPECT_FALSE(r.ruleAppliesFor(QStringLiteral("(unclosed"), RuleSourceType::windowTitle));
    EXPECT_FALSE(r.ruleAppliesFor(QStringLiteral("anything"), RuleSourceType::windowTitle));
    EXPECT_FALSE(copy.ruleAppliesFor(QStringLiteral("anything"), RuleSourceType::windowTitle));
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().startsWith(QStringLiteral("~x~> Rule pattern does not compile")));
}

TEST(RuleRecord, CatastrophicPatternGivesUpAsNoMatchAndStaysUsable)
{
    LogCapture log;
    RuleRecord r = rule(RuleMatchType::regex, QStringLiteral("^(a+)+$"));
    // Without a limit this search backtracks through 2^40 paths.
    const QString hostile = QString(40, QLatin1Char('a')) + QLatin1Char('b');
    EXPECT_FALSE(r.ruleAppliesFor(hostile, RuleSourceType::windowTitle));
    EXPECT_FALSE(r.ruleAppliesFor(hostile, RuleSourceType::windowTitle));
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().contains(QStringLiteral("U_REGEX_TIME_OUT")));

    EXPECT_TRUE(r.ruleAppliesFor(QStringLiteral("aaaa"), RuleSourceType::windowTitle));
    EXPECT_EQ(r.lastMatchedSourceString(), QStringLiteral("aaaa"));
}

TEST(RuleRecord, CreateWithRecordMovesTheRuleAndForgetsTheMatch)
{
    RuleRecord r = rule(RuleMatchType::regex, QStringLiteral("ab+c"));
    ASSERT_TRUE(r.ruleAppliesFor(QStringLiteral("xabbc"), RuleSourceType::windowTitle));

    RuleRecord moved = RuleRecord::createWithRecord(r, 9);
    EXPECT_EQ(moved.position(), 9);
    EXPECT_EQ(moved.databaseId(), 7);
    EXPECT_EQ(moved.sourceType(), RuleSourceType::windowTitle);
    EXPECT_EQ(moved.matchType(), RuleMatchType::regex);
    EXPECT_EQ(moved.matchString(), QStringLiteral("ab+c"));
    EXPECT_EQ(moved.targetType(), RuleTargetType::project);
    EXPECT_EQ(moved.targetDatabaseId(), 3);
    EXPECT_EQ(moved.lastMatchedSourceType(), 0);
    EXPECT_EQ(moved.lastMatchedSourceString(), std::nullopt);
    EXPECT_TRUE(moved.ruleAppliesFor(QStringLiteral("abc"), RuleSourceType::pageUrl));
    // The original keeps its own remembered match.
    EXPECT_EQ(r.lastMatchedSourceString(), QStringLiteral("xabbc"));
}

TEST(RuleRecord, SourceTypeNames)
{
    EXPECT_EQ(RuleRecord::nameForSourceType(RuleSourceType::pageUrl), QStringLiteral("Page URL"));
    EXPECT_EQ(RuleRecord::nameForSourceType(RuleSourceType::documentPath), QStringLiteral("Document path"));
    EXPECT_EQ(RuleRecord::nameForSourceType(RuleSourceType::windowTitle), QStringLiteral("Window title"));
    EXPECT_EQ(RuleRecord::nameForSourceType(RuleSourceType::chatName), QStringLiteral("Chat name"));
    EXPECT_EQ(RuleRecord::nameForSourceType(RuleSourceType::anySource), QStringLiteral("Any source"));
    EXPECT_EQ(RuleRecord::nameForSourceType(45), QStringLiteral("<NO SOURCE>"));
}

namespace {

struct PatternCase {
    const char* name;
    const char* pattern;
    // Empty when the pattern compiles; else the start of the reason given.
    const char* error;
};

} // namespace

class PatternValidationTest : public testing::TestWithParam<PatternCase> {};

// The check before storing agrees with what the tracker compiles: a pattern it accepts matches in
// a rule, one it refuses is named with the place of the fault.
TEST_P(PatternValidationTest, AgreesWithTheTrackersCompiler)
{
    const PatternCase& c = GetParam();
    LogCapture log;
    const std::optional<QString> error = RuleRegex::validationError(QString::fromUtf8(c.pattern));
    if (*c.error == '\0') {
        EXPECT_EQ(error, std::nullopt);
    } else {
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->startsWith(QString::fromUtf8(c.error))) << error->toStdString();
    }
    // The tracker's compiler says the same: it logs a pattern that does not compile.
    RuleRecord r = rule(RuleMatchType::regex, QString::fromUtf8(c.pattern));
    r.ruleAppliesFor(QStringLiteral("anything"), RuleSourceType::windowTitle);
    EXPECT_EQ(log.contains("does not compile"), *c.error != '\0');
}

INSTANTIATE_TEST_SUITE_P(
    RuleRegex, PatternValidationTest,
    testing::Values(PatternCase{"PlainText", "Jira", ""}, PatternCase{"Anchored", "^Jira - \\w+ \\d+$", ""},
                    PatternCase{"UnicodeClass", "\\p{L}+", ""},
                    PatternCase{"UnclosedGroup", "(unclosed", "U_REGEX_MISMATCHED_PAREN at position 9"},
                    PatternCase{"NothingToRepeat", "*start", "U_REGEX_RULE_SYNTAX at position 1"},
                    PatternCase{"UnclosedClass", "ab[cd", "U_REGEX_MISSING_CLOSE_BRACKET"},
                    PatternCase{"BadEscape", "\\p{NoSuchProperty}", "U_REGEX_PROPERTY_SYNTAX"}),
    TestNames::ByName{});
