#pragma once

#include <QHash>
#include <QtGlobal>

#include <utility>

// What is known of each browser window being private, for as long as the program runs. A window is known
// by its owner process and its window id: an id comes back for another program's window once its first
// owner has gone.
//
// The browser's extension is the witness a page cannot fool: a window it once reported private, looking
// while the window was in front, stays private while it lives, however old that report grows. A report
// looked at before the window came to the front may be about the window before it, which showed a page of
// the same title, so it is not kept. The mark a browser puts in a private window's title can be shown by
// a page too (a page titled "New Incognito Tab"): it hides the window until the extension, looking while
// the window is in front, reports it as not private.
class BrowserWindowPrivacy {
public:
    struct Window {
        qint64 processId = 0;
        quint32 windowId = 0;
    };

    // The window's title shows the browser's private mark.
    void noteTitleMark(const Window& window);
    // The extension reported the window, private or not, looking while the window was in front.
    void noteReport(const Window& window, bool isPrivate);

    bool isPrivate(const Window& window) const;
    // Whether the extension has ever reported the window while it was in front.
    bool hasReport(const Window& window) const;

private:
    struct Knowledge {
        bool reported = false;
        bool reportedPrivate = false;
        bool titleMarked = false;
    };
    using Key = std::pair<qint64, quint32>;

    // A window without an id cannot be told from the browser's others: nothing is kept for it.
    static bool isKnowable(const Window& window) { return window.windowId != 0; }
    static Key keyOf(const Window& window) { return {window.processId, window.windowId}; }

    // One entry per browser window seen with a mark or a report.
    QHash<Key, Knowledge> m_windows;
};
