/*
 * Builds a top-level window around a ManualTimeController; the controller is created once, on the
 * first setup. When the add callback fires, it closes the window and then runs the time-added
 * callback if one is set. Key presses go to the window: Return and Enter add, and the up and down
 * arrows move through the table rows. If the window is still visible when the program must end
 * without asking, it logs the selection it offered.
 */
#include "timesheet/ManualTimeWindowController.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "shell/base/KeptOnTop.h"
#include "shell/base/WindowPlacer.h"
#include "shell/kit/FrameTools.h"
#include "timesheet/ManualTimeController.h"
#include "timesheet/ManualTimeViewModel.h"

#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

ManualTimeWindowController::ManualTimeWindowController(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setProperty("identifier", QStringLiteral("manual-time-window"));
    setWindowTitle(Localizer::text(QStringLiteral("manual-time.window.title")));
    setAttribute(Qt::WA_StyledBackground, true);
    FrameTools::applyThemeBackground(*this);
    resize(520, 460);
    setMinimumSize(420, 360);
    // Strong focus lets the window itself take the focus in showEvent, so the keys reach
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    new WindowPlacer(*this);
    (new KeptOnTop(*this, KeptOnTop::GivingWay::toQuestions))->setWanted(true);
}

ManualTimeWindowController::~ManualTimeWindowController() = default;

bool ManualTimeWindowController::setupWithViewModel(std::unique_ptr<ManualTimeViewModel> viewModel,
                                                    const TimeRange& stretch)
{
    if (!m_manualTimeController) {
        m_manualTimeController = new ManualTimeController(this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_manualTimeController);
        QPointer<ManualTimeWindowController> self(this);
        m_manualTimeController->setOnAddBtn([self] {
            if (!self)
                return;
            // The window is closed before the callback runs. The guard above covers the case where
            // the window has been destroyed before the callback fires.
            self->close();
            if (self->m_onTimeAdded)
                self->m_onTimeAdded();
        });
    }
    m_manualTimeController->setViewModel(std::move(viewModel));
    // Returns the controller's answer, so the caller can skip showing the window when there is
    // nothing to book.
    return m_manualTimeController->setupWithLastIdleTimeRange(stretch);
}

void ManualTimeWindowController::settleWithoutAsking()
{
    // The stretch offered is named, so it can still be booked by hand later.
    if (isVisible() && m_manualTimeController)
        Log::warn(
            QStringLiteral("Ending without asking, not booked: %1").arg(m_manualTimeController->describeSelection()));
}

void ManualTimeWindowController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The keys go to the window first, so the arrows move through the activities.
    setFocus(Qt::ActiveWindowFocusReason);
}

void ManualTimeWindowController::keyPressEvent(QKeyEvent* event)
{
    // Before the first setup there is nothing to drive, so keys get the default handling.
    if (!m_manualTimeController) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_manualTimeController->onAddBtn();
        break;
    case Qt::Key_Down:
        m_manualTimeController->selectNextTableRow();
        break;
    case Qt::Key_Up:
        m_manualTimeController->selectPreviousTableRow();
        break;
    default:
        // Other keys go to the default handler and are not accepted here.
        QWidget::keyPressEvent(event);
        return;
    }
    // Accepting the event keeps a handled key from reaching the parent widgets.
    event->accept();
}
