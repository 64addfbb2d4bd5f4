#pragma once

#include <QLocale>

// Switches the default locale (week order, clock style, language) for the lifetime of the object.
class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    explicit ScopedLocale(const char* name) : ScopedLocale(QLocale(QString::fromLatin1(name))) {}
    ~ScopedLocale() { QLocale::setDefault(m_previous); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    // A Sunday-first and a Monday-first locale.
    static constexpr const char* sundayFirst = "en_US";
    static constexpr const char* mondayFirst = "en_GB";

private:
    QLocale m_previous;
};
