#include "tracking/profiles/CaptureProfiles.h"

#include "tracking/profiles/ChromeBehaviours.h"
#include "tracking/profiles/OtherBehaviours.h"
#include "tracking/profiles/SafariBehaviours.h"

namespace {

template <typename Profile> void add(CustomAppBehaviours& table)
{
    table.insert(*Profile::appBundleID(), Profile::create());
}

} // namespace

CustomAppBehaviours createCustomAppBehaviours()
{
    CustomAppBehaviours table;
    add<SlackBehaviour>(table);
    add<ChromeBehaviour>(table);
    add<ChromeCanaryBehaviour>(table);
    add<ChromiumBehaviour>(table);
    add<EdgeBehaviour>(table);
    add<BraveBehaviour>(table);
    add<BraveBetaBehaviour>(table);
    add<SafariBehaviour>(table);
    add<SafariPreviewBehaviour>(table);
    add<FirefoxBehaviour>(table);
    add<FirefoxDeveloperBehaviour>(table);
    add<FirefoxDeveloperSpacedBehaviour>(table);
    add<FirefoxNightlyBehaviour>(table);
    add<OperaBehaviour>(table);
    add<YandexBehaviour>(table);
    add<VivaldiBehaviour>(table);
    return table;
}
