/*
 * Formats durations and percentages for the report screens. Durations go through TimeTools'
 * localized strings, at a precision chosen from the duration's length and the user's
 * hours-instead-of-days setting.
 */
#include "reports/ReportTexts.h"

#include "core/State.h"
#include "core/TimeTools.h"
#include "tracking/Model.h"

namespace {

constexpr qint64 secondsPerHour = 3600;

// Precision levels passed to TimeTools::localizedDurationStringFor.
enum Precision { hours = 2, minutes = 3, seconds = 4, hoursAndMinutes = 5 };

bool prefersHours(const Model& model)
{
    const State* state = model.state();
    // Without a state, the preference counts as off.
    return state && state->showHoursInsteadOfDays();
}

} // namespace

QString ReportTexts::durationText(qint64 seconds, bool showHoursInsteadOfDays)
{
    int precision = Precision::seconds;
    // For example, 90000 seconds is a day or more and gets hours, or hours and minutes when hours
    // are preferred. 5400 seconds gets minutes, and 59 seconds gets seconds.
    if (seconds >= TimeTools::secondsPerDay)
        precision = showHoursInsteadOfDays ? Precision::hoursAndMinutes : Precision::hours;
    else if (seconds >= secondsPerHour)
        precision = Precision::minutes;
    return TimeTools::localizedDurationStringFor(seconds, precision);
}

QString ReportTexts::durationText(qint64 seconds, const Model& model)
{
    return durationText(seconds, prefersHours(model));
}

QString ReportTexts::periodDurationText(qint64 seconds, const Model& model)
{
    return TimeTools::localizedDurationStringFor(seconds,
                                                 prefersHours(model) ? Precision::hoursAndMinutes : Precision::minutes);
}

QString ReportTexts::percentText(qint64 percent)
{
    return QStringLiteral("%1%").arg(percent);
}

qint64 ReportTexts::truncatedPercent(qint64 part, qint64 whole)
{
    // Integer division truncates: 2 of 3 gives 200/3 = 66.
    return part * 100 / whole;
}

qint64 ReportTexts::roundedPercent(qint64 part, qint64 whole)
{
    if (whole <= 0)
        return 0;
    // Adding the whole to the doubled numerator rounds half up. 1 of 8 gives (200+8)/16 = 13 from
    // 12.5, and 1 of 3 gives 203/6 = 33.
    return (part * 200 + whole) / (2 * whole);
}
