/*
 * Keeps three rule lists: every stored rule, the active ones (whose target is a container or a
 * loaded project), and the shown ones the filter leaves. reloadData reads everything from the
 * Model again and resets the shown rules to the active ones; applyFilterWithItem narrows them and
 * remembers the item. Edits and moves write to the Model and then reload, and a move applies the
 * remembered filter again. Project icons are cached by id, and each reload empties the cache so
 * changed colours are drawn anew.
 */
#include "settings/RulesViewModel.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "core/records/RuleRegex.h"
#include "shell/ColorConversion.h"
#include "tracking/Model.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int containerSource = 888;
constexpr int projectIconSize = 10;
constexpr double projectIconRadius = 3;

} // namespace

std::optional<RulesFilterItem> RulesFilterItem::withMode(int mode)
{
    static const QHash<int, QString> titleKeys{{allRules, QStringLiteral("rules.filter-popup.all")},
                                               {allProjects, QStringLiteral("rules.filter-popup.all-projects")},
                                               {allContainers, QStringLiteral("rules.filter-popup.all-containers")}};
    if (!titleKeys.contains(mode))
        return std::nullopt;
    return RulesFilterItem{mode, -1, Localizer::text(titleKeys.value(mode))};
}

std::optional<RulesFilterItem> RulesFilterItem::withMode(int mode, qint32 databaseId)
{
    // Any mode from 5 up is accepted, including numbers past oneContainer. The title is left empty
    // for the caller.
    if (mode < oneProject)
        return std::nullopt;
    return RulesFilterItem{mode, databaseId, QString()};
}

RulesViewModel::RulesViewModel(Model& model, QObject* parent) : CommonTableViewModel(model, parent)
{
    // The constructor loads the lists so the first queries find data.
    reloadData();
}

void RulesViewModel::reloadData()
{
    m_projects = model().findActiveProjects(true);
    m_containers = model().findContainers();
    m_allRules = model().findRules();
    m_projectIcons.clear();
    m_activeRules.clear();
    // A rule whose project is not among the loaded projects is left out. A container rule stays in
    // even when its container is gone, and then shows "<MISSING>" as its target.
    for (const RuleRecord& rule : std::as_const(m_allRules)) {
        if (rule.targetType() == RuleTargetType::container ||
            (rule.targetType() == RuleTargetType::project && projectWithId(rule.targetDatabaseId())))
            m_activeRules.append(rule);
    }
    // The remembered filter is not applied again here.
    m_shownRules = m_activeRules;
}

std::optional<RuleRecord> RulesViewModel::recordForRow(int row) const
{
    if (row < 0 || row >= m_shownRules.size())
        return std::nullopt;
    return m_shownRules.at(row);
}

bool RulesViewModel::showsRule(const RuleRecord& rule, const RulesFilterItem& item) const
{
    switch (item.mode) {
    case RulesFilterItem::allProjects:
        return rule.targetType() == RuleTargetType::project;
    case RulesFilterItem::allContainers:
        return rule.targetType() == RuleTargetType::container;
    case RulesFilterItem::oneProject:
        return rule.targetType() == RuleTargetType::project && rule.targetDatabaseId() == item.databaseId;
    case RulesFilterItem::oneContainer:
        return rule.targetType() == RuleTargetType::container && rule.targetDatabaseId() == item.databaseId;
    // allRules, separator and any unlisted mode all land here and show every rule.
    default:
        return true;
    }
}

void RulesViewModel::applyFilterWithItem(const RulesFilterItem& item)
{
    m_filterItem = item;
    m_shownRules.clear();
    for (const RuleRecord& rule : std::as_const(m_activeRules)) {
        if (showsRule(rule, item))
            m_shownRules.append(rule);
    }
}

QList<RulesFilterItem> RulesViewModel::createFilterPopupMenu() const
{
    const RulesFilterItem separator{RulesFilterItem::separator, -1, QString()};
    QList<RulesFilterItem> menu{*RulesFilterItem::withMode(RulesFilterItem::allRules), separator,
                                *RulesFilterItem::withMode(RulesFilterItem::allProjects)};

    QList<ProjectRecord> projects;
    // Archived projects get no entry. Sorting is locale-aware and stable, so equal titles keep the
    // order the Model gave.
    std::copy_if(m_projects.cbegin(), m_projects.cend(), std::back_inserter(projects),
                 [](const ProjectRecord& project) { return !project.isArchived(); });
    std::stable_sort(projects.begin(), projects.end(), [](const ProjectRecord& a, const ProjectRecord& b) {
        return a.title().localeAwareCompare(b.title()) < 0;
    });
    for (const ProjectRecord& project : std::as_const(projects)) {
        RulesFilterItem item = *RulesFilterItem::withMode(RulesFilterItem::oneProject, project.databaseId());
        // Each single-project and single-container title gets two trailing spaces.
        item.title = QStringLiteral("%1  ").arg(project.title());
        menu.append(item);
    }

    menu.append(separator);
    menu.append(*RulesFilterItem::withMode(RulesFilterItem::allContainers));
    QList<ActivityRecord> containers = m_containers;
    std::stable_sort(containers.begin(), containers.end(), [](const ActivityRecord& a, const ActivityRecord& b) {
        return a.title().text().localeAwareCompare(b.title().text()) < 0;
    });
    for (const ActivityRecord& container : std::as_const(containers)) {
        RulesFilterItem item = *RulesFilterItem::withMode(RulesFilterItem::oneContainer, container.databaseId());
        item.title = QStringLiteral("%1  ").arg(container.title().text());
        menu.append(item);
    }
    return menu;
}

int RulesViewModel::positionForNewRule() const
{
    // Hidden rules count too: a rule of an archived project comes back with its place, and a new
    // rule must not share it.
    int position = -1;
    // Example: stored positions 0, 1 and 4 give 5, and no rules give 0.
    for (const RuleRecord& rule : m_allRules)
        position = std::max(position, rule.position());
    return position + 1;
}

RuleEditResult RulesViewModel::overwriteRuleRecord(const std::optional<RuleRecord>& oldRecord,
                                                   const std::optional<RuleRecord>& newRecord)
{
    // Only regular expressions are checked here. A refused pattern returns before the Model or the
    // lists are touched.
    if (newRecord && newRecord->matchType() == RuleMatchType::regex) {
        if (const std::optional<QString> error = RuleRegex::validationError(newRecord->matchString())) {
            Log::error(QStringLiteral("Rule pattern \"%1\" does not compile (%2); nothing is stored")
                           .arg(newRecord->matchString(), *error));
            return {RuleEdit::invalidPattern, *error};
        }
    }
    const bool stored = model().overwriteRuleRecord(oldRecord, newRecord);
    // The lists are read again whether or not the store took the change, and the filter is not
    // applied again.
    reloadData();
    return {stored ? RuleEdit::saved : RuleEdit::notStored, QString()};
}

bool RulesViewModel::moveRuleFromRow(int from, int to)
{
    if (from < 0 || from >= m_shownRules.size() || to < 0) {
        Log::error(
            QStringLiteral("Can't move rule from row %1 to row %2 of %3").arg(from).arg(to).arg(m_shownRules.size()));
        return false;
    }
    QList<RuleRecord> shortened = m_shownRules;
    const RuleRecord moved = shortened.takeAt(from);
    // A drop row past the shortened list means after its last rule.
    to = std::min(to, int(shortened.size()));

    // The shown list may leave out rules (a filter, archived projects): the moved rule goes just
    // before the shown rule it was dropped above, or just after the last shown rule, among all of
    // them.
    QList<RuleRecord> order = m_allRules;
    const auto sameRule = [](int id) { return [id](const RuleRecord& rule) { return rule.databaseId() == id; }; };
    order.erase(std::remove_if(order.begin(), order.end(), sameRule(moved.databaseId())), order.end());
    qsizetype insertAt = order.size();
    // Example: all rules are A B C D E, and the filter shows A C E. Dragging E from 2 to 1 places
    // it before C, giving A B E C D. Dragging A from 0 to 2 places it after E, giving B C D E A.
    if (to < shortened.size()) {
        insertAt = std::find_if(order.cbegin(), order.cend(), sameRule(shortened.at(to).databaseId())) - order.cbegin();
    } else if (!shortened.isEmpty()) {
        insertAt =
            std::find_if(order.cbegin(), order.cend(), sameRule(shortened.last().databaseId())) - order.cbegin() + 1;
    }
    // When a shown rule is not found among all rules, the index is past the end, and min puts the
    // moved rule last.
    order.insert(std::min(insertAt, order.size()), moved);

    const bool stored = recalcAndSavePositions(order);
    // reloadData resets the shown rules to all active ones, so the filter remembered before the
    // reload is applied again to keep the table narrowed.
    const std::optional<RulesFilterItem> filter = m_filterItem;
    reloadData();
    if (filter)
        applyFilterWithItem(*filter);
    return stored;
}

bool RulesViewModel::recalcAndSavePositions(const QList<RuleRecord>& rules)
{
    bool stored = true;
    // Every differing rule is written even after a failed write; the result is false if any write
    // failed. Example: A, B and C with positions 0, 2 and 1 write only B as 1 and C as 2.
    for (int position = 0; position < rules.size(); ++position) {
        const RuleRecord& rule = rules.at(position);
        if (rule.position() == position)
            continue;
        stored = model().overwriteRuleRecord(rule, RuleRecord::createWithRecord(rule, position)) && stored;
    }
    return stored;
}

QString RulesViewModel::ruleDescriptionForRule(const RuleRecord& rule) const
{
    static const QHash<int, QString> keys{{RuleMatchType::contains, QStringLiteral("rules.table.match-type.contains")},
                                          {RuleMatchType::equals, QStringLiteral("rules.table.match-type.equals")},
                                          {RuleMatchType::regex, QStringLiteral("rules.table.match-type.regex")}};
    if (!keys.contains(rule.matchType())) {
        Log::error(QStringLiteral("Can't create description for rule!"));
        return QStringLiteral("<NONE>");
    }
    // The match text fills the %1 of the localized match-type phrase.
    return Localizer::text(keys.value(rule.matchType())).arg(rule.matchString());
}

QString RulesViewModel::targetNameForRule(const RuleRecord& rule) const
{
    if (rule.targetType() == RuleTargetType::project) {
        if (const ProjectRecord* project = projectWithId(rule.targetDatabaseId()))
            return project->title();
    } else if (rule.targetType() == RuleTargetType::container) {
        if (const ActivityRecord* container = containerWithId(rule.targetDatabaseId()))
            return container->title().text();
    }
    return QStringLiteral("<MISSING>");
}

QImage RulesViewModel::targetIconForRule(const RuleRecord& rule)
{
    if (rule.targetType() == RuleTargetType::project)
        return iconForProject(rule.targetDatabaseId());
    // Every container rule gets the same icon, built from containerSource and an empty string. Any
    // other target type gives a null image.
    if (rule.targetType() == RuleTargetType::container)
        return activityIconForSource(containerSource, QString());
    return QImage();
}

QImage RulesViewModel::iconForProject(qint32 projectId)
{
    // An unknown project id caches a clear square too, until the next reload empties the cache.
    if (const auto cached = m_projectIcons.constFind(projectId); cached != m_projectIcons.constEnd())
        return *cached;
    QImage icon(projectIconSize, projectIconSize, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    if (const ProjectRecord* project = projectWithId(projectId)) {
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath square;
        square.addRoundedRect(QRectF(0, 0, projectIconSize, projectIconSize), projectIconRadius, projectIconRadius);
        painter.fillPath(square, ColorConversion::toQColor(project->color()));
    }
    m_projectIcons.insert(projectId, icon);
    return icon;
}

// The pointer points into m_projects and must not be kept across reloadData, which replaces the
// list.
const ProjectRecord* RulesViewModel::projectWithId(qint32 projectId) const
{
    const auto found = std::find_if(m_projects.cbegin(), m_projects.cend(), [projectId](const ProjectRecord& project) {
        return project.databaseId() == projectId;
    });
    return found == m_projects.cend() ? nullptr : &*found;
}

const ActivityRecord* RulesViewModel::containerWithId(qint32 containerId) const
{
    const auto found =
        std::find_if(m_containers.cbegin(), m_containers.cend(),
                     [containerId](const ActivityRecord& container) { return container.databaseId() == containerId; });
    return found == m_containers.cend() ? nullptr : &*found;
}
