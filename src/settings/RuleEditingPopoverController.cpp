/*
 * Builds the rule form: a source, match type and text, a target kind and a target, with a button
 * that adds or deletes. setupRule stores the rule, containers, projects and new position, and
 * viewWillAppear must follow to fill the controls from them. Each text edit or match-type change
 * re-checks the regex and enables or disables the button. The button records an add or delete
 * request and closes the popover, and viewWillDisappear passes that request or a detected edit to
 * m_onRuleChanged once.
 */
#include "settings/RuleEditingPopoverController.h"

#include "core/Localizer.h"
#include "core/records/RuleRegex.h"
#include "shell/base/ThemedLabel.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "shell/kit/StyledTextField.h"
#include "shell/kit/ThemeManager.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

namespace {

constexpr int margin = 14;
constexpr int spacing = 8;
// Minimum width of the match field and the error label, so a wrapped error does not narrow the
// form.
constexpr int contentWidth = 320;

QString text(const char* key)
{
    return Localizer::text(QString::fromLatin1(key));
}

// Section headings in the secondary text colour at size 12.
QLabel* caption(const QString& title, QWidget* parent)
{
    auto* label = new QLabel(title, parent);
    ThemedLabel::style(*label, 12, ThemeManager::sharedInstance().secondaryText());
    return label;
}

} // namespace

RuleEditingPopoverController::RuleEditingPopoverController(QWidget* parent)
    : DelayedPopoverController(parent), m_sourceTypePopup(new StyledPopUpButton(this)),
      m_matchTypePopup(new StyledPopUpButton(this)), m_matchStringField(new StyledTextField(this)),
      m_patternErrorLabel(new QLabel(this)), m_targetTypeTab(new StyledSegmentedControl(this)),
      m_targetPopup(new StyledPopUpButton(this)), m_noTargetsHint(new QLabel(this)),
      m_addDeleteBtn(new StyledButton(this))
{
    setProperty("identifier", QStringLiteral("rule-editing-popover"));

    // Five sources in this order, each tagged with its source type so selectedTag maps back to it;
    // two blanks are added to each title.
    for (const int source : {RuleSourceType::pageUrl, RuleSourceType::documentPath, RuleSourceType::windowTitle,
                             RuleSourceType::chatName, RuleSourceType::anySource})
        m_sourceTypePopup->addItemWithTag(RuleRecord::nameForSourceType(source) + QStringLiteral("  "), source);
    // The match popup's tags are the match types themselves, which patternError and
    // createRuleFromInput read back.
    m_matchTypePopup->addItemWithTag(text("rules.table.edit.popover.match-type.contains"), RuleMatchType::contains);
    m_matchTypePopup->addItemWithTag(text("rules.table.edit.popover.match-type.equals"), RuleMatchType::equals);
    m_matchTypePopup->addItemWithTag(text("rules.table.edit.popover.match-type.regex"), RuleMatchType::regex);
    m_matchStringField->setPlaceholderText(text("rules.table.edit.popover.match-string.default-hint"));
    m_matchStringField->setMinimumWidth(contentWidth);
    m_targetTypeTab->setLabels(
        {text("rules.table.edit.popover.target.project"), text("rules.table.edit.popover.target.container")});

    ThemedLabel::style(*m_patternErrorLabel, 11, ThemeManager::sharedInstance().warningText());
    m_patternErrorLabel->setWordWrap(true);
    m_patternErrorLabel->setMinimumWidth(contentWidth);
    // Shown only by showPatternError when a regex fails to validate.
    m_patternErrorLabel->hide();
    // Kept hidden: the add button's state says when a kind has no targets.
    m_noTargetsHint->hide();

    auto* matchRow = new QHBoxLayout();
    matchRow->setSpacing(spacing);
    matchRow->addWidget(m_sourceTypePopup, 1);
    matchRow->addWidget(m_matchTypePopup, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    layout->addWidget(caption(text("rules.table.edit.popover.when"), this));
    layout->addLayout(matchRow);
    layout->addWidget(m_matchStringField);
    layout->addWidget(m_patternErrorLabel);
    layout->addSpacing(4);
    layout->addWidget(caption(text("rules.table.edit.popover.target.label"), this));
    layout->addWidget(m_targetTypeTab, 0, Qt::AlignLeft);
    layout->addWidget(m_targetPopup);
    layout->addWidget(m_noTargetsHint);
    layout->addWidget(m_addDeleteBtn, 0, Qt::AlignRight);

    // Each keystroke re-validates the regex and updates the button.
    connect(m_matchStringField, &QLineEdit::textChanged, this, [this] {
        showPatternError();
        updateAddDeleteBtnState();
    });
    // QComboBox::activated fires only on a user's choice, so selections made in viewWillAppear do
    // not trigger this.
    connect(m_matchTypePopup, &QComboBox::activated, this, &RuleEditingPopoverController::onMatchTypeChanged);
    connect(m_targetTypeTab, &StyledSegmentedControl::segmentClicked, this,
            &RuleEditingPopoverController::onTargetTypeChanged);
    connect(m_addDeleteBtn, &QAbstractButton::clicked, this, &RuleEditingPopoverController::onAddDeleteBtn);
}

RuleEditingPopoverController::~RuleEditingPopoverController() = default;

void RuleEditingPopoverController::setupRule(const std::optional<RuleRecord>& rule,
                                             const QList<ActivityRecord>& containers,
                                             const QList<ProjectRecord>& projects, int positionForNewRule)
{
    // Only stored: the controls take these values in viewWillAppear.
    m_rule = rule;
    m_containers = containers;
    m_projects = projects;
    m_positionForNewRule = positionForNewRule;
}

void RuleEditingPopoverController::viewWillAppear()
{
    DelayedPopoverController::viewWillAppear();
    // Drops any request left from an earlier showing.
    m_buttonRequest.reset();
    // Blocks textChanged while the fields are filled, so the error and button checks run once at
    // the end with every control set.
    const QSignalBlocker blockField(m_matchStringField);
    if (m_rule) {
        m_sourceTypePopup->selectItemWithTag(m_rule->sourceType());
        m_matchTypePopup->selectItemWithTag(m_rule->matchType());
        m_matchStringField->setText(m_rule->matchString());
        m_targetTypeTab->setSelectedSegment(m_rule->targetType() == RuleTargetType::container ? containerSegment
                                                                                              : projectSegment);
        // Filled before the target is selected, because the rule's target tag has to be in the
        // list.
        populateTargetPopup();
        m_targetPopup->selectItemWithTag(m_rule->targetDatabaseId());
        m_addDeleteBtn->setIdentifier(QStringLiteral("rules.table.edit.popover.delete.btn"));
    } else {
        // For a new rule the source and match popups keep their current selection; only the text
        // and target kind are reset.
        m_matchStringField->clear();
        m_targetTypeTab->setSelectedSegment(projectSegment);
        populateTargetPopup();
        m_addDeleteBtn->setIdentifier(QStringLiteral("rules.table.edit.popover.add.btn"));
    }
    m_noTargetsHint->hide();
    showPatternError();
    updateAddDeleteBtnState();
    adjustSize();
}

void RuleEditingPopoverController::populateTargetPopup()
{
    m_targetPopup->clear();
    // Tags are database ids, of activities for containers and of projects otherwise, which
    // createRuleFromInput reads back as the target id.
    if (m_targetTypeTab->selectedSegment() == containerSegment) {
        for (const ActivityRecord& container : std::as_const(m_containers))
            m_targetPopup->addItemWithTag(container.title().text(), container.databaseId());
        return;
    }
    for (const ProjectRecord& project : std::as_const(m_projects))
        m_targetPopup->addItemWithTag(project.title(), project.databaseId());
}

void RuleEditingPopoverController::onTargetTypeChanged()
{
    // The button state depends on the selected kind and its list, not on the popup, so the order
    // of these calls does not matter.
    updateAddDeleteBtnState();
    populateTargetPopup();
}

void RuleEditingPopoverController::onMatchTypeChanged()
{
    m_matchStringField->setPlaceholderText(m_matchTypePopup->selectedTag() == RuleMatchType::regex
                                               ? text("rules.table.edit.popover.match-string.regex-hint")
                                               : text("rules.table.edit.popover.match-string.default-hint"));
    showPatternError();
    updateAddDeleteBtnState();
}

int RuleEditingPopoverController::selectedTargetType() const
{
    return m_targetTypeTab->selectedSegment() == containerSegment ? RuleTargetType::container : RuleTargetType::project;
}

bool RuleEditingPopoverController::matchTextIsLongEnough() const
{
    return m_matchStringField->text().size() >= minimumMatchLength;
}

std::optional<QString> RuleEditingPopoverController::patternError() const
{
    // Only regex matches are validated, and empty text gets no error message.
    if (m_matchTypePopup->selectedTag() != RuleMatchType::regex || m_matchStringField->text().isEmpty())
        return std::nullopt;
    return RuleRegex::validationError(m_matchStringField->text());
}

void RuleEditingPopoverController::showPatternError()
{
    const std::optional<QString> error = patternError();
    // The validator's message is inserted into the localized text.
    m_patternErrorLabel->setText(error ? text("rules.table.edit.popover.invalid-regex").arg(*error) : QString());
    m_patternErrorLabel->setVisible(error.has_value());
    // Showing or hiding the label changes the popover's height.
    adjustSize();
}

void RuleEditingPopoverController::updateAddDeleteBtnState()
{
    m_addDeleteBtn->show();
    // For a shown rule the button deletes and stays enabled whatever the input holds.
    if (m_rule) {
        m_addDeleteBtn->setEnabled(true);
        return;
    }
    const bool hasTargets =
        m_targetTypeTab->selectedSegment() == containerSegment ? !m_containers.isEmpty() : !m_projects.isEmpty();
    // A new rule needs long enough text, at least one target of the chosen kind and no regex
    // error; for example a regex "(" that fails validation disables the button.
    m_addDeleteBtn->setEnabled(matchTextIsLongEnough() && hasTargets && !patternError());
}

RuleRecord RuleEditingPopoverController::createRuleFromInput() const
{
    // Missing tags fall back to 0 for source and match and -1 for the target; an existing rule
    // keeps its id and position, and a new one gets -1 and m_positionForNewRule.
    return RuleRecord(m_rule ? m_rule->databaseId() : -1, int(m_sourceTypePopup->selectedTag().value_or(0)),
                      int(m_matchTypePopup->selectedTag().value_or(0)), m_matchStringField->text(),
                      selectedTargetType(), int(m_targetPopup->selectedTag().value_or(-1)),
                      m_rule ? m_rule->position() : m_positionForNewRule);
}

bool RuleEditingPopoverController::settingsWereChanged() const
{
    // No edit report when the button closed the popover, for a new rule, for text that is too
    // short or for an invalid regex.
    if (wasClosedWithButton() || !m_rule || !matchTextIsLongEnough() || patternError())
        return false;
    const RuleRecord input = createRuleFromInput();
    // Position is not compared, because the input always carries the rule's own position.
    return input.sourceType() != m_rule->sourceType() || input.matchType() != m_rule->matchType() ||
           input.matchString() != m_rule->matchString() || input.targetType() != m_rule->targetType() ||
           input.targetDatabaseId() != m_rule->targetDatabaseId();
}

void RuleEditingPopoverController::onAddDeleteBtn()
{
    // A delete request is (old, none) and an add request (none, new); the add button is enabled
    // only for valid input.
    if (m_rule)
        m_buttonRequest.emplace(m_rule, std::nullopt);
    else
        m_buttonRequest.emplace(std::nullopt, createRuleFromInput());
    closeWithButton();
}

void RuleEditingPopoverController::viewWillDisappear()
{
    DelayedPopoverController::viewWillDisappear();
    // The popover has already closed: whatever the owner shows now does not run inside it.
    std::optional<RuleRecord> oldRecord;
    std::optional<RuleRecord> newRecord;
    if (m_buttonRequest) {
        // std::exchange clears the request, so it is reported once even if the popover disappears
        // again.
        std::tie(oldRecord, newRecord) = *std::exchange(m_buttonRequest, std::nullopt);
    } else if (settingsWereChanged()) {
        oldRecord = m_rule;
        newRecord = createRuleFromInput();
    } else {
        return;
    }
    // Without a callback the request is still cleared and nothing is reported.
    if (m_onRuleChanged)
        m_onRuleChanged(oldRecord, newRecord);
}
