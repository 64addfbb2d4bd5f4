#include "projects/ArchivedProjectPopoverController.h"

#include "shell/base/ThemedLabel.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/ThemeManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int margin = 14;
constexpr int spacing = 10;
constexpr int contentWidth = 220;

} // namespace

ArchivedProjectPopoverController::ArchivedProjectPopoverController(QWidget* parent)
    : DelayedPopoverController(parent), m_titleLabel(new QLabel(this)), m_unarchiveBtn(new StyledButton(this)),
      m_deleteBtn(new StyledButton(this))
{
    setProperty("identifier", QStringLiteral("archived-project-popover"));
    ThemedLabel::style(*m_titleLabel, 13, ThemeManager::sharedInstance().generalText());
    m_titleLabel->setFixedWidth(contentWidth);
    m_unarchiveBtn->setIdentifier(QStringLiteral("projects.projects-table.archived.popover.unarchive.btn"));
    m_deleteBtn->setIdentifier(QStringLiteral("projects.projects-table.archived.popover.delete.btn"));

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(spacing);
    buttons->addWidget(m_deleteBtn);
    buttons->addStretch(1);
    buttons->addWidget(m_unarchiveBtn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    layout->addWidget(m_titleLabel);
    layout->addLayout(buttons);

    connect(m_unarchiveBtn, &QAbstractButton::clicked, this, &ArchivedProjectPopoverController::onUnarchiveProjectBtn);
    connect(m_deleteBtn, &QAbstractButton::clicked, this, &ArchivedProjectPopoverController::onDeleteProjectBtn);
}

void ArchivedProjectPopoverController::setupProject(const std::optional<ProjectRecord>& project,
                                                    qint64 activeProjectCount)
{
    m_record = project;
    m_activeProjectCount = activeProjectCount;
}

void ArchivedProjectPopoverController::viewWillAppear()
{
    DelayedPopoverController::viewWillAppear();
    m_buttonRequest.reset();
    m_titleLabel->setText(
        m_record ? m_titleLabel->fontMetrics().elidedText(m_record->title(), Qt::ElideRight, contentWidth) : QString());
    adjustSize();
}

void ArchivedProjectPopoverController::onUnarchiveProjectBtn()
{
    if (m_record) {
        m_buttonRequest.emplace(*m_record, ProjectRecord(m_record->databaseId(), m_record->title(),
                                                         m_record->hexColor(), false, int(m_activeProjectCount)));
    }
    closeWithButton();
}

void ArchivedProjectPopoverController::onDeleteProjectBtn()
{
    if (m_record)
        m_buttonRequest.emplace(*m_record, std::nullopt);
    closeWithButton();
}

void ArchivedProjectPopoverController::viewWillDisappear()
{
    DelayedPopoverController::viewWillDisappear();
    if (!m_buttonRequest)
        return;
    const auto request = *std::exchange(m_buttonRequest, std::nullopt);
    if (m_onProjectChanged)
        m_onProjectChanged(request.first, request.second);
}
