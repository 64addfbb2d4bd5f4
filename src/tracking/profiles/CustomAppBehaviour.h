#pragma once

#include "tracking/AxPath.h"
#include "tracking/BrowserFamily.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class AxTools;

// How to get the interesting text out of one application's frontmost window: the element paths
// to try in order and whether the application must first be switched into manual accessibility.
// One object per supported application; read-only after construction.
class CustomAppBehaviour {
public:
    virtual ~CustomAppBehaviour() = default;

    // The root is never instantiated: both answer none here.
    static std::shared_ptr<CustomAppBehaviour> create() { return nullptr; }
    static std::optional<QString> appBundleID() { return std::nullopt; }

    // The lower-case application identifier this profile serves, none for a family base.
    virtual std::optional<QString> bundleId() const { return std::nullopt; }

    // None when the profile sets no paths; an empty list when it sets them empty.
    const std::optional<QList<AxPath>>& titlePaths() const { return m_titlePaths; }
    bool needsElectronAccessibility() const { return m_needsElectronAccessibility; }

protected:
    std::optional<QList<AxPath>> m_titlePaths;
    bool m_needsElectronAccessibility = false;
};

// A web browser. Knows whether a window is a private one; the base says never.
class BrowserBehaviour : public CustomAppBehaviour {
public:
    // window is only read, never kept.
    virtual bool isPrivateWindow(const AxElementRef& window, const AxTools& ax) const;
    // Whether the window title shows the mark this browser puts on its private windows where no element
    // tree tells (X11); the base knows of none.
    virtual bool titleMarksPrivateWindow(const QString& windowTitle) const;
    // Which extension origins report this browser's tabs.
    virtual BrowserFamily browserFamily() const { return BrowserFamily::chromium; }
    // The mark this browser alone puts in its User-Agent, where it has one; browsers of a family
    // without such a mark cannot be told apart.
    virtual QString userAgentToken() const { return {}; }
};

// A leaf profile: makes itself and names its application through Self::appBundleID().
template <typename Self, typename Base> class ProfileLeaf : public Base {
public:
    static std::shared_ptr<Self> create() { return std::make_shared<Self>(); }
    std::optional<QString> bundleId() const override { return Self::appBundleID(); }
};

// Profiles by lower-case application identifier.
using CustomAppBehaviours = QHash<QString, std::shared_ptr<CustomAppBehaviour>>;
