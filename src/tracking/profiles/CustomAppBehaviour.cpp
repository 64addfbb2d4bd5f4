#include "tracking/profiles/CustomAppBehaviour.h"

bool BrowserBehaviour::isPrivateWindow(const AxElementRef&, const AxTools&) const
{
    return false;
}

bool BrowserBehaviour::titleMarksPrivateWindow(const QString&) const
{
    return false;
}
