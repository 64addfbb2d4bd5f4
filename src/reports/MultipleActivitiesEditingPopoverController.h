#pragma once

#include "core/records/ActivityRecord.h"
#include "core/records/AppRecord.h"
#include "shell/base/CategorySelectionViewModel.h"
#include "shell/base/DelayedPopoverController.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class CategorySelectionController;
class Clock;
class QLabel;
class StyledButton;

// What the several-rows popover files one row as: the application for a row that stands for an
// application, else the activity.
using ActivityOrAppRecord = std::variant<ActivityRecord, AppRecord>;

// The popover of several selected rows of the detailed history: how many there are, their time
// together, and one category picker that files them all, or a button that deletes them. It writes
// nothing: once it has gone it reports the old records with their new ones (none for a deletion).
// Closing with the uncategorized category still picked reports nothing.
class MultipleActivitiesEditingPopoverController : public DelayedPopoverController {
    Q_OBJECT
public:
    using ChangeCallback = std::function<void(const QList<ActivityRecord>& oldRecords,
                                              const std::optional<QList<ActivityOrAppRecord>>& newRecords,
                                              CategorySelectionViewModel& picks)>;

    explicit MultipleActivitiesEditingPopoverController(const Clock& clock, QWidget* parent = nullptr);
    ~MultipleActivitiesEditingPopoverController() override;

    void setOnMultipleActivitiesAndAppsSettingsChanged(ChangeCallback callback)
    {
        m_onSettingsChanged = std::move(callback);
    }

    // Called by the owner before each showing: the rows' activities in row order, their summed
    // seconds, a new picker model and the uncategorized category's id (-1 without one).
    void setupActivities(const QList<ActivityRecord>& activities, qint64 totalDuration,
                         std::shared_ptr<CategorySelectionViewModel> picks, int uncategorizedId);
    const QList<ActivityRecord>& activities() const { return m_activities; }

    void viewWillAppear() override;
    void viewWillDisappear() override;

    void onDeleteBtn();

    QLabel* activitiesCount() const { return m_activitiesCount; }
    QLabel* activitiesTotalTime() const { return m_activitiesTotalTime; }
    StyledButton* deleteBtn() const { return m_deleteBtn; }
    CategorySelectionController* categoryController() const { return m_categoryController; }

private:
    void reportChange();

    const Clock& m_clock;
    QList<ActivityRecord> m_activities;
    qint64 m_totalDuration = 0;
    std::shared_ptr<CategorySelectionViewModel> m_picks;
    int m_uncategorizedId = -1;
    bool m_deletionRequested = false;
    ChangeCallback m_onSettingsChanged;

    QLabel* m_activitiesCount;
    QLabel* m_activitiesTotalTime;
    StyledButton* m_deleteBtn;
    CategorySelectionController* m_categoryController;
};
