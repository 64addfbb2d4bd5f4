#include "ScopedLocale.h"

#include "core/WeekdayTools.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// Stands in for a day checkbox of the settings panes.
struct FakeCheckBox {
    QString text;
    bool checked = false;
    void setText(const QString& value) { text = value; }
    bool isChecked() const { return checked; }
    void setChecked(bool value) { checked = value; }
};

QVariantMap statesOf(std::initializer_list<int> onDays)
{
    QVariantMap states;
    for (int weekday = 1; weekday <= 7; ++weekday)
        states.insert(QString::number(weekday), 0);
    for (int weekday : onDays)
        states.insert(QString::number(weekday), 1);
    return states;
}

const QVariantMap mondayToFriday = statesOf({2, 3, 4, 5, 6});

} // namespace

TEST(WeekdayTools, LocaleDecidesTheFirstWeekday)
{
    {
        ScopedLocale locale(ScopedLocale::sundayFirst);
        EXPECT_TRUE(WeekdayTools::sundayIsFirstWeekday());
    }
    {
        ScopedLocale locale(ScopedLocale::mondayFirst);
        EXPECT_FALSE(WeekdayTools::sundayIsFirstWeekday());
    }
    {
        // A Saturday-first week counts as Monday-first.
        ScopedLocale locale("ar_EG");
        ASSERT_EQ(QLocale().firstDayOfWeek(), Qt::Saturday);
        EXPECT_FALSE(WeekdayTools::sundayIsFirstWeekday());
        EXPECT_EQ(WeekdayTools::weekdayAtPlace(0), 2);
    }
}

TEST(WeekdayTools, WorldDayNumberFollowsTheWeekOrder)
{
    struct Case {
        const char* locale;
        int weekday;
        int expected;
    };
    const Case cases[] = {
        {ScopedLocale::mondayFirst, 1, 7}, {ScopedLocale::mondayFirst, 2, 1}, {ScopedLocale::mondayFirst, 7, 6},
        {ScopedLocale::sundayFirst, 1, 1}, {ScopedLocale::sundayFirst, 2, 2}, {ScopedLocale::sundayFirst, 7, 7},
    };
    for (const Case& c : cases) {
        ScopedLocale locale(c.locale);
        EXPECT_EQ(WeekdayTools::worldDayNumber(c.weekday), c.expected) << c.locale << " " << c.weekday;
    }
}

TEST(WeekdayTools, WeekStartKeepsTheTimeOfDay)
{
    const QDateTime wednesday(QDate(2026, 3, 11), QTime(14, 0), Qt::LocalTime);
    const QDateTime sunday(QDate(2026, 3, 15), QTime(9, 30), Qt::LocalTime);
    const QDateTime monday(QDate(2026, 3, 9), QTime(0, 0), Qt::LocalTime);
    {
        ScopedLocale locale(ScopedLocale::mondayFirst);
        EXPECT_EQ(WeekdayTools::weekStartDayFor(wednesday), QDateTime(QDate(2026, 3, 9), QTime(14, 0), Qt::LocalTime));
        EXPECT_EQ(WeekdayTools::weekStartDayFor(sunday), QDateTime(QDate(2026, 3, 9), QTime(9, 30), Qt::LocalTime));
        EXPECT_EQ(WeekdayTools::weekStartDayFor(monday), monday);
    }
    {
        ScopedLocale locale(ScopedLocale::sundayFirst);
        EXPECT_EQ(WeekdayTools::weekStartDayFor(wednesday), QDateTime(QDate(2026, 3, 8), QTime(14, 0), Qt::LocalTime));
        EXPECT_EQ(WeekdayTools::weekStartDayFor(sunday), sunday);
        EXPECT_EQ(WeekdayTools::weekStartDayFor(QDate(2026, 3, 14)), QDate(2026, 3, 8));
    }
    // Across the switch to summer time (29 March 2026 in Berlin) the wall-clock time stays.
    ScopedLocale locale(ScopedLocale::mondayFirst);
    const QDateTime afterSwitch(QDate(2026, 3, 31), QTime(14, 0), Qt::LocalTime);
    EXPECT_EQ(WeekdayTools::weekStartDayFor(afterSwitch), QDateTime(QDate(2026, 3, 30), QTime(14, 0), Qt::LocalTime));
    const QDateTime sundayAfterSwitch(QDate(2026, 3, 29), QTime(14, 0), Qt::LocalTime);
    EXPECT_EQ(WeekdayTools::weekStartDayFor(sundayAfterSwitch),
              QDateTime(QDate(2026, 3, 23), QTime(14, 0), Qt::LocalTime));
}

TEST(WeekdayTools, MasksBothWaysUnderBothWeekOrders)
{
    struct Case {
        const char* locale;
        QVariantMap states;
        QString mask;
    };
    const Case cases[] = {
        {ScopedLocale::mondayFirst, mondayToFriday, QStringLiteral("1111100")},
        {ScopedLocale::sundayFirst, mondayToFriday, QStringLiteral("0111110")},
        {ScopedLocale::mondayFirst, statesOf({1}), QStringLiteral("0000001")},
        {ScopedLocale::sundayFirst, statesOf({1}), QStringLiteral("1000000")},
        {ScopedLocale::sundayFirst, statesOf({}), QStringLiteral("0000000")},
    };
    for (const Case& c : cases) {
        ScopedLocale locale(c.locale);
        EXPECT_EQ(WeekdayTools::maskFromDayStates(c.states), c.mask) << c.locale;
        EXPECT_EQ(WeekdayTools::dayStatesFromMask(c.mask), c.states) << c.locale;
    }
}

TEST(WeekdayTools, StoredMaskIsReadInTheCurrentOrder)
{
    ScopedLocale locale(ScopedLocale::sundayFirst);
    // Made Monday-first as Monday to Friday, read Sunday-first as Sunday to Thursday.
    EXPECT_EQ(WeekdayTools::dayStatesFromMask(QStringLiteral("1111100")), statesOf({1, 2, 3, 4, 5}));
}

TEST(WeekdayTools, MaskCharactersAndEntryValues)
{
    ScopedLocale locale(ScopedLocale::mondayFirst);
    // A letter reads as off; a digit gives its value.
    const auto states = WeekdayTools::dayStatesFromMask(QStringLiteral("1x20000"));
    ASSERT_TRUE(states);
    EXPECT_EQ(states->value(QStringLiteral("2")).toInt(), 1);
    EXPECT_EQ(states->value(QStringLiteral("3")).toInt(), 0);
    EXPECT_EQ(states->value(QStringLiteral("4")).toInt(), 2);
    // Any non-zero number is on; seven entries with a missing weekday read it as off.
    QVariantMap odd = statesOf({});
    odd.insert(QStringLiteral("2"), 5);
    odd.insert(QStringLiteral("3"), true);
    odd.remove(QStringLiteral("7"));
    odd.insert(QStringLiteral("8"), 1);
    EXPECT_EQ(WeekdayTools::maskFromDayStates(odd), QStringLiteral("1100000"));
}

TEST(WeekdayTools, WrongLengthsGiveNothing)
{
    EXPECT_FALSE(WeekdayTools::dayStatesFromMask(QStringLiteral("111110")));
    EXPECT_FALSE(WeekdayTools::dayStatesFromMask(QStringLiteral("11111000")));
    EXPECT_FALSE(WeekdayTools::dayStatesFromMask(QString()));
    QVariantMap six = mondayToFriday;
    six.remove(QStringLiteral("7"));
    EXPECT_FALSE(WeekdayTools::maskFromDayStates(six));
}

TEST(WeekdayTools, DayNamesFollowTheWeekOrder)
{
    {
        ScopedLocale locale(ScopedLocale::sundayFirst);
        EXPECT_EQ(WeekdayTools::dayNames().first(), QStringLiteral("sunday"));
        EXPECT_EQ(WeekdayTools::dayNameForIndex(0, false), QStringLiteral("Sunday"));
        EXPECT_EQ(WeekdayTools::dayNameForIndex(1, true), QStringLiteral("Mon"));
    }
    ScopedLocale locale(ScopedLocale::mondayFirst);
    EXPECT_EQ(WeekdayTools::dayNames(),
              (QStringList{"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"}));
    EXPECT_EQ(WeekdayTools::dayNameForIndex(6, true), QStringLiteral("Sun"));
    EXPECT_TRUE(WeekdayTools::dayNameForIndex(7, false).isEmpty());
}

TEST(WeekdayTools, CheckboxesFollowTheWeekOrder)
{
    ScopedLocale locale(ScopedLocale::sundayFirst);
    std::vector<FakeCheckBox> boxes(7);
    QList<FakeCheckBox*> list;
    for (FakeCheckBox& box : boxes)
        list << &box;

    WeekdayTools::localizeDayCheckboxes(list, false);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Sunday"));
    EXPECT_EQ(boxes[6].text, QStringLiteral("Saturday"));

    QVariantMap states = mondayToFriday;
    states.remove(QStringLiteral("2")); // missing: off
    WeekdayTools::updateDayCheckboxes(list, states);
    const std::vector<bool> expected{false, false, true, true, true, true, false};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(boxes[i].checked, expected[i]) << i;

    EXPECT_TRUE(WeekdayTools::dayCheckboxesAreEqualToStates(list, states));
    EXPECT_FALSE(WeekdayTools::dayCheckboxesAreEqualToStates(list, mondayToFriday));

    boxes[1].checked = true;
    EXPECT_EQ(WeekdayTools::dayStatesFromCheckboxes(list), mondayToFriday);
}

TEST(WeekdayTools, WrongNumberOfCheckboxesChangesNothing)
{
    std::vector<FakeCheckBox> boxes(6);
    QList<FakeCheckBox*> list;
    for (FakeCheckBox& box : boxes)
        list << &box;
    WeekdayTools::localizeDayCheckboxes(list, true);
    WeekdayTools::updateDayCheckboxes(list, mondayToFriday);
    for (const FakeCheckBox& box : boxes) {
        EXPECT_TRUE(box.text.isEmpty());
        EXPECT_FALSE(box.checked);
    }
    EXPECT_FALSE(WeekdayTools::dayStatesFromCheckboxes(list));
    EXPECT_FALSE(WeekdayTools::dayCheckboxesAreEqualToStates(list, statesOf({})));
}
