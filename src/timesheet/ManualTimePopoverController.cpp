/*
 * Hosts a ManualTimeController in a popover of fixed size and points it at a new view model and
 * time range before each showing. The inner controller, its layout and the size are set up only on
 * the first call; later calls just swap the view model and the range. The add button's callback
 * closes the popover the same way its own button does.
 */
#include "timesheet/ManualTimePopoverController.h"

#include "timesheet/ManualTimeController.h"
#include "timesheet/ManualTimeViewModel.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr QSize popoverSize(460, 400);

} // namespace

ManualTimePopoverController::ManualTimePopoverController(QWidget* parent) : DelayedPopoverController(parent)
{
    setProperty("identifier", QStringLiteral("manual-time-popover"));
}

ManualTimePopoverController::~ManualTimePopoverController() = default;

void ManualTimePopoverController::setupWithViewModel(std::unique_ptr<ManualTimeViewModel> viewModel,
                                                     const TimeRange& range)
{
    if (!m_manualTimeController) {
        m_manualTimeController = new ManualTimeController(this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_manualTimeController);
        setFixedSize(popoverSize);
        // With the guarded pointer, the add callback does nothing if the popover has been
        // destroyed by the time it fires.
        QPointer<ManualTimePopoverController> self(this);
        m_manualTimeController->setOnAddBtn([self] {
            if (self)
                self->closeWithButton();
        });
    }
    m_manualTimeController->setViewModel(std::move(viewModel));
    m_manualTimeController->setupWithTimeRange(range);
}
