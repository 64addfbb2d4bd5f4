#include "platform/TrackingPlatform.h"

#include "platform/ApplicationIdentity.h"
#include "platform/AxBackend.h"
#include "platform/InputSource.h"
#include "platform/ProcessInfo.h"
#include "platform/PropertyListReader.h"
#include "platform/ScriptRunner.h"
#include "platform/WindowSource.h"
#include "platform/X11AxBackend.h"
#include "platform/X11InputSource.h"
#include "platform/X11WindowSource.h"

TrackingPlatform::TrackingPlatform() = default;
TrackingPlatform::TrackingPlatform(TrackingPlatform&&) noexcept = default;
TrackingPlatform& TrackingPlatform::operator=(TrackingPlatform&&) noexcept = default;
TrackingPlatform::~TrackingPlatform() = default;

bool TrackingPlatform::isComplete() const
{
    return windows && input && accessibility && scripts && processInfo && propertyLists && identity;
}

TrackingPlatform TrackingPlatform::x11(const QString& displayName)
{
    TrackingPlatform platform;
    platform.windows = std::make_unique<X11WindowSource>(displayName);
    platform.input = std::make_unique<X11InputSource>(displayName);
    platform.accessibility = std::make_unique<X11AxBackend>(*platform.windows);
    platform.scripts = std::make_unique<NullScriptRunner>();
    platform.processInfo = std::make_unique<LinuxProcessInfo>();
    platform.propertyLists = std::make_unique<NullPropertyListReader>();
    platform.identity = std::make_unique<ApplicationIdentity>();
    return platform;
}
