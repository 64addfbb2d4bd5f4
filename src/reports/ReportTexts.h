#pragma once

#include <QString>
#include <QtGlobal>

class Model;

// Texts the report screens write the same way.
class ReportTexts {
public:
    // A duration as the chart's time row and the top-five cards write it: to the second below an
    // hour, to the minute below a day, and from a day on to the hour, or in hours and minutes when
    // the user prefers hours to days.
    static QString durationText(qint64 seconds, bool showHoursInsteadOfDays);
    // The same, with the user's preference read from the Model's settings.
    static QString durationText(qint64 seconds, const Model& model);
    // A duration of a whole period: in hours and minutes when the user prefers hours to days, else
    // in days, hours and minutes.
    static QString periodDurationText(qint64 seconds, const Model& model);
    // "42%": a whole percentage.
    static QString percentText(qint64 percent);
    // The share of part in whole as a whole percentage, truncated, counted in whole numbers so an
    // exact share is never shown one lower. The whole must be above 0.
    static qint64 truncatedPercent(qint64 part, qint64 whole);
    // The share rounded half up; 0 when the whole is not above 0.
    static qint64 roundedPercent(qint64 part, qint64 whole);
};
