#pragma once

#include "core/records/ActivityRecord.h"
#include "core/records/ProjectRecord.h"
#include "core/records/RuleRecord.h"
#include "shell/base/CommonTableViewModel.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

// One entry of the rules filter: which rules it shows and its title. A separator shows nothing.
struct RulesFilterItem {
    enum Mode : int {
        separator = 0,
        allRules = 1,
        allProjects = 2,
        allContainers = 3,
        oneProject = 5,
        oneContainer = 6,
    };

    int mode = allRules;
    // The project or container of modes 5 and 6; -1 otherwise.
    qint32 databaseId = -1;
    QString title;

    // The items of modes 1 to 3 with their own titles; none for any other mode.
    static std::optional<RulesFilterItem> withMode(int mode);
    // The items of modes 5 and up, titled by the caller; none below 5.
    static std::optional<RulesFilterItem> withMode(int mode, qint32 databaseId);

    friend bool operator==(const RulesFilterItem&, const RulesFilterItem&) = default;
};

// What saving a rule came to.
enum class RuleEdit {
    saved,
    // The regular expression does not compile; the reason is in the answer's text.
    invalidPattern,
    // The store did not take the change (logged there).
    notStored,
};

struct RuleEditResult {
    RuleEdit outcome = RuleEdit::saved;
    QString reason;
};

// The rules pane's view model: the rules whose target is shown (a container, or an active
// project), the filter over them, their texts and icons, and the edits and moves the pane makes.
// Rules of archived or missing projects stay stored and hidden, and keep their place in the one
// order the tracker walks.
class RulesViewModel : public CommonTableViewModel {
    Q_OBJECT
public:
    explicit RulesViewModel(Model& model, QObject* parent = nullptr);

    // Reads projects, containers and rules again and shows every active rule; the remembered filter
    // is kept but not applied.
    void reloadData();

    const QList<ProjectRecord>& projects() const { return m_projects; }
    const QList<ActivityRecord>& containers() const { return m_containers; }
    const QList<RuleRecord>& activeRules() const { return m_activeRules; }
    const QList<RuleRecord>& shownRules() const { return m_shownRules; }
    int recordsCount() const { return int(m_shownRules.size()); }
    std::optional<RuleRecord> recordForRow(int row) const;

    // Narrows the shown list to the item's rules and remembers the item.
    void applyFilterWithItem(const RulesFilterItem& item);
    const std::optional<RulesFilterItem>& filterItem() const { return m_filterItem; }
    // All rules, a separator, all projects and each project by title, a separator, all containers
    // and each container by name.
    QList<RulesFilterItem> createFilterPopupMenu() const;

    // After every stored rule, hidden ones included, so a new rule never shares a position.
    int positionForNewRule() const;

    // Adds (no old rule), deletes (no new rule) or changes a rule, then reads the rules again. A
    // regular expression that does not compile is refused, logged and nothing is stored.
    RuleEditResult overwriteRuleRecord(const std::optional<RuleRecord>& oldRecord,
                                       const std::optional<RuleRecord>& newRecord);
    // Takes the shown rule at from out of the shown list and puts it at index to of the shortened
    // list (past the end: last), then renumbers every stored rule so the order holds with no two
    // rules on one position. Rules not shown keep their order around it. False for a row outside
    // the list or when the store refused.
    bool moveRuleFromRow(int from, int to);
    // Gives the rules the positions 0, 1, 2 ... in list order, writing only the rules that change.
    bool recalcAndSavePositions(const QList<RuleRecord>& rules);

    // "Contains “%1”" and the like; "<NONE>" (logged) for an unknown match type.
    QString ruleDescriptionForRule(const RuleRecord& rule) const;
    // The project's title or the container's name; "<MISSING>" when there is none.
    QString targetNameForRule(const RuleRecord& rule) const;
    QImage targetIconForRule(const RuleRecord& rule);
    // A 10 by 10 rounded square in the project's colour (clear for an unknown project), drawn once.
    QImage iconForProject(qint32 projectId);

private:
    bool showsRule(const RuleRecord& rule, const RulesFilterItem& item) const;
    const ProjectRecord* projectWithId(qint32 projectId) const;
    const ActivityRecord* containerWithId(qint32 containerId) const;

    QList<ProjectRecord> m_projects;
    QList<ActivityRecord> m_containers;
    QList<RuleRecord> m_allRules;
    QList<RuleRecord> m_activeRules;
    QList<RuleRecord> m_shownRules;
    std::optional<RulesFilterItem> m_filterItem;
    QHash<qint32, QImage> m_projectIcons;
};
