#pragma once

#include "core/Localizer.h"
#include "core/Log.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The three forms of a choice of weekdays, held together:
// - weekday numbers: 1 = Sunday, 2 = Monday, ... 7 = Saturday;
// - day states: seven entries keyed "1" .. "7" whose values are read as booleans (non-zero = on);
// - day masks: seven characters "0"/"1", character i being the i-th day of the locale's week.
// Everything follows the week order of the default locale at the moment of the call: Sunday first
// when its week starts on Sunday, Monday first otherwise (a Saturday-first week counts as Monday-first).
// A mask carries no mark of its order, so a stored mask is read in the order the locale has now.
//
// The checkbox operations work on any control with setText(QString), isChecked() and setChecked(bool),
// so the settings panes can pass their QCheckBox lists and tests can pass plain objects.
class WeekdayTools {
public:
    static constexpr int daysInWeek = 7;

    static bool sundayIsFirstWeekday();

    // The 1-based place of a weekday number in the locale's week.
    static int worldDayNumber(int weekday);

    // The weekday number at a 0-based place of the locale's week.
    static int weekdayAtPlace(int place);

    // The weekday number of a date: 1 = Sunday ... 7 = Saturday.
    static int weekdayOf(const QDate& date);

    // The date moved back to the first day of its locale week, same time of day.
    static QDateTime weekStartDayFor(const QDateTime& date);
    static QDate weekStartDayFor(const QDate& date);

    // "monday" ... "saturday" with "sunday" in front (Sunday-first locale) or at the end.
    static QStringList dayNames();

    // The localized text of "common.days.<name>" (or "common.days.<name>.short") for a place 0..6
    // of the day-name list; empty for a place outside it.
    static QString dayNameForIndex(int index, bool shortName);

    // Day mask from day states; none (and a log line) unless there are exactly seven entries.
    static std::optional<QString> maskFromDayStates(const QVariantMap& states);
    // Day states from a mask; none (and a log line) unless the mask has exactly seven characters.
    // A character that is not a digit gives 0.
    static std::optional<QVariantMap> dayStatesFromMask(const QString& mask);

    template <typename CheckBox> static void localizeDayCheckboxes(const QList<CheckBox*>& checkboxes, bool shortNames)
    {
        if (checkboxes.size() != daysInWeek) {
            Log::error(QStringLiteral("Wrong number of checkboxes to localize!"));
            return;
        }
        for (int i = 0; i < daysInWeek; ++i)
            checkboxes[i]->setText(dayNameForIndex(i, shortNames));
    }

    template <typename CheckBox>
    static void updateDayCheckboxes(const QList<CheckBox*>& checkboxes, const QVariantMap& states)
    {
        if (checkboxes.size() != daysInWeek) {
            Log::error(QStringLiteral("Wrong number of checkboxes to update state!"));
            return;
        }
        for (int i = 0; i < daysInWeek; ++i)
            checkboxes[i]->setChecked(dayIsOn(states, weekdayAtPlace(i)));
    }

    template <typename CheckBox>
    static std::optional<QVariantMap> dayStatesFromCheckboxes(const QList<CheckBox*>& checkboxes)
    {
        if (checkboxes.size() != daysInWeek) {
            Log::error(QStringLiteral("Wrong number of checkboxes to get states!"));
            return std::nullopt;
        }
        QVariantMap states;
        for (int i = 0; i < daysInWeek; ++i)
            states.insert(QString::number(weekdayAtPlace(i)), checkboxes[i]->isChecked() ? 1 : 0);
        return states;
    }

    template <typename CheckBox>
    static bool dayCheckboxesAreEqualToStates(const QList<CheckBox*>& checkboxes, const QVariantMap& states)
    {
        if (checkboxes.size() != daysInWeek) {
            Log::error(QStringLiteral("Wrong number of checkboxes to compare states!"));
            return false;
        }
        for (int i = 0; i < daysInWeek; ++i) {
            if (checkboxes[i]->isChecked() != dayIsOn(states, weekdayAtPlace(i)))
                return false;
        }
        return true;
    }

    // Whether the entry of a weekday is on; a missing entry is off.
    static bool dayIsOn(const QVariantMap& states, int weekday);
};
