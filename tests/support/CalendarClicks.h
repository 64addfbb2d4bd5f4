#pragma once

#include <QCalendarWidget>
#include <QTableView>
#include <QTest>

// A click on a day of an open calendar, where a person would click it: the centre of the day's cell.
// False when the calendar shows no grid.
inline bool clickCalendarDay(QCalendarWidget& calendar, const QDate& day)
{
    auto* grid = calendar.findChild<QTableView*>();
    if (!grid)
        return false;
    // The grid's current cell follows the selected date; the selection is put back before the click.
    const QDate shown = calendar.selectedDate();
    calendar.setSelectedDate(day);
    const QRect cell = grid->visualRect(grid->currentIndex());
    calendar.setSelectedDate(shown);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    return true;
}
