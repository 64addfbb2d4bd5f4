#include "shell/base/PopoverContent.h"

#include "shell/base/CustomPopover.h"

PopoverContent::PopoverContent(QWidget* parent) : QWidget(parent) {}

void PopoverContent::closePopover()
{
    if (m_popover)
        m_popover->close();
}
