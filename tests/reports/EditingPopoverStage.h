#pragma once

#include "shell/base/CategorySelectionController.h"
#include "shell/base/CustomPopover.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledSegmentedControl.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

// Shows editing popovers the way the screens do, next to a widget on screen, and closes them the
// way the user does.
class EditingPopoverStage {
public:
    EditingPopoverStage()
    {
        anchor.resize(240, 40);
        anchor.show();
    }

    bool open(CustomPopover& popover) { return popover.showRelativeToRect(QRect(0, 0, 240, 40), &anchor); }

    // Closes the popover as a click outside or Escape would, and waits until its content has been
    // told it went.
    static bool close(CustomPopover& popover)
    {
        return waitForDisappearance(popover, [&popover] { popover.hide(); });
    }
    // Runs the action (a button of the popover) and waits until the content has been told it went.
    template <typename Action> static bool waitForDisappearance(CustomPopover& popover, Action action)
    {
        QSignalSpy gone(&popover, &CustomPopover::disappeared);
        action();
        return QTest::qWaitFor([&gone] { return gone.count() == 1; }, 5000);
    }

    QWidget anchor;
};

// The user picks the category in the picker: its productivity first, then its entry.
inline bool pickCategory(CategorySelectionController& picker, const CategoryRecord& category)
{
    picker.productivityTypes()->setSelectedSegment(
        CategorySelectionController::segmentFromProductivity(category.productivity()));
    picker.onProductivityTypeChanged();
    if (!picker.categoryPopup()->selectItemWithTag(category.databaseId()))
        return false;
    picker.onCategoryChanged();
    return true;
}
