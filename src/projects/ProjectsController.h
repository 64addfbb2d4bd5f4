#pragma once

#include "core/money/InvoiceRecord.h"
#include "core/records/ProjectRecord.h"
#include "projects/ProjectsViewModel.h"
#include "shell/base/KeepsViewModel.h"
#include "shell/base/ScreenServices.h"
#include "shell/base/TableContainerController.h"

#include <memory>
#include <optional>

class ArchivedProjectPopoverController;
class CustomPopover;
class DelayedPopoverCall;
class HorizontalResizeHandleView;
class InvoiceWindowController;
class ProjectEditingPopoverController;
class ProjectsEmptyPanelController;
class ProjectsPanelController;
class ProjectsTableModel;
class QMenu;
class QToolButton;
class StyledButton;

// The Advanced section's projects screen. On the left, the projects in two groups, Active and
// Archived, in manual or alphabetical order (a menu on the Active heading chooses), dragged to a new
// place within their group in manual order; a handle sets the list's width. On the right, the
// selected project's panel (its history or its invoices), or a hint while none is selected. Projects
// are added, edited and archived in one popover, unarchived and deleted in another; a deletion is
// confirmed first. New and saved invoices open in the invoice window, which the screen keeps.
class ProjectsController : public TableContainerController, public KeepsViewModel<ProjectsViewModel> {
    Q_OBJECT
public:
    static constexpr int minimumListWidth = 160;
    // The widest the list gets: one short of 288.
    static constexpr int maximumListWidth = 287;
    static constexpr int initialListWidth = 220;

    explicit ProjectsController(const ScreenServices& services, QWidget* parent = nullptr);
    ~ProjectsController() override;

    // Builds the list, panels and popovers over the view model.
    void setViewModel(std::unique_ptr<ProjectsViewModel> viewModel);

    // Reads the projects again, restores the selected row and shows its panel.
    void refresh();
    void updateView();
    // Selects the remembered row again without the panel being redrawn for it.
    void reselectProject();

    void onAddProjectBtn();
    void onEditProjectBtn();
    void showNewProjectPopoverNearButton(QWidget* button);
    void showProjectEditingPopoverNearButton(QWidget* button);
    // What a popover reported: no old record adds, no new record deletes (after the user agreed).
    void onProjectSettingsChanged(const std::optional<ProjectRecord>& oldRecord,
                                  const std::optional<ProjectRecord>& newRecord);

    void openSortingPopupMenu();
    void onSortingModeSelected(quint64 mode);
    // The handle moved to that fraction of its span.
    void resizeHolders(float fraction);
    int projectTableHolderWidth() const { return m_projectTableHolderWidth; }

    void showInvoiceWindowWithTemplate();
    void showInvoiceWindowWithRecord(const std::optional<InvoiceRecord>& record);
    // An invoice was deleted from the panel: a window showing it closes.
    void onInvoiceDeleted(const InvoiceRecord& invoice);

    ProjectsTableModel* tableModel() const { return m_tableModel.get(); }
    StyledButton* addBtn() const { return m_addBtn; }
    StyledButton* editBtn() const { return m_editBtn; }
    QToolButton* sortingMenuBtn() const { return m_sortingMenuBtn; }
    QMenu* sortingMenu() const { return m_sortingMenu; }
    HorizontalResizeHandleView* handleView() const { return m_handleView; }
    ProjectsPanelController* projectsPanel() const { return m_projectsPanel; }
    ProjectsEmptyPanelController* emptyPanel() const { return m_emptyPanel; }
    ProjectEditingPopoverController* projectEditingPopoverController() const { return m_editingController; }
    ArchivedProjectPopoverController* archivedProjectPopoverController() const { return m_archivedController; }
    CustomPopover* projectEditingPopover() const { return m_editingPopover.get(); }
    CustomPopover* archivedProjectPopover() const { return m_archivedPopover.get(); }
    InvoiceWindowController* invoiceWindow() const { return m_invoiceWindow.get(); }

signals:
    void refreshed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reloadView();
    void createPopovers();
    void createPanels();
    void createSortingMenu();
    void placeSortingMenuBtn();
    void onSelectionChanged();
    void selectRow(qsizetype row);
    // The row of the project with that id, or -1.
    qsizetype rowOfProject(qint32 projectId) const;
    bool popoverActive() const;
    void requestProjectPopover(const std::function<void()>& opening);
    void setListWidth(int width);

    Dialogs& m_dialogs;
    std::unique_ptr<ProjectsTableModel> m_tableModel;
    QWidget* m_listColumn;
    StyledButton* m_addBtn;
    StyledButton* m_editBtn;
    QToolButton* m_sortingMenuBtn = nullptr;
    QMenu* m_sortingMenu = nullptr;
    HorizontalResizeHandleView* m_handleView;
    QWidget* m_panelHolder;
    ProjectsPanelController* m_projectsPanel = nullptr;
    ProjectsEmptyPanelController* m_emptyPanel = nullptr;
    ProjectEditingPopoverController* m_editingController = nullptr;
    ArchivedProjectPopoverController* m_archivedController = nullptr;
    std::unique_ptr<CustomPopover> m_editingPopover;
    std::unique_ptr<CustomPopover> m_archivedPopover;
    // Holds back a popover asked for while one is open; unlike other tables, closing a popover
    // keeps the selected project selected.
    DelayedPopoverCall* m_popoverCall;
    std::unique_ptr<InvoiceWindowController> m_invoiceWindow;
    int m_projectTableHolderWidth = initialListWidth;
    bool m_isReselecting = false;
};
