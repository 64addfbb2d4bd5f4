#pragma once

#include "core/Title.h"

#include <QString>

#include <optional>

// Turns raw captured texts into activity titles: page addresses into domains, video or forum
// pages; window names into cleaned window titles; executable paths of programs without a desktop
// identity into application names; and cleaners for the window titles of the video site, the
// workplace chat and a browser's developer tools. None means "not recognised": callers try their
// next way.
class TitleParser {
public:
    static constexpr const char* forumDomain = "reddit.com";
    static constexpr const char* videoDomain = "youtube.com";

    // A forum page title ("/r/<name>", source 444) when extractSubreddit is set and the address is a
    // subforum page; a video title (the domain, source 333) when extractYoutube is set and the
    // address is on the video site; else the domain (source 222).
    static std::optional<Title> titleFromUrl(const QString& url, bool extractSubreddit, bool extractYoutube);
    static std::optional<Title> titleFromUrl(const QString& url);

    // The host (with its port, without "www.") of an address that looks like a web address.
    static std::optional<QString> domainFromURL(const QString& url);

    // The first line, cut after the last file name and before " @ ", " ▸ " and " — ", without a
    // leading or trailing unsaved-changes star (source 111).
    static std::optional<Title> titleFromWindowName(const QString& windowName);

    // Names for a few programs recognised by where their executable lives (source 101).
    static std::optional<Title> titleFromExecutablePath(const QString& path);

    // Without a one-digit notification count, the " - YouTube - " tail and speaker symbols.
    static QString cleanYouTubeTitle(const QString& title);
    // The workspace of "<app> | <channel> | <workspace>", or "<channel> (<workspace>)".
    static std::optional<QString> cleanSlackTitle(const QString& title, bool preserveChannel);
    static std::optional<QString> cleanSafariDevToolsTitle(const QString& title);
};
