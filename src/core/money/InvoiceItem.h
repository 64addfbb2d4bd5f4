#pragma once

#include "core/money/Decimal.h"

#include <QList>
#include <QString>

#include <optional>

// One billed history frame of an invoice: when it starts, how long the frame is and how much
// tracked time fell into it (all in seconds).
class InvoiceRange {
public:
    InvoiceRange(qint64 startTime, qint64 frameLength, qint64 duration)
        : m_startTime(startTime), m_frameLength(frameLength), m_duration(duration)
    {
    }

    qint64 startTime() const { return m_startTime; }
    qint64 frameLength() const { return m_frameLength; }
    qint64 duration() const { return m_duration; }

    bool operator==(const InvoiceRange& other) const = default;

private:
    qint64 m_startTime;
    qint64 m_frameLength;
    qint64 m_duration;
};

// One line of an invoice: a description, the time worked and the hourly rate.
class InvoiceItem {
public:
    // An absent name is logged and kept absent; an absent rate becomes 0.
    InvoiceItem(std::optional<QString> name, qint64 duration, std::optional<Decimal> rate, bool isManual);

    const std::optional<QString>& name() const { return m_name; }
    // The time billed: the stored seconds rounded up to the next whole minute (61 s bills as 120 s).
    // Whole minutes, zero and negative values are returned as stored.
    qint64 duration() const;
    // The seconds as they were given and added, before rounding to minutes.
    qint64 storedDuration() const { return m_duration; }
    const Decimal& rate() const { return m_rate; }
    bool isManual() const { return m_isManual; }
    qint32 position() const { return m_position; }

    void setPosition(qint32 position) { m_position = position; }
    void addDuration(qint64 seconds) { m_duration += seconds; }

    // Hours billed, in whole hundredths of an hour computed exactly from duration() (halves away
    // from zero): 30 minutes are 0.50 h, one minute 0.02 h, two minutes 0.03 h.
    Decimal billedHours() const;
    // rate x billedHours(), rounded with the currency's rounding when one is given.
    Decimal calcAmount(const std::optional<DecimalRounding>& handler) const;

    // The rate used by most items (50 and 50.00 count as one rate); rates below 1 in size (integer
    // part 0) never win. On a tie the rate met first in the list wins. None when nothing qualifies.
    static std::optional<Decimal> mostUsedRateAmongItems(const QList<InvoiceItem>& items);

    bool operator==(const InvoiceItem& other) const = default;

private:
    std::optional<QString> m_name;
    qint64 m_duration;
    Decimal m_rate;
    bool m_isManual;
    qint32 m_position = 0;
};
