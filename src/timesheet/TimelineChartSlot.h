#pragma once

#include "core/records/ProjectRecord.h"
#include "timesheet/MinuteSlot.h"

#include <QColor>
#include <QList>

#include <optional>

// A minute of the timeline's strip: besides the productivity seconds it marks which projects the
// minute's time belongs to, and sealing fixes its colour, whether it is idle and its project marks
// in the projects' order.
class TimelineChartSlot : public MinuteSlot {
public:
    // A project mark of the minute.
    struct ProjectMark {
        int projectId = -1;
        int position = 0;
        QColor color;

        friend bool operator==(const ProjectMark&, const ProjectMark&) = default;
    };

    // Points per minute in a timeline row, and the margin before the first minute.
    static constexpr qint64 pointsPerMinute = 6;
    static constexpr qint64 leftMargin = 4;

    using MinuteSlot::MinuteSlot;

    // Marks the project once (its first touch decides the position and colour); the seconds are
    // not kept. No project adds nothing.
    void addProjectDuration(qint64 seconds, const std::optional<ProjectRecord>& project);

    // Seals the slot once: idle with the border colour when no record touched it, else the
    // productivity colour; the project marks sorted by position.
    void seal();

    // The slot's horizontal place in a timeline row.
    qint64 fillX() const { return number() * pointsPerMinute + leftMargin; }
    // Valid once sealed.
    bool isIdle() const { return m_isIdle; }
    const QColor& activityColor() const { return m_activityColor; }
    const QList<ProjectMark>& projectsData() const { return m_projects; }

private:
    QList<ProjectMark> m_projects;
    bool m_isIdle = false;
    QColor m_activityColor;
};
