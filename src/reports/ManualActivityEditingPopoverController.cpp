/*
 * Sets up the shared named-activity popover for manual activities. Each change is stamped with the
 * clock's current time as its latest use.
 */
#include "reports/ManualActivityEditingPopoverController.h"

#include "core/Clock.h"
#include "shell/base/CategorySelectionController.h"

ManualActivityEditingPopoverController::ManualActivityEditingPopoverController(const Clock& clock, QWidget* parent)
    : NamedActivityEditingPopoverController(Kind{QStringLiteral("manual-activity-editing-popover"),
                                                 QStringLiteral("settings.manual-time.table.edit.popover"), 999,
                                                 QStringLiteral("Manual activity")},
                                            parent),
      m_clock(clock)
{
    // The popover closes first, so it is already gone when the owner's add-category callback runs.
    categoryController()->setOnAddCategoryCallback([this] { onAddCategory(); });
}

void ManualActivityEditingPopoverController::onAddCategory()
{
    closeWithButton();
    if (m_onAddCategoryCallback)
        m_onAddCategoryCallback();
}

void ManualActivityEditingPopoverController::prepareChange(ActivityRecord& changed) const
{
    changed.setLatestUse(m_clock.now());
}
