#pragma once

#include "tracking/BrowserFamily.h"
#include "tracking/WallClockWatch.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

class Clock;
class ConnectionLoop;

// The last tab a browser extension reported: address, title, private flag, which browser family
// sent it and when (on the clock's monotonic milliseconds, which no step of the wall clock moves).
struct TabReport {
    std::optional<QString> url;
    std::optional<QString> title;
    bool isPrivate = false;
    BrowserFamily family = BrowserFamily::none;
    // The sender's User-Agent; within a family it can tell some browsers apart.
    QString userAgent;
    qint64 receivedAtMs = 0;
    // Whether the report says when its extension looked at the tab (one of an earlier release does not).
    bool saysWhenLooked = false;
    // When the extension looked, on the same monotonic clock, as the earliest and the latest moment it can
    // have been. The report says it on the computer's wall clock, which is ours: the look lay that long
    // before the wall clock's reading at the arrival, unless the wall clock was set while the report may
    // have been on its way, when each offset the clock had meanwhile gives a moment of its own. None when
    // the report does not say, or when no such moment lies within a report's longest trip before its
    // arrival (it says a moment after its arrival, say: the wall clock was set back in between).
    std::optional<qint64> lookedAtMs;
    std::optional<qint64> lookedAtLatestMs;
};

// The local HTTP endpoint browser extensions report their active tab to. Listens on the loopback
// addresses only (127.0.0.1 and ::1) and keeps the last report. Every connection is served from one
// thread that never waits for any one client (ConnectionLoop); every access to the report takes the lock.
//
// Only browser extensions may report: a request carrying an Origin must come from an extension,
// and its Host must name a loopback address with our port, so ordinary web pages (also through
// DNS rebinding) cannot forge tracked pages. Every request is read whole before it is handled and
// bounded in size however its body is sent (413 past the limit); a request without a body is
// answered at once; pipelined requests are answered in order; a request's head must arrive within a
// second and the whole request within a few, so clients that trickle bytes hold nothing up and
// cannot take the connections a report needs.
//
// A report travels in its request's address, which therefore may be long; one longer still is refused
// (414) and leaves its browser family's report without a page, so the page reported before it does
// not take the time of the one that could not be told.
//
// Reports of one look after another may arrive out of order (each goes out on a connection of its own):
// one that surely looked before the report kept does not replace it, nor does one that is not private and
// may have looked before a private report kept.
class Server {
public:
    static constexpr quint16 defaultPort = 27272;
    // The longest a report travels from its extension's look to its arrival: the extension gives a report
    // up when no answer came within 4 s, and the rest is room for a busy machine.
    static constexpr qint64 longestReportTripMs = 12'000;
    static constexpr size_t maxRequestBodyBytes = 64 * 1024;
    // The request line of a report: an address of 64 thousand characters fits even where every one of
    // them is sent as an escape of three bytes, beside the longest title the extension sends.
    static constexpr size_t maxRequestLineBytes = 256 * 1024;

    // Starts listening at once; port 0 picks a free port (tests). A failure is logged and the
    // object stays usable with an empty report.
    explicit Server(const Clock& clock, quint16 port = defaultPort);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    bool isListening() const;
    // The port listened on, 0 when not listening.
    quint16 port() const { return m_port; }
    // Why listening failed (for example the address in use); empty while listening.
    const QString& listenError() const { return m_listenError; }
    bool isListeningOnIpv6() const;

    std::optional<QString> lastTabUrl() const;
    std::optional<QString> lastTabTitle() const;
    bool lastTabWasPrivate() const;
    // The whole report, read under one lock.
    TabReport lastTab() const;
    // Whether the family's extension has reported since the endpoint started.
    bool hasHeardFrom(BrowserFamily family) const;

    // Replaces the report, unless it looked before the report kept (above); called by the report handler.
    // lookedAtWallMs: when the extension looked, in milliseconds since the epoch, as the report says.
    void updateURL(const std::optional<QString>& url, const std::optional<QString>& title, bool isPrivate,
                   BrowserFamily family = BrowserFamily::none, const QString& userAgent = {},
                   std::optional<qint64> lookedAtWallMs = std::nullopt);

    // Decodes a form value the way reports encode it: once as a form (plus for blank, escapes as
    // UTF-8), then once more as ASCII. None when either decoding fails.
    static std::optional<QString> decodeReportValue(const QByteArray& raw);

private:
    class Router;

    // Whether the report that just arrived takes the place of the one kept (under the lock).
    bool replacesKept(const TabReport& report) const;

    quint16 m_port = 0;
    QString m_listenError;
    bool m_listensOnIpv6 = false;
    mutable std::mutex m_mutex;
    // Read at each report's arrival, under the lock.
    WallClockWatch m_wallClock;
    TabReport m_report;
    std::set<BrowserFamily> m_familiesHeard;
    std::atomic<int> m_refusals = 0;
    std::unique_ptr<Router> m_router;
    std::unique_ptr<ConnectionLoop> m_connections;
};
