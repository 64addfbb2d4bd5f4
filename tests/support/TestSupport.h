#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace TestSupport {

// The zone every test runs in unless it changes it: one with daylight saving.
inline constexpr const char* defaultTimeZone = "Europe/Berlin";

// Switches the process time zone for the lifetime of the object.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    QByteArray m_previous;
};

// Sets the process's file mode creation mask for the lifetime of the object (0 is the most open one,
// as some desktops leave it).
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask);
    ~ScopedUmask();
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_previous;
};

// Unix seconds of a local wall-clock time in the current zone.
qint64 localTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// Unix seconds of a UTC time.
qint64 utcTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

} // namespace TestSupport
