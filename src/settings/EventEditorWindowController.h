#pragma once

#include "core/records/AlertEvents.h"
#include "core/records/AlertRecord.h"
#include "settings/EventEditorFields.h"
#include "shell/base/SettlesWithoutAsking.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class StyledButton;
class StyledPopUpButton;
class StyledSegmentedControl;
class StyledTextField;

// The small window in which the user gives an alert its events: a webhook (address, GET or POST,
// up to three parameter pairs) on one tab and a shell script on the other. Save hands both to the
// owner, which stores them; Test hands them over to be run at once, storing nothing. The window
// stays open after either; the owner makes it once and sets it up anew for each alert, and the tab
// chosen last stays chosen. Closing it drops what was not saved; when the program quits or has to end
// without asking, the log says where unsaved changes were typed (never what: an address or a script may
// hold a secret).
class EventEditorWindowController : public QWidget, public SettlesWithoutAsking {
    Q_OBJECT
public:
    using EventsCallback =
        std::function<void(const std::optional<AlertWebhook>& webhook, const std::optional<AlertScript>& script)>;

    static constexpr int webhookTab = 0;
    static constexpr int scriptTab = 1;

    explicit EventEditorWindowController(QWidget* parent = nullptr);

    // Fills the window for the alert; the category name is the category's internal name, none for a
    // productivity alert.
    void setupWithAlert(const AlertRecord& alert, const std::optional<QString>& categoryName);
    void setOnEventsUpdated(EventsCallback callback) { m_onEventsUpdated = std::move(callback); }
    void setOnEventsTestRequest(EventsCallback callback) { m_onEventsTestRequest = std::move(callback); }

    // Shows the tab of the selected segment.
    void updateTabs();
    std::optional<AlertWebhook> createWebhookFromInput() const { return fields().webhook(); }
    std::optional<AlertScript> createScriptFromInput() const { return fields().script(); }
    EventEditorFields fields() const;

    void onSaveBtn();
    void onTestBtn();
    void settleWithoutAsking() override;

    StyledSegmentedControl* tabSelection() const { return m_tabSelection; }
    QWidget* webhookView() const { return m_webhookView; }
    QWidget* scriptView() const { return m_scriptView; }
    StyledTextField* webhookUrl() const { return m_webhookUrl; }
    StyledPopUpButton* webhookMethodPopup() const { return m_webhookMethodPopup; }
    StyledTextField* webhookKey(int pair) const { return m_pairs.at(pair).first; }
    StyledTextField* webhookValue(int pair) const { return m_pairs.at(pair).second; }
    QPlainTextEdit* scriptTextView() const { return m_scriptTextView; }
    StyledButton* saveButton() const { return m_saveButton; }
    StyledButton* testButton() const { return m_testButton; }

private:
    void buildInterface();
    QWidget* buildWebhookView();
    QWidget* buildScriptView();
    void showFields(const EventEditorFields& fields);

    StyledSegmentedControl* m_tabSelection = nullptr;
    QWidget* m_webhookView = nullptr;
    QWidget* m_scriptView = nullptr;
    StyledTextField* m_webhookUrl = nullptr;
    StyledPopUpButton* m_webhookMethodPopup = nullptr;
    std::array<std::pair<StyledTextField*, StyledTextField*>, EventEditorFields::pairCount> m_pairs{};
    QPlainTextEdit* m_scriptTextView = nullptr;
    StyledButton* m_saveButton = nullptr;
    StyledButton* m_testButton = nullptr;
    EventsCallback m_onEventsUpdated;
    EventsCallback m_onEventsTestRequest;
    // The alert shown, and its fields as last shown or saved.
    int m_alertId = -1;
    EventEditorFields m_savedFields;
};
