/*
 * Keeps the projects screen's list as a flat QList of optional project records, in which an empty
 * entry is a group heading. reloadData rebuilds the list from the model after each change made
 * through here. Rows are the shared index: the table model, the selection and moves all use rows
 * of this list. recalcAndSavePositions turns a row order back into stored positions before the
 * list is read again. The panel mode and the selected row are kept only in memory, while the
 * sorting mode lives in the model's UI state when there is one.
 */
#include "projects/ProjectsViewModel.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "core/State.h"
#include "core/money/CurrencyManager.h"
#include "core/records/RuleRecord.h"
#include "projects/InvoiceWindowViewModel.h"
#include "projects/InvoicesTableViewModel.h"
#include "projects/ProjectHistoryViewModel.h"
#include "tracking/Model.h"

#include <QMap>

#include <algorithm>

ProjectsViewModel::ProjectsViewModel(Model& model, QObject* parent) : CommonViewModel(model, parent)
{
    // The rows are filled at once, so the row count is valid before any view asks for it.
    reloadData();
}

void ProjectsViewModel::reloadData()
{
    QList<Row> rows;
    rows.append(std::nullopt);
    // findActiveProjects(true) gives the Active group and false the Archived one, each in the
    // order the model returns.
    for (const ProjectRecord& project : model().findActiveProjects(true))
        rows.append(project);
    rows.append(std::nullopt);
    for (const ProjectRecord& project : model().findActiveProjects(false))
        rows.append(project);
    m_groupedProjects = rows;
}

std::optional<ProjectRecord> ProjectsViewModel::recordForRow(qsizetype row) const
{
    if (row < 0 || row >= m_groupedProjects.size())
        return std::nullopt;
    return m_groupedProjects.at(row);
}

qsizetype ProjectsViewModel::secondGroupTitleRow() const
{
    // With no rows, or with only one, the Archived heading is taken to be at row 1.
    if (m_groupedProjects.size() <= 1)
        return 1;
    // The scan starts at row 1, skipping the Active heading; with two active projects the first
    // empty entry it meets is at row 3.
    for (qsizetype row = 1; row < m_groupedProjects.size(); ++row) {
        if (!m_groupedProjects.at(row))
            return row;
    }
    // reloadData always adds two headings, so this line is reached only when the list was not
    // built by it.
    return 1;
}

quint64 ProjectsViewModel::sortingMode() const
{
    const State* state = model().state();
    // Without a state, the list counts as manually sorted, and setSortingMode stores nothing.
    return state ? state->uiState().projectsListSortingMode() : quint64(manualSorting);
}

void ProjectsViewModel::setSortingMode(quint64 mode)
{
    if (State* state = model().state())
        state->uiState().setProjectsListSortingMode(mode);
}

void ProjectsViewModel::overwriteProjectRecord(const std::optional<ProjectRecord>& oldRecord,
                                               const std::optional<ProjectRecord>& newRecord)
{
    model().overwriteProjectRecord(oldRecord, newRecord);
    // The first read brings in the changed record. Positions are then written in that order, and
    // the second read makes the cached records carry their new positions.
    reloadData();
    recalcAndSavePositions(m_groupedProjects);
    reloadData();
}

void ProjectsViewModel::recalcAndSavePositions(const QList<Row>& rows)
{
    // A list of fewer than two rows holds no project to place.
    if (rows.size() < 2)
        return;
    bool pastSecondHeading = false;
    for (qsizetype row = 1; row < rows.size(); ++row) {
        if (!rows.at(row)) {
            pastSecondHeading = true;
            continue;
        }
        // Row 1 gets position 0. Past the Archived heading, two heading rows are skipped: with
        // headings at rows 0 and 3, rows 4 and 5 get positions 2 and 3, after the active projects'
        // 0 and 1.
        const int position = int(pastSecondHeading ? row - 2 : row - 1);
        // Each project is rewritten with its current record as the old one and, as the new one, a
        // copy that carries the computed position.
        model().overwriteProjectRecord(rows.at(row), ProjectRecord::createWithRecord(*rows.at(row), position));
    }
}

bool ProjectsViewModel::canMoveProjectFromRow(qsizetype from, qsizetype to) const
{
    const qsizetype second = secondGroupTitleRow();
    // A target of row 0 is the Active heading. An active project must stay above the Archived
    // heading and an archived one below it, and the heading row is never a valid source or target.
    return (from < second && to != 0 && to < second) || (from > second && to > second);
}

void ProjectsViewModel::moveProjectFromRow(qsizetype from, qsizetype to)
{
    if (m_groupedProjects.isEmpty())
        return;
    // A target past the end is pulled to the last index; in the list shortened by one, inserting
    // there appends the project. For example, with 5 rows a target of 7 becomes 4, which is the
    // end of the 4 remaining rows.
    if (to >= m_groupedProjects.size())
        to = m_groupedProjects.size() - 1;
    if (!isProjectRow(from) || to < 0)
        return;
    // The move is made on a copy. The stored order changes only through the positions written
    // next, and reloadData reads it back.
    QList<Row> moved = m_groupedProjects;
    // For example, with active projects at rows 1 to 3, moving row 1 to row 3 takes it out, shifts
    // the others up to rows 1 and 2, and inserts it at row 3, after both.
    const Row project = moved.takeAt(from);
    moved.insert(to, project);
    recalcAndSavePositions(moved);
    reloadData();
}

bool ProjectsViewModel::changePanelMode(quint64 mode)
{
    if (mode == m_panelMode)
        return false;
    m_panelMode = mode;
    return true;
}

std::optional<ProjectRecord> ProjectsViewModel::selectedProject() const
{
    // The selection is kept as a row, so after a reload it names whatever record now sits at that
    // row; -1 and heading rows give none.
    return recordForRow(m_lastSelectedProjectRow);
}

qint32 ProjectsViewModel::selectedProjectId() const
{
    const std::optional<ProjectRecord> project = selectedProject();
    return project ? project->databaseId() : -1;
}

QString ProjectsViewModel::subtitleForProject(const ProjectRecord& project)
{
    // All rules are loaded and counted on every call, once for each project row that is painted.
    const QList<RuleRecord> rules = model().findRules();
    const auto count = std::count_if(rules.cbegin(), rules.cend(), [&project](const RuleRecord& rule) {
        return rule.targetType() == RuleTargetType::project && rule.targetDatabaseId() == project.databaseId();
    });
    return Localizer::text(QStringLiteral("projects.projects-table.subtitle.rules")).arg(count);
}

QString ProjectsViewModel::totalInvoicedAmountForSelectedProject(bool unpaidOnly)
{
    const std::optional<ProjectRecord> project = selectedProject();
    if (!project)
        return {};
    CurrencyManager* currencies = model().currencyManager();
    // By currency code, so the currencies always come in the same order.
    QMap<QString, Decimal> sums;
    // The space flag for a currency is taken from the last invoice seen in that currency.
    QMap<QString, bool> useSpace;
    for (const InvoiceRecord& invoice : model().invoicesForProject(project->databaseId())) {
        if (unpaidOnly && invoice.isPaid())
            continue;
        const std::optional<DecimalRounding> rounding =
            currencies ? currencies->decimalHandlerForCurrency(invoice.currencyCode()) : std::nullopt;
        sums[invoice.currencyCode()] += invoice.calcTotal(rounding);
        useSpace[invoice.currencyCode()] = invoice.useCurrencySpace();
    }
    QStringList parts;
    for (auto sum = sums.cbegin(); sum != sums.cend(); ++sum) {
        parts << (currencies ? currencies->displayStringFromDecimal(*sum, sum.key(), useSpace.value(sum.key()))
                             : sum->toString());
    }
    // A project with no invoices, or with only paid ones when unpaidOnly is set, shows the dash.
    const QString amounts = parts.isEmpty() ? QStringLiteral("\u2013") : parts.join(QStringLiteral(", "));
    return Localizer::text(unpaidOnly ? QStringLiteral("projects.project-panel.invoiced.label.unpaid")
                                      : QStringLiteral("projects.project-panel.invoiced.label.all"))
        .arg(amounts);
}

InvoiceRecord ProjectsViewModel::templateForNewInvoice()
{
    const qint32 projectId = selectedProjectId();
    // The project's own template is tried first, then the last template made for any project; with
    // no selection the project id is -1.
    std::optional<InvoiceRecord> base = model().templateForProject(projectId);
    if (!base)
        base = model().lastTemplate();
    if (base)
        return InvoiceRecord::createTemplateForProjectId(projectId, *base, -1, false, clock());
    InvoiceRecord empty = InvoiceRecord::createEmptyTemplateForProjectId(projectId, clock());
    empty.seal();
    return empty;
}

std::unique_ptr<InvoiceWindowViewModel> ProjectsViewModel::createInvoicesWindowViewModel() const
{
    // Each factory call makes a fresh view model on the same model, owned by the caller.
    return std::make_unique<InvoiceWindowViewModel>(model());
}

std::unique_ptr<InvoicesTableViewModel> ProjectsViewModel::createInvoicesTableViewModel() const
{
    return std::make_unique<InvoicesTableViewModel>(model());
}

std::unique_ptr<ProjectHistoryViewModel> ProjectsViewModel::createProjectHistoryViewModel() const
{
    const std::optional<ProjectRecord> project = selectedProject();
    // Null when no project is selected, so callers must check the result before using it.
    if (!project)
        return nullptr;
    return std::make_unique<ProjectHistoryViewModel>(model(), project->databaseId());
}
