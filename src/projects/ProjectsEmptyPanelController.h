#pragma once

#include <QWidget>

#include <functional>

class ProjectsViewModel;
class QLabel;
class StyledButton;

// What stands beside the projects list while no project is selected: a hint (add a project, or
// pick one) and the button for an invoice without a project.
class ProjectsEmptyPanelController : public QWidget {
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    // The view model must outlive the panel.
    explicit ProjectsEmptyPanelController(ProjectsViewModel& viewModel, QWidget* parent = nullptr);

    // Asks for a first project when there is none, else to pick one.
    void updateView();
    void onNewInvoiceBtn();
    void setOnNewInvoiceRequested(Callback callback) { m_onNewInvoiceRequested = std::move(callback); }

    QLabel* projectHint() const { return m_projectHint; }
    StyledButton* newInvoiceBtn() const { return m_newInvoiceBtn; }

private:
    ProjectsViewModel& m_viewModel;
    QLabel* m_projectHint;
    StyledButton* m_newInvoiceBtn;
    Callback m_onNewInvoiceRequested;
};
