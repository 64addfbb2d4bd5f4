#include "shell/base/SectionController.h"

#include "core/Log.h"
#include "shell/base/CommonViewModel.h"
#include "shell/kit/StyledSegmentedControl.h"

#include <QVBoxLayout>

SectionController::SectionController(QWidget* parent)
    : QWidget(parent), m_tabSelection(new StyledSegmentedControl(this)), m_layout(new QVBoxLayout(this))
{
    // The tabs keep a little distance from the toolbar above and the pane below.
    m_layout->setContentsMargins(0, 12, 0, 0);
    m_layout->setSpacing(10);
    m_layout->addWidget(m_tabSelection, 0, Qt::AlignHCenter);
    connect(m_tabSelection, &StyledSegmentedControl::segmentClicked, this, &SectionController::onTabClicked);
}

QWidget* SectionController::controllerFromSelectedSegment(int /*segment*/)
{
    return nullptr;
}

int SectionController::segmentFromViewID(const QString& /*identifier*/) const
{
    return -1;
}

int SectionController::updateTabs()
{
    const int selected = m_tabSelection->selectedSegment();
    const QString shownIdentifier =
        m_currentController ? m_currentController->property("identifier").toString() : QString();
    if (m_currentController && segmentFromViewID(shownIdentifier) == selected)
        return 0;
    QWidget* next = controllerFromSelectedSegment(selected);
    if (!next) {
        Log::error(QStringLiteral("Can't find next controller!"));
        return 0;
    }
    const int oldHeight = m_currentController ? m_currentController->height() : 0;
    if (m_currentController) {
        m_layout->removeWidget(m_currentController);
        m_currentController->hide();
    }
    m_currentController = next;
    m_delayedController = next;
    if (isVisible())
        attachDelayedController();
    return oldHeight - next->height();
}

void SectionController::loadViewIfNeeded()
{
    if (m_viewLoaded)
        return;
    m_viewLoaded = true;
    viewDidLoad();
}

void SectionController::viewDidLoad()
{
    updateTabs();
}

void SectionController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    loadViewIfNeeded();
    attachDelayedController();
}

void SectionController::attachDelayedController()
{
    if (!m_delayedController)
        return;
    QWidget* pane = m_delayedController;
    m_delayedController = nullptr;
    pane->setParent(this);
    // Just below the tab control, above any rows the subclass added.
    m_layout->insertWidget(1, pane, 1);
    pane->show();
}

void SectionController::onTabClicked()
{
    const int difference = updateTabs();
    if (m_onTabWasChanged)
        m_onTabWasChanged(difference);
}
