#pragma once

#include "core/records/ActivityRecord.h"
#include "core/records/AppRecord.h"
#include "shell/base/CategorySelectionViewModel.h"
#include "shell/base/DelayedPopoverController.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class CategorySelectionController;
class Clock;
class QLabel;
class State;
class StyledButton;
class StyledCheckbox;

// The popover of one row of the detailed history outside the categories: the activity's name and
// kind, its category, whether it is ignored and, for an application, how its windows are tracked.
// It writes nothing: once it has gone it reports the old and the new record to its owner, when
// something differs. Its delete button reports only the deletion; the create entry of its picker
// reports nothing of what was edited. For an uncategorized application or web domain moved to a
// built-in category it offers to send that choice to the statistics service.
class ActivityEditingPopoverController : public DelayedPopoverController {
    Q_OBJECT
public:
    using ActivityCallback =
        std::function<void(const ActivityRecord& oldRecord, const std::optional<ActivityRecord>& newRecord,
                           CategorySelectionViewModel& picks, bool submit)>;
    using AppCallback = std::function<void(const AppRecord& oldRecord, const AppRecord& newRecord,
                                           CategorySelectionViewModel& picks, bool submit)>;
    using BundleCallback = std::function<void(const QString& bundleId)>;

    explicit ActivityEditingPopoverController(const Clock& clock, QWidget* parent = nullptr);
    ~ActivityEditingPopoverController() override;

    // The settings: submissions allowed, applications with a capture profile of their own.
    void setState(const State* state);
    // Whether a suggestion could reach the statistics service at all; without it the offer is
    // not shown.
    void setCanSendSuggestions(std::function<bool()> canSend) { m_canSendSuggestions = std::move(canSend); }

    void setOnActivitySettingsChanged(ActivityCallback callback) { m_onActivitySettingsChanged = std::move(callback); }
    void setOnAppSettingsChanged(AppCallback callback) { m_onAppSettingsChanged = std::move(callback); }
    void setOnAddCategoryCallback(Callback callback) { m_onAddCategoryCallback = std::move(callback); }
    void setOnViewAppWindowList(BundleCallback callback) { m_onViewAppWindowList = std::move(callback); }

    // Called by the owner before each showing, with a new picker model.
    void setupActivity(const ActivityRecord& activity, std::shared_ptr<CategorySelectionViewModel> picks);
    const std::optional<ActivityRecord>& activityRecord() const { return m_activityRecord; }

    // A row of an application with a capture profile of its own (a web browser).
    bool isCustomApp() const;
    // The application's window settings are shown: an application that is not a custom one.
    bool usingAppSubview() const;
    // The offer to send the picked category applies (see updateSubmitBtn).
    bool categoryCanBeSubmitted() const;
    // Something differs from the edited record and should be reported.
    bool settingsWereChanged() const;
    // The content's height: taller by the window settings for an application.
    int popoverHeight() const { return m_popoverHeight; }

    // The kind of an activity as the popover names it: its source, with the application for web
    // domains and windows.
    static QString typeText(int source, const std::optional<AppRecord>& app);

    void viewWillAppear() override;
    void viewWillDisappear() override;

    // The user's actions.
    void onSubmitBtn();
    void onDeleteBtn();
    void onViewWindowsListBtn();
    void onAddCategory();
    // After every change in the picker: the box is offered (ticked unless the user unticked it in
    // this showing) exactly while the offer applies.
    void updateSubmitBtn();

    QLabel* activityName() const { return m_activityName; }
    QLabel* activityType() const { return m_activityType; }
    StyledButton* deleteBtn() const { return m_deleteBtn; }
    QWidget* appSubview() const { return m_appSubview; }
    StyledButton* viewWindowsListBtn() const { return m_viewWindowsListBtn; }
    StyledCheckbox* trackWindowsBtn() const { return m_trackWindowsBtn; }
    StyledCheckbox* showWindowsAsActivitiesBtn() const { return m_showWindowsAsActivitiesBtn; }
    CategorySelectionController* categoryController() const { return m_categoryController; }
    QWidget* offerToSubmitSubview() const { return m_offerToSubmitSubview; }
    StyledCheckbox* submitBtn() const { return m_submitBtn; }
    StyledCheckbox* ignoreBtn() const { return m_ignoreBtn; }

private:
    void setupHeight();
    void updateElementStates();
    void reportChange();
    // The picked category, none when the picker shows none (a hidden category, an empty group).
    std::optional<CategoryRecord> pickedCategory() const;
    // The category the report files the record under: the picked one, else the current one.
    int categoryToFile() const;
    bool submitsSuggestion() const;

    const Clock& m_clock;
    QPointer<const State> m_state;
    std::function<bool()> m_canSendSuggestions;
    std::optional<ActivityRecord> m_activityRecord;
    std::shared_ptr<CategorySelectionViewModel> m_picks;
    bool m_submitWasManuallyDisabled = false;
    bool m_deletionRequested = false;
    int m_popoverHeight = 0;

    ActivityCallback m_onActivitySettingsChanged;
    AppCallback m_onAppSettingsChanged;
    Callback m_onAddCategoryCallback;
    BundleCallback m_onViewAppWindowList;

    QLabel* m_activityName;
    QLabel* m_activityType;
    StyledButton* m_deleteBtn;
    QWidget* m_appSubview;
    StyledButton* m_viewWindowsListBtn;
    StyledCheckbox* m_trackWindowsBtn;
    StyledCheckbox* m_showWindowsAsActivitiesBtn;
    CategorySelectionController* m_categoryController;
    QWidget* m_offerToSubmitSubview;
    StyledCheckbox* m_submitBtn;
    StyledCheckbox* m_ignoreBtn;
};
