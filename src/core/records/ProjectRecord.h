#pragma once

#include "core/RgbaColor.h"

#include <QString>

// A project that time can be assigned to, with its colour and its place in the user's order.
class ProjectRecord {
public:
    ProjectRecord() = default;
    // The colour is made from the hex text here, once.
    ProjectRecord(int databaseId, const QString& title, const QString& hexColor, bool isArchived, int position);

    // The same project at another position.
    static ProjectRecord createWithRecord(const ProjectRecord& record, int position)
    {
        return ProjectRecord(record.m_databaseId, record.m_title, record.m_hexColor, record.m_isArchived, position);
    }

    int databaseId() const { return m_databaseId; }
    const QString& title() const { return m_title; }
    // "#RRGGBB".
    const QString& hexColor() const { return m_hexColor; }
    const RgbaColor& color() const { return m_color; }
    bool isArchived() const { return m_isArchived; }
    // Place in the user's manual order, ascending.
    int position() const { return m_position; }

    friend bool operator==(const ProjectRecord&, const ProjectRecord&) = default;

private:
    int m_databaseId = -1;
    QString m_title;
    QString m_hexColor;
    RgbaColor m_color;
    bool m_isArchived = false;
    int m_position = 0;
};
