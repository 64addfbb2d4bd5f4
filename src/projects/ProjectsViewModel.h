#pragma once

#include "core/money/InvoiceRecord.h"
#include "core/records/ProjectRecord.h"
#include "shell/base/CommonViewModel.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class InvoiceWindowViewModel;
class InvoicesTableViewModel;
class ProjectHistoryViewModel;

// The projects screen's state, shared by the screen and its panels: the projects in two groups,
// Active and Archived, each under a heading row; the selected row; the panel's mode; and the order,
// which the stored positions follow. It makes the view models of the panels and the invoice window
// and the template of a new invoice.
//
// Positions form one run from 0 over the active projects and then the archived ones, in the order
// last shown; every change made through here rewrites them.
class ProjectsViewModel : public CommonViewModel {
    Q_OBJECT
public:
    enum SortingMode : quint64 { manualSorting = 1, alphabeticalSorting = 2 };
    enum PanelMode : quint64 { noPanelMode = 0, historyPanelMode = 1, invoicesPanelMode = 2 };
    // A row: a project, or none for a group's heading.
    using Row = std::optional<ProjectRecord>;

    explicit ProjectsViewModel(Model& model, QObject* parent = nullptr);

    // Rebuilds the rows: the Active heading, the active projects, the Archived heading, the archived
    // projects, each group in the order of the sorting mode.
    void reloadData();
    const QList<Row>& groupedProjects() const { return m_groupedProjects; }
    qsizetype rowsCount() const { return m_groupedProjects.size(); }
    // The project at a row; none for a heading or a row outside the list.
    std::optional<ProjectRecord> recordForRow(qsizetype row) const;
    bool isProjectRow(qsizetype row) const { return recordForRow(row).has_value(); }
    // The row of the Archived heading; the number of active projects is this minus 1.
    qsizetype secondGroupTitleRow() const;

    quint64 sortingMode() const;
    void setSortingMode(quint64 mode);

    // Adds (no old), removes (no new) or changes a project, then rewrites every position in the
    // order shown.
    void overwriteProjectRecord(const std::optional<ProjectRecord>& oldRecord,
                                const std::optional<ProjectRecord>& newRecord);
    // Gives every project of the rows the position of its place among the projects.
    void recalcAndSavePositions(const QList<Row>& rows);
    // Whether both rows lie inside one group (a move never crosses into the other group).
    bool canMoveProjectFromRow(qsizetype from, qsizetype to) const;
    // Takes the project out of its row and puts it in at row `to` of the shortened list, so moving
    // down it lands one row below the gap it was dropped into. A heading does not move.
    void moveProjectFromRow(qsizetype from, qsizetype to);

    quint64 panelMode() const { return m_panelMode; }
    // Keeps the mode; false when it was that already.
    bool changePanelMode(quint64 mode);

    qsizetype lastSelectedProjectRow() const { return m_lastSelectedProjectRow; }
    void setLastSelectedProjectRow(qsizetype row) { m_lastSelectedProjectRow = row; }
    std::optional<ProjectRecord> selectedProject() const;
    // -1 without a selected project.
    qint32 selectedProjectId() const;

    // How many rules file time into the project ("Rules: 2").
    QString subtitleForProject(const ProjectRecord& project);
    // The selected project's invoiced (or unpaid) totals per currency, "Invoiced: $1,200.00, €300.00";
    // "–" for none; empty without a selection.
    QString totalInvoicedAmountForSelectedProject(bool unpaidOnly);
    // A new invoice for the selected project (or without one), prefilled from the project's last
    // invoice, else from the last invoice made, else empty; numbered and dated today.
    InvoiceRecord templateForNewInvoice();

    std::unique_ptr<InvoiceWindowViewModel> createInvoicesWindowViewModel() const;
    std::unique_ptr<InvoicesTableViewModel> createInvoicesTableViewModel() const;
    // None without a selected project; a new one on every call.
    std::unique_ptr<ProjectHistoryViewModel> createProjectHistoryViewModel() const;

private:
    QList<Row> m_groupedProjects;
    qsizetype m_lastSelectedProjectRow = -1;
    quint64 m_panelMode = noPanelMode;
};
