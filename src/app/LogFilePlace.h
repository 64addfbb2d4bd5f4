#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Where a file of the log lies among the others: its day and its part of the day, and the name that says
// so, "Zentalo_<day>.log" for the day's first part and "Zentalo_<day>.<part>.log" for the next ones.
struct LogFilePlace {
    // The last part of a day the log writes: more than a day of the busiest log fills, and few enough
    // that a part number never overflows whatever names the folder holds.
    static constexpr int lastPart = 99999;

    QDate day;
    int part = 0;

    QString fileName() const;

    // The place a name of the log's stands for; none for any other name, also one close to the log's own
    // ("Zentalo_notes.log", "Zentalo_1.log", "Zentalo_2026-02-30.log", "Zentalo_2026-03-02.01.log", a part
    // past lastPart). Names are read from a folder any program of the user can write into.
    static std::optional<LogFilePlace> fromFileName(const QString& name);

    bool operator<(const LogFilePlace& other) const { return day != other.day ? day < other.day : part < other.part; }
};
