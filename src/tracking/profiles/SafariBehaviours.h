#pragma once

#include "tracking/profiles/CustomAppBehaviour.h"

#include <QStringList>

// Safari and its preview edition: the page's web area gives the address; a private window is
// recognised by words in the address bar's description.
class SafariCommonBehaviour : public BrowserBehaviour {
public:
    SafariCommonBehaviour();

    bool isPrivateWindow(const AxElementRef& window, const AxTools& ax) const override;
    // The first path that yields a text decides: private when it holds one of the words, ignoring
    // letter case and diacritics.
    bool isPrivateWindow(const AxElementRef& window, const QList<AxPath>& paths, const AxTools& ax) const;
    BrowserFamily browserFamily() const override { return BrowserFamily::safari; }

    const QStringList& privateWindowWords() const { return m_privateWindowWords; }
    const QList<AxPath>& addressBarPaths() const { return m_addressBarPaths; }
    const QList<AxPath>& oldAddressBarPaths() const { return m_oldAddressBarPaths; }

    // The form in which texts are compared: case-folded, without combining marks.
    static QString foldedForSearch(const QString& text);

protected:
    void setupPrivateWindows();

private:
    QStringList m_privateWindowWords;
    QStringList m_foldedPrivateWindowWords;
    QList<AxPath> m_addressBarPaths;
    QList<AxPath> m_oldAddressBarPaths;
};

class SafariBehaviour : public ProfileLeaf<SafariBehaviour, SafariCommonBehaviour> {
public:
    static std::optional<QString> appBundleID() { return QStringLiteral("com.apple.safari"); }
};

class SafariPreviewBehaviour : public ProfileLeaf<SafariPreviewBehaviour, SafariCommonBehaviour> {
public:
    static std::optional<QString> appBundleID() { return QStringLiteral("com.apple.safaritechnologypreview"); }
};
