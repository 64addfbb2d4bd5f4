#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// A category of activities and applications, with the productivity its time counts as.
class CategoryRecord {
public:
    CategoryRecord() = default;
    // Without a display name a built-in category shows its localized name ("category.<name>", else
    // "<NO NAME>"); a user category is still built, without a display name, and the gap is logged.
    CategoryRecord(int databaseId, const QString& name, const std::optional<QString>& displayName, int productivity,
                   bool canBeIdle, bool isDefault, bool isHidden);

    int databaseId() const { return m_databaseId; }
    // Internal key, unique without regard to letter case ("uncategorized", "videos", ...).
    const QString& name() const { return m_name; }
    const std::optional<QString>& displayName() const { return m_displayName; }
    // 1 productive, 0 neutral, -1 distracting.
    int productivity() const { return m_productivity; }
    // The idle detector may judge the user idle while this category is active.
    bool canBeIdle() const { return m_canBeIdle; }
    // Built in: its name cannot be changed and it cannot be removed.
    bool isDefault() const { return m_isDefault; }
    // Left out of category pickers.
    bool isHidden() const { return m_isHidden; }

    // Seconds of the category in a queried range; 0 until the totals fill it.
    qint64 totalDuration() const { return m_totalDuration; }
    void setTotalDuration(qint64 seconds) { m_totalDuration = seconds; }

    friend bool operator==(const CategoryRecord&, const CategoryRecord&) = default;

private:
    int m_databaseId = -1;
    QString m_name;
    std::optional<QString> m_displayName;
    int m_productivity = 0;
    bool m_canBeIdle = true;
    bool m_isDefault = false;
    bool m_isHidden = false;
    qint64 m_totalDuration = 0;
};
