#pragma once

#include "core/records/ActivityRecord.h"
#include "core/records/CategoryRecord.h"
#include "shell/base/CommonTableViewModel.h"

#include <QList>
#include <QMap>

#include <optional>

class State;

// What an add or change of a manual activity came to.
enum class ManualActivityEdit {
    saved,
    // A name another manual activity has (letter case ignored).
    duplicateName,
    // A name of nothing but blanks.
    blankName,
    // No category, or one that does not exist.
    noCategory,
    // The database refused it: the manual activities stay as they were.
    notStored,
};

// The manual activities pane's view model: the user's manual activities in their stored order,
// each with its category, and the edits the pane makes to them.
class SettingsManualTimeViewModel : public CommonTableViewModel {
    Q_OBJECT
public:
    explicit SettingsManualTimeViewModel(Model& model, QObject* parent = nullptr);

    // The settings store, whose manual-time window settings the pane shows; null without one.
    State* state() const { return m_state; }

    // Reads the manual activities and the categories again.
    void reloadData();
    const QList<ActivityRecord>& manualActivities() const { return m_manualActivities; }
    int recordsCount() const { return int(m_manualActivities.size()); }
    std::optional<ActivityRecord> recordForRow(int row) const;

    // Adds (no old record), deletes (no new record) or changes a manual activity, then reads the
    // list again. An add or change needs a name that is not blank, no other manual activity has
    // (letter case ignored) and an existing category; otherwise nothing is stored and the answer
    // says why. The answer says saved only when the database took the edit.
    ManualActivityEdit overwriteManualActivityRecord(const std::optional<ActivityRecord>& oldRecord,
                                                     const std::optional<ActivityRecord>& newRecord);
    // False when a listed activity has that name, letter case ignored.
    bool manualActivityNameIsAvailable(const QString& text) const;
    // Takes the activity at from out of the list and puts it back at index to of the shortened list,
    // then stores the whole order. False (nothing changes) for a row outside the list.
    bool moveManualActivityFromRow(int from, int to);

    // The application that owns manual activities, made when missing.
    std::optional<AppRecord> wrapperApp() const;
    // Every category, from the categories store, as read at the last reload.
    const QMap<int, CategoryRecord>& categories() const { return m_categories; }
    // The shown name of the category, none for an unknown id; its icon (the neutral one when unknown).
    std::optional<QString> categoryNameForId(int categoryId) const;
    QImage categoryIconForId(int categoryId);

private:
    bool nameIsTakenByAnother(const QString& text, int databaseId) const;

    State* m_state;
    QList<ActivityRecord> m_manualActivities;
    QMap<int, CategoryRecord> m_categories;
};
