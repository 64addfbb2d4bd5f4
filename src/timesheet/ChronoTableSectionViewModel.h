#pragma once

#include <QString>
#include <QtGlobal>

// A time header of the chronological list: the first second of a ten-minute mark (or of the list's
// first minute) and its local clock time.
class ChronoTableSectionViewModel {
public:
    explicit ChronoTableSectionViewModel(qint64 timestamp);

    qint64 timestamp() const { return m_timestamp; }
    const QString& timestampString() const { return m_timestampString; }

private:
    qint64 m_timestamp;
    QString m_timestampString;
};
