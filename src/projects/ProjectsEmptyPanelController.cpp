/*
 * Shows a centred, wrapping hint between two equal stretches, with a new-invoice button under it.
 * updateView picks the hint from the view model's row count, and the constructor calls it once so
 * a hint is set from the start; later changes show only after updateView is called again. A click
 * on the button reaches only the callback set through setOnNewInvoiceRequested.
 */
#include "projects/ProjectsEmptyPanelController.h"

#include "core/Localizer.h"
#include "projects/ProjectsViewModel.h"
#include "shell/base/ThemedLabel.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/ThemeManager.h"

#include <QLabel>
#include <QVBoxLayout>

ProjectsEmptyPanelController::ProjectsEmptyPanelController(ProjectsViewModel& viewModel, QWidget* parent)
    : QWidget(parent), m_viewModel(viewModel), m_projectHint(new QLabel(this)), m_newInvoiceBtn(new StyledButton(this))
{
    setProperty("identifier", QStringLiteral("projects-empty-panel"));
    ThemedLabel::style(*m_projectHint, 14, ThemeManager::sharedInstance().secondaryText());
    m_projectHint->setAlignment(Qt::AlignCenter);
    m_projectHint->setWordWrap(true);
    m_newInvoiceBtn->setIdentifier(QStringLiteral("projects.empty-panel.new-invoice.btn"));

    auto* layout = new QVBoxLayout(this);
    // The 40-pixel side margins keep the wrapped hint off the panel's edges.
    layout->setContentsMargins(40, 0, 40, 0);
    layout->setSpacing(14);
    // Equal stretches above and below centre the hint and button vertically.
    layout->addStretch(1);
    layout->addWidget(m_projectHint);
    layout->addWidget(m_newInvoiceBtn, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    connect(m_newInvoiceBtn, &QAbstractButton::clicked, this, &ProjectsEmptyPanelController::onNewInvoiceBtn);
    updateView();
}

void ProjectsEmptyPanelController::updateView()
{
    // Only the two headings: there is no project at all yet.
    const bool noProjects = m_viewModel.rowsCount() < 3;
    // With 2 rows (the headings alone) the add-new hint shows; a third row, any project, switches
    // it to select-existing.
    m_projectHint->setText(Localizer::text(noProjects ? QStringLiteral("projects.empty-panel.add-new.label")
                                                      : QStringLiteral("projects.empty-panel.select-existing.label")));
}

void ProjectsEmptyPanelController::onNewInvoiceBtn()
{
    // Clicking before a callback is set does nothing.
    if (m_onNewInvoiceRequested)
        m_onNewInvoiceRequested();
}
