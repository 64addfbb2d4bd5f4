/*
 * Sets up the shared named-activity popover for containers with an identifier, a prefix for
 * localized text, the number 888 and the title "Container".
 */
#include "settings/ContainerEditingPopoverController.h"

ContainerEditingPopoverController::ContainerEditingPopoverController(QWidget* parent)
    : NamedActivityEditingPopoverController(Kind{QStringLiteral("container-editing-popover"),
                                                 QStringLiteral("containers.table.edit.popover"), 888,
                                                 QStringLiteral("Container")},
                                            parent)
{
}
