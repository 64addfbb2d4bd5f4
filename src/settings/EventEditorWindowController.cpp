/*
 * Builds the event editor window: a segmented control over two views, webhook and script, with
 * Test and Save below it, and moves values between those widgets and an EventEditorFields.
 * setupWithAlert fills the widgets from the alert and keeps what it showed as the saved values.
 * Save and Test read the widgets back into a webhook and a script and pass them to the callbacks
 * the owner set. settleWithoutAsking compares the widgets with the saved values and logs only the
 * names of the fields that differ.
 */
#include "settings/EventEditorWindowController.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "shell/base/ThemedLabel.h"
#include "shell/base/WindowPlacer.h"
#include "shell/kit/FixedPitchFont.h"
#include "shell/kit/FrameTools.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "shell/kit/StyledTextField.h"
#include "shell/kit/ThemeManager.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

QString text(const char* key)
{
    return Localizer::text(QString::fromLatin1(key));
}

// Secondary labels are the notes under a view, 11 point, in the secondary color and wrapped; the
// others are 13 point on a single line.
QLabel* label(const QString& title, QWidget* parent, bool secondary = false)
{
    auto* made = new QLabel(title, parent);
    const ThemeManager& theme = ThemeManager::sharedInstance();
    ThemedLabel::style(*made, secondary ? 11 : 13, secondary ? theme.secondaryText() : theme.generalText());
    made->setWordWrap(secondary);
    return made;
}

} // namespace

EventEditorWindowController::EventEditorWindowController(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("event-editor-window"));
    buildInterface();
}

void EventEditorWindowController::buildInterface()
{
    FrameTools::applyThemeBackground(*this);

    m_tabSelection = new StyledSegmentedControl(this);
    m_tabSelection->setLabels({text("alerts.event-editor.tab.webhook"), text("alerts.event-editor.tab.script")});
    m_tabSelection->setSelectedSegment(webhookTab);
    // Both views stay in the layout, and updateTabs hides whichever one is not selected.
    connect(m_tabSelection, &StyledSegmentedControl::segmentClicked, this, [this] { updateTabs(); });

    m_webhookView = buildWebhookView();
    m_scriptView = buildScriptView();

    m_testButton = new StyledButton(this);
    m_testButton->setTitle(text("alerts.event-editor.test"));
    m_testButton->setToolTip(text("alerts.event-editor.test.tooltip"));
    connect(m_testButton, &StyledButton::clicked, this, &EventEditorWindowController::onTestBtn);
    m_saveButton = new StyledButton(this);
    m_saveButton->setTitle(text("alerts.event-editor.save"));
    connect(m_saveButton, &StyledButton::clicked, this, &EventEditorWindowController::onSaveBtn);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_testButton);
    buttons->addSpacing(8);
    buttons->addWidget(m_saveButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 18);
    layout->setSpacing(14);
    layout->addWidget(m_tabSelection, 0, Qt::AlignHCenter);
    layout->addWidget(m_webhookView, 1);
    layout->addWidget(m_scriptView, 1);
    layout->addLayout(buttons);

    setWindowTitle(text("alerts.event-editor.title"));
    // One size for both tabs, so switching them never moves the buttons.
    setFixedSize(480, 390);
    // Called here so that only the webhook view, the segment selected above, shows before any
    // alert is set up.
    updateTabs();
    new WindowPlacer(*this);
}

QWidget* EventEditorWindowController::buildWebhookView()
{
    auto* view = new QWidget(this);
    view->setObjectName(QStringLiteral("webhook-view"));
    m_webhookUrl = new StyledTextField(view);
    m_webhookUrl->setPlaceholderText(QStringLiteral("https://"));
    m_webhookMethodPopup = new StyledPopUpButton(view);
    m_webhookMethodPopup->addItemWithTag(QStringLiteral("GET"), AlertWebhook::methodGet);
    m_webhookMethodPopup->addItemWithTag(QStringLiteral("POST"), AlertWebhook::methodPost);
    m_webhookMethodPopup->setFixedWidth(100);

    auto* grid = new QGridLayout(view);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    // Column 2 holds the value fields and takes all the spare width, while the keys keep 130
    // pixels in column 1.
    grid->setColumnStretch(2, 1);
    grid->addWidget(label(text("alerts.event-editor.url"), view), 0, 0);
    grid->addWidget(m_webhookUrl, 0, 1, 1, 2);
    grid->addWidget(label(text("alerts.event-editor.method"), view), 1, 0);
    grid->addWidget(m_webhookMethodPopup, 1, 1, 1, 2, Qt::AlignLeft);
    grid->addWidget(label(text("alerts.event-editor.parameters"), view), 2, 0);
    // The first pair shares row 2 with the parameters label, so three pairs fill rows 2 to 4 and
    // the note goes right below them on row 5.
    for (int pair = 0; pair < EventEditorFields::pairCount; ++pair) {
        auto* key = new StyledTextField(view);
        key->setPlaceholderText(text("alerts.event-editor.key.placeholder"));
        key->setFixedWidth(130);
        auto* value = new StyledTextField(view);
        value->setPlaceholderText(text("alerts.event-editor.value.placeholder"));
        m_pairs[pair] = {key, value};
        grid->addWidget(key, 2 + pair, 1);
        grid->addWidget(value, 2 + pair, 2);
    }
    QLabel* note = label(text("alerts.event-editor.webhook.note"), view, true);
    grid->addWidget(note, 2 + EventEditorFields::pairCount, 1, 1, 2);
    // An empty stretching row below the note keeps the rows packed at the top.
    grid->setRowStretch(3 + EventEditorFields::pairCount, 1);
    return view;
}

QWidget* EventEditorWindowController::buildScriptView()
{
    auto* view = new QWidget(this);
    view->setObjectName(QStringLiteral("script-view"));
    m_scriptTextView = new QPlainTextEdit(view);
    m_scriptTextView->setFont(FixedPitchFont::ofSize(12));
    m_scriptTextView->document()->setDocumentMargin(4);
    m_scriptTextView->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab types a tab character into the script instead of moving the focus on.
    m_scriptTextView->setTabChangesFocus(false);
    m_scriptTextView->setPlaceholderText(QStringLiteral("notify-send \"Time for a break\""));

    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(label(text("alerts.event-editor.script.title"), view));
    layout->addWidget(m_scriptTextView, 1);
    layout->addWidget(label(text("alerts.event-editor.script.note"), view, true));
    return view;
}

void EventEditorWindowController::setupWithAlert(const AlertRecord& alert, const std::optional<QString>& categoryName)
{
    // The title is set again on each setup because the same window is reused for every alert.
    setWindowTitle(text("alerts.event-editor.title"));
    m_alertId = alert.databaseId();
    showFields(EventEditorFields::forAlert(alert, categoryName));
    // The saved values are read back from the widgets, not taken from forAlert, so anything the
    // widgets change while showing (a stored method the pop-up lacks becomes GET) does not count
    // as unsaved.
    m_savedFields = fields();
    // The selected tab is not reset here, so the tab chosen last stays chosen.
    updateTabs();
}

void EventEditorWindowController::showFields(const EventEditorFields& fields)
{
    m_webhookUrl->setText(fields.url);
    // A stored method the pop-up lacks is shown as GET.
    if (!m_webhookMethodPopup->selectItemWithTag(qint64(fields.method)))
        m_webhookMethodPopup->selectItemWithTag(AlertWebhook::methodGet);
    for (int pair = 0; pair < EventEditorFields::pairCount; ++pair) {
        m_pairs[pair].first->setText(fields.pairs[pair].first);
        m_pairs[pair].second->setText(fields.pairs[pair].second);
    }
    m_scriptTextView->setPlainText(fields.scriptText);
}

EventEditorFields EventEditorWindowController::fields() const
{
    EventEditorFields fields;
    fields.url = m_webhookUrl->text();
    // With no item selected, the method counts as GET.
    fields.method = quint64(m_webhookMethodPopup->selectedTag().value_or(AlertWebhook::methodGet));
    for (int pair = 0; pair < EventEditorFields::pairCount; ++pair)
        fields.pairs[pair] = {m_pairs[pair].first->text(), m_pairs[pair].second->text()};
    fields.scriptText = m_scriptTextView->toPlainText();
    return fields;
}

void EventEditorWindowController::updateTabs()
{
    const int selected = m_tabSelection->selectedSegment();
    m_webhookView->setVisible(selected == webhookTab);
    m_scriptView->setVisible(selected == scriptTab);
}

void EventEditorWindowController::onSaveBtn()
{
    // Without a save callback nothing is handed over and the saved values stay as they were, so
    // the typed changes still count as unsaved.
    if (!m_onEventsUpdated)
        return;
    m_onEventsUpdated(createWebhookFromInput(), createScriptFromInput());
    // Read after the callback returns; these become the values that count as saved from now on.
    m_savedFields = fields();
}

void EventEditorWindowController::onTestBtn()
{
    // Test never updates the saved values.
    if (m_onEventsTestRequest)
        m_onEventsTestRequest(createWebhookFromInput(), createScriptFromInput());
}

void EventEditorWindowController::settleWithoutAsking()
{
    // A hidden window, closed or never shown, logs nothing, so changes dropped by closing it leave
    // no trace in the log.
    if (!isVisible())
        return;
    const QStringList changed = fields().changedFrom(m_savedFields);
    if (!changed.isEmpty())
        Log::warn(QStringLiteral("Ending without asking, not saved: the events typed for alert %1; changed: %2")
                      .arg(QString::number(m_alertId), changed.join(QStringLiteral(", "))));
}
