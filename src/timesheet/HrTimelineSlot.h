#pragma once

#include "timesheet/MinuteSlot.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPair>

// A minute of the hours timesheet's strip: besides the productivity seconds it totals the seconds
// of each project, and sealing picks the minute's productivity colour and the colour of the project
// with the most seconds.
class HrTimelineSlot : public MinuteSlot {
public:
    using MinuteSlot::MinuteSlot;

    // Adds seconds to the project's total; seconds below 1 or project -1 are logged and add nothing.
    void addProjectDuration(qint64 seconds, qint32 projectId);
    // Project id -> seconds, in the order the projects first appeared in the minute.
    const QList<QPair<qint32, qint64>>& projectDurations() const { return m_projectDurations; }

    // Seals the slot once: the activity colour (the border colour while idle) and the colour the
    // given table holds for the project with the most seconds (the border colour without project
    // time, an invalid colour when the table has none for it). Of projects with equal seconds the
    // one that appeared first in the minute wins.
    void sealWithProjectColors(const QHash<int, QColor>& projectColors);

    // Valid once sealed.
    const QColor& activityColor() const { return m_activityColor; }
    const QColor& projectColor() const { return m_projectColor; }

private:
    QList<QPair<qint32, qint64>> m_projectDurations;
    QColor m_activityColor;
    QColor m_projectColor;
};
