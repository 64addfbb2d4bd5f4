#include "core/WeekdayTools.h"

#include <QCheckBox>
#include <QLocale>

#include <gtest/gtest.h>

#include <array>

TEST(DayCheckboxes, WidgetsTakeTitlesAndStatesInWeekOrder)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    std::array<QCheckBox, 7> boxes;
    QList<QCheckBox*> list;
    for (QCheckBox& box : boxes)
        list << &box;

    WeekdayTools::localizeDayCheckboxes(list, true);
    const auto mask = WeekdayTools::dayStatesFromMask(QStringLiteral("1111100"));
    ASSERT_TRUE(mask);
    WeekdayTools::updateDayCheckboxes(list, *mask);
    QLocale::setDefault(previous);

    EXPECT_EQ(boxes[0].text(), QStringLiteral("Mon"));
    EXPECT_EQ(boxes[6].text(), QStringLiteral("Sun"));
    EXPECT_TRUE(boxes[4].isChecked());
    EXPECT_FALSE(boxes[5].isChecked());
}
