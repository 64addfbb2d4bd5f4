#pragma once

#include "core/records/ActivityRecord.h"
#include "core/records/ProjectRecord.h"
#include "core/records/RuleRecord.h"
#include "shell/base/DelayedPopoverController.h"

#include <QList>

#include <functional>
#include <optional>

class QLabel;
class StyledButton;
class StyledPopUpButton;
class StyledSegmentedControl;
class StyledTextField;

// The popover that adds a rule (source, match type, match text, target kind and target) or
// changes or deletes one. It stores nothing: what the user did is reported once the popover has
// gone, with the old and the new rule (no old rule: add; no new rule: delete; both: change). Its
// button adds or deletes and closes; closing it any other way reports a change of an edited rule
// when something differs and the input is usable: a match text of at least 3 characters and, for
// a regular expression, one that compiles. A regular expression that does not compile is named
// under the field while the user types.
class RuleEditingPopoverController : public DelayedPopoverController {
    Q_OBJECT
public:
    using ChangeCallback =
        std::function<void(const std::optional<RuleRecord>& oldRecord, const std::optional<RuleRecord>& newRecord)>;

    // Segment 0 files time under a project, segment 1 under a container.
    static constexpr int projectSegment = 0;
    static constexpr int containerSegment = 1;
    static constexpr int minimumMatchLength = 3;

    explicit RuleEditingPopoverController(QWidget* parent = nullptr);
    ~RuleEditingPopoverController() override;

    // Before each showing: the edited rule (none to add one), the targets to offer and the position
    // a new rule gets.
    void setupRule(const std::optional<RuleRecord>& rule, const QList<ActivityRecord>& containers,
                   const QList<ProjectRecord>& projects, int positionForNewRule);
    void setOnRuleChanged(ChangeCallback callback) { m_onRuleChanged = std::move(callback); }

    const std::optional<RuleRecord>& rule() const { return m_rule; }
    // A rule from the fields: the edited rule's id and position (-1 and the given position when
    // adding), the chosen source and match type, the text as it stands, the target kind and the
    // chosen target (-1 when there is none).
    RuleRecord createRuleFromInput() const;
    // Whether closing now reports a change of the edited rule.
    bool settingsWereChanged() const;
    // Why the typed regular expression does not compile; none for a usable one or another match type.
    std::optional<QString> patternError() const;

    void onAddDeleteBtn();
    void onTargetTypeChanged();
    void onMatchTypeChanged();
    void populateTargetPopup();
    void updateAddDeleteBtnState();

    StyledPopUpButton* sourceTypePopup() const { return m_sourceTypePopup; }
    StyledPopUpButton* matchTypePopup() const { return m_matchTypePopup; }
    StyledTextField* matchStringField() const { return m_matchStringField; }
    StyledSegmentedControl* targetTypeTab() const { return m_targetTypeTab; }
    StyledPopUpButton* targetPopup() const { return m_targetPopup; }
    QLabel* noTargetsHint() const { return m_noTargetsHint; }
    QLabel* patternErrorLabel() const { return m_patternErrorLabel; }
    StyledButton* addDeleteBtn() const { return m_addDeleteBtn; }

    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    int selectedTargetType() const;
    bool matchTextIsLongEnough() const;
    void showPatternError();

    std::optional<RuleRecord> m_rule;
    QList<ActivityRecord> m_containers;
    QList<ProjectRecord> m_projects;
    int m_positionForNewRule = 0;
    // What the button asked for, reported once the popover has gone.
    std::optional<std::pair<std::optional<RuleRecord>, std::optional<RuleRecord>>> m_buttonRequest;
    ChangeCallback m_onRuleChanged;

    StyledPopUpButton* m_sourceTypePopup;
    StyledPopUpButton* m_matchTypePopup;
    StyledTextField* m_matchStringField;
    QLabel* m_patternErrorLabel;
    StyledSegmentedControl* m_targetTypeTab;
    StyledPopUpButton* m_targetPopup;
    QLabel* m_noTargetsHint;
    StyledButton* m_addDeleteBtn;
};
