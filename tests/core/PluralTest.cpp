/*
 * Checks plural category selection and counted texts. A PluralRule built from a locale name
 * returns the category that a count falls in. Localizer looks up a key's form by count, using the
 * rule of the tables' own language. A scan of every string table checks that each counted text has
 * an "other" form, only known categories, and the same placeholders in all forms.
 */
#include "ScopedLocale.h"
#include "TestNames.h"

#include "core/Localizer.h"
#include "core/PluralRule.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// A language, a count and the category expected for it, with a name for the test instance.
struct CategoryCase {
    const char* name;
    const char* language;
    qint64 count;
    const char* category;
};

// Lets gtest print a failing case by its name.
void PrintTo(const CategoryCase& sample, std::ostream* out)
{
    *out << sample.name;
}

class PluralCategoryTest : public ::testing::TestWithParam<CategoryCase> {};

} // namespace

// Where the languages' rules part: English and German know one and other; French and Portuguese
// count 0 with 1; the Slavic languages look at the last digits (21 like 1, 22 like 2, 25 like 5),
// Polish not for 21; Japanese and Chinese have one form.
TEST_P(PluralCategoryTest, EachLanguageFollowsItsOwnRule)
{
    // The language string may carry a region or script, as in en_US or zh_Hans_CN.
    const PluralRule rule(QString::fromLatin1(GetParam().language));
    EXPECT_EQ(rule.category(GetParam().count), QString::fromLatin1(GetParam().category));
}

// Russian 11 is "many" even though it ends in 1, while Russian 21 is "one". Polish 21 is "many"
// where Russian and Ukrainian say "one".
INSTANTIATE_TEST_SUITE_P(
    Plural, PluralCategoryTest,
    ::testing::Values(CategoryCase{"English0", "en", 0, "other"}, CategoryCase{"English1", "en", 1, "one"},
                      CategoryCase{"English2", "en_US", 2, "other"}, CategoryCase{"English21", "en", 21, "other"},
                      CategoryCase{"German0", "de_DE", 0, "other"}, CategoryCase{"German1", "de_DE", 1, "one"},
                      CategoryCase{"French0", "fr_FR", 0, "one"}, CategoryCase{"French1", "fr_FR", 1, "one"},
                      CategoryCase{"French2", "fr_FR", 2, "other"}, CategoryCase{"Portuguese0", "pt_BR", 0, "one"},
                      CategoryCase{"Portuguese2", "pt_BR", 2, "other"}, CategoryCase{"Russian0", "ru_RU", 0, "many"},
                      CategoryCase{"Russian1", "ru_RU", 1, "one"}, CategoryCase{"Russian2", "ru_RU", 2, "few"},
                      CategoryCase{"Russian5", "ru_RU", 5, "many"}, CategoryCase{"Russian11", "ru_RU", 11, "many"},
                      CategoryCase{"Russian21", "ru_RU", 21, "one"}, CategoryCase{"Russian22", "ru_RU", 22, "few"},
                      CategoryCase{"Russian25", "ru_RU", 25, "many"}, CategoryCase{"Ukrainian21", "uk_UA", 21, "one"},
                      CategoryCase{"Ukrainian22", "uk_UA", 22, "few"}, CategoryCase{"Polish1", "pl_PL", 1, "one"},
                      CategoryCase{"Polish2", "pl_PL", 2, "few"}, CategoryCase{"Polish5", "pl_PL", 5, "many"},
                      CategoryCase{"Polish21", "pl_PL", 21, "many"}, CategoryCase{"Polish22", "pl_PL", 22, "few"},
                      CategoryCase{"Polish25", "pl_PL", 25, "many"}, CategoryCase{"Japanese1", "ja_JP", 1, "other"},
                      CategoryCase{"Japanese21", "ja_JP", 21, "other"},
                      CategoryCase{"Chinese1", "zh_Hans_CN", 1, "other"}),
    TestNames::ByName());

namespace {

// A user locale, a count and the exact English text expected for them.
struct CountedTextCase {
    const char* name;
    const char* userLocale;
    qint64 count;
    const char* text;
};

void PrintTo(const CountedTextCase& sample, std::ostream* out)
{
    *out << sample.name;
}

class CountedTextTest : public ::testing::TestWithParam<CountedTextCase> {};

} // namespace

// The tables are English: their forms follow the English rule whatever the user's locale says.
TEST_P(CountedTextTest, TheTablesLanguageChoosesTheForm)
{
    // The locale changes only for the lifetime of this object.
    const ScopedLocale locale(GetParam().userLocale);
    // The hint's counted forms take the number of minutes.
    const QString key = QStringLiteral("detailed-history.table.categories.popover.idle.hint");
    EXPECT_EQ(Localizer::counted(key, GetParam().count), QString::fromUtf8(GetParam().text));
}

// Under the French rule 0 would be "one", and under the Russian rule 21 would be "one", yet both
// read "minutes" because the English rule chooses.
INSTANTIATE_TEST_SUITE_P(
    Plural, CountedTextTest,
    ::testing::Values(
        CountedTextCase{"NoneInEnglish", "en_US", 0,
                        "Time in this category counts even after 0 minutes without keyboard or mouse use."},
        CountedTextCase{"OneInEnglish", "en_US", 1,
                        "Time in this category counts even after 1 minute without keyboard or mouse use."},
        CountedTextCase{"TwoInEnglish", "en_US", 2,
                        "Time in this category counts even after 2 minutes without keyboard or mouse use."},
        CountedTextCase{"NoneUnderAFrenchLocale", "fr_FR", 0,
                        "Time in this category counts even after 0 minutes without keyboard or mouse use."},
        CountedTextCase{"TwentyOneUnderARussianLocale", "ru_RU", 21,
                        "Time in this category counts even after 21 minutes without keyboard or mouse use."}),
    TestNames::ByName());

TEST(Plural, APlainTextServesEveryCountAndAMissingKeyIsEmpty)
{
    EXPECT_EQ(Localizer::plural(QStringLiteral("app.name"), 1), QStringLiteral("Zentalo"));
    // A plain string ignores the count.
    EXPECT_EQ(Localizer::plural(QStringLiteral("app.name"), 7), QStringLiteral("Zentalo"));
    EXPECT_TRUE(Localizer::plural(QStringLiteral("no.such.key"), 1).isEmpty());
    // Asked for as a plain text, a counted text gives its "other" form.
    EXPECT_EQ(Localizer::text(QStringLiteral("advanced.export.unit.hours")), QStringLiteral("hours"));
    // The same counted key gives "hours" as plain text but "hour" for a count of 1.
    EXPECT_EQ(Localizer::plural(QStringLiteral("advanced.export.unit.hours"), 1), QStringLiteral("hour"));
    EXPECT_TRUE(Localizer::has(QStringLiteral("advanced.export.unit.hours")));
}

// A counted text in a table: an "other" form, only the categories of the rules, and the same
// placeholders in every form, so whatever form a count picks, every value finds its place.
TEST(Plural, EveryCountedTextOfTheTablesIsWhole)
{
    // The only form names a counted text may use.
    const QSet<QString> categories{QStringLiteral("zero"), QStringLiteral("one"),  QStringLiteral("two"),
                                   QStringLiteral("few"),  QStringLiteral("many"), QStringLiteral("other")};
    // A placeholder is a percent sign followed by digits, such as %1.
    const QRegularExpression placeholder(QStringLiteral("%\\d+"));
    // The found placeholders are sorted so that order within a text does not matter. Duplicates
    // stay, so a placeholder used twice must appear twice in every form.
    const auto placeholdersOf = [&placeholder](const QString& text) {
        QStringList found;
        for (auto match = placeholder.globalMatch(text); match.hasNext();)
            found << match.next().captured();
        found.sort();
        return found;
    };
    int counted = 0;
    const QDir folder(QStringLiteral(":/strings"));
    for (const QString& fileName : folder.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile file(folder.filePath(fileName));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
        const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = table.begin(); it != table.end(); ++it) {
            // Only object-valued entries are counted texts; plain strings are skipped.
            if (!it.value().isObject())
                continue;
            ++counted;
            const QJsonObject forms = it.value().toObject();
            const std::string key = it.key().toStdString();
            // The assert stops the whole test at the first counted text that has no "other" form.
            ASSERT_TRUE(forms.contains(QStringLiteral("other"))) << key;
            // The "other" form's placeholders are the reference that every form, "other" included,
            // must match.
            const QStringList expected = placeholdersOf(forms.value(QStringLiteral("other")).toString());
            for (auto form = forms.begin(); form != forms.end(); ++form) {
                EXPECT_TRUE(categories.contains(form.key())) << key << " " << form.key().toStdString();
                EXPECT_TRUE(form.value().isString()) << key;
                EXPECT_EQ(placeholdersOf(form.value().toString()), expected) << key << " " << form.key().toStdString();
            }
        }
    }
    // At least one counted text must be found, so that an empty or unreadable table folder cannot
    // pass unchecked.
    EXPECT_GT(counted, 0);
}
