// Tells Zentalo, running on this computer, which page the browser window in front shows: the active
// tab's address, title and whether it lies in a private window. Zentalo books the time of the browser
// in front to that page, so the report must follow the user: it goes out when a tab is activated, when
// the active tab's address or title changes, when another window of this browser gets the focus, when
// the browser comes back to the front, and again every few seconds while a window of this browser has
// the focus (a Zentalo started later, or started again, learns the page within those seconds). While no
// window has the focus nothing is sent.
//
// Each report says when the extension looked at the tab, on the computer's clock: Zentalo tells by it
// whether the look was made before or after the user turned to another window, however long the report
// took to arrive.
//
// The browser's extension API, fetch, the timers and the clocks come from the caller: background.js
// passes the real ones, the tests a small fake of each.
"use strict";

(function(root) {
const endpoint = "http://127.0.0.1:27272/";
// Zentalo looks at the window in front every 3 seconds; a report every 5 seconds keeps its page
// current after a restart and costs the browser next to nothing.
const repeatMs = 5000;
// While no window of this browser has the focus, a look every 2 seconds finds the browser back in
// front: on X11 the Chromium family does not always tell its extensions when its window is focused
// again, while the windows API always says which window has the focus. A look asks only that, so it
// costs the browser nothing measurable.
//
// Plain timers do the repeating: each look calls the extension API, which the Chromium family counts
// as activity, so its service worker is never stopped for being idle (after 30 seconds) and keeps
// looking. An alarm could not come back sooner than every 30 seconds.
const lookAwayMs = 2000;
// Loading a page changes its address, title and status in quick succession: one report for all.
const settleMs = 50;
// A page that keeps changing its title (a clock, a ticker) is reported at most three times in any
// second: a look that would send a fourth waits until the first of them is a second old, and then
// sends what the tab shows at that moment, so the last change always goes out. Ordinary use (a page
// loading, a switch of tabs) stays well within this and is reported at once.
const maxReportsPerSecond = 3;
// A report that is not answered by then is given up; the next one follows anyway.
const answerMs = 4000;
// Titles longer than this are cut: Zentalo needs a title only to name a video and to match it with the
// window's title, and the whole report must stay within what its endpoint reads. The address, which
// names the site, is always sent whole.
const maxTitleLength = 1024;

// The endpoint decodes each value twice: first as a form (escapes are UTF-8), then escapes that are
// still there once more. Escaping "%" before the form encoding makes the second decoding give back
// exactly what the tab said: an address with escapes of its own (a path with "%C3%A4") stays intact,
// where a plain encoding would make the endpoint drop it.
function encodedValue(text)
{
    return encodeURIComponent(String(text).replace(/%/g, "%25"));
}

// The title cut to its first maxTitleLength characters, never inside a character that takes two.
function shortenedTitle(title)
{
    const text = String(title || "");
    if (text.length <= maxTitleLength)
        return text;
    const cut = text.slice(0, maxTitleLength);
    const last = cut.charCodeAt(cut.length - 1);
    return last >= 0xD800 && last <= 0xDBFF ? cut.slice(0, -1) : cut;
}

// The private flag and the time of the look (milliseconds since the epoch) come first: should the
// address be too long for the endpoint, it still learns them from the beginning of the report.
function reportAddress(tab, lookedAt)
{
    return endpoint + "?private=" + (tab.incognito ? "true" : "false") + "&time=" + Math.floor(lookedAt) +
           "&url=" + encodedValue(tab.url) + "&title=" + encodedValue(shortenedTitle(tab.title));
}

// api: the "browser" or "chrome" namespace (promise-based). fetch, setTimeout and clearTimeout: the
// global ones, or fakes. now: milliseconds on a clock that never steps back (performance.now), so that
// setting the computer's clock back cannot hold the reports up. wallNow: milliseconds since the epoch
// on the computer's clock (Date.now), the clock Zentalo reads when a report arrives.
function createTabReporter({api, fetch, setTimeout, clearTimeout, now, wallNow})
{
    // The next look and when it is due; there is never more than one.
    let lookTimer = null;
    let lookDue = 0;
    // When the last few reports went out, oldest first.
    const reportTimes = [];
    // Every look at the browser gets a number; only the newest may send or plan the next one, so a
    // slow answer about an older state never overtakes a newer report.
    let lookNumber = 0;

    // When the next report may go out.
    function nextReportAllowedAt()
    {
        return reportTimes.length < maxReportsPerSecond ? -Infinity : reportTimes[0] + 1000;
    }

    // Plans the next look in `delay` ms, or sooner when one is already planned sooner, and never
    // sooner than the rate of reports allows.
    function lookIn(delay)
    {
        const due = Math.max(now() + delay, nextReportAllowedAt());
        if (lookTimer !== null) {
            if (lookDue <= due)
                return;
            clearTimeout(lookTimer);
        }
        lookDue = due;
        lookTimer = setTimeout(() => {
            lookTimer = null;
            look();
        }, Math.max(0, due - now()));
    }

    function cancelLook()
    {
        if (lookTimer !== null)
            clearTimeout(lookTimer);
        lookTimer = null;
    }

    // The active tab of the focused window, or null when no window of this browser has the focus
    // (another program is in front, or a private window this extension may not see).
    async function focusedTab()
    {
        const lastFocused = await api.windows.getLastFocused({windowTypes: ["normal", "popup"]});
        if (!lastFocused || !lastFocused.focused)
            return null;
        const tabs = await api.tabs.query({active: true, windowId: lastFocused.id});
        return tabs.length > 0 ? tabs[0] : null;
    }

    function send(tab, lookedAt)
    {
        reportTimes.push(now());
        if (reportTimes.length > maxReportsPerSecond)
            reportTimes.shift();
        // Zentalo may not be running: a failed report is dropped without a word.
        try {
            const signal = typeof AbortSignal !== "undefined" && AbortSignal.timeout
                               ? AbortSignal.timeout(answerMs)
                               : undefined;
            Promise.resolve(fetch(reportAddress(tab, lookedAt), {method: "POST", credentials: "omit", signal}))
                .catch(() => {});
        } catch (error) {
        }
    }

    async function look()
    {
        const number = ++lookNumber;
        // Taken before asking which window has the focus: the report can speak of no later moment.
        const lookedAt = wallNow();
        let tab = null;
        let focused = false;
        try {
            tab = await focusedTab();
            focused = tab !== null;
        } catch (error) {
            // No window at all, or the browser is closing: as if none had the focus.
        }
        if (number !== lookNumber)
            return;
        if (tab && typeof tab.url === "string" && tab.url !== "") {
            // A look planned before the last reports went out comes again once the rate allows.
            if (now() < nextReportAllowedAt()) {
                lookIn(0);
                return;
            }
            send(tab, lookedAt);
        }
        lookIn(focused ? repeatMs : lookAwayMs);
    }

    // Looks once the burst of events of one change has passed; further events until then add nothing.
    function lookSoon() { lookIn(settleMs); }

    // The browser has lost the focus: nothing more is sent (a look under way is dropped) until a look
    // finds a window of it focused again.
    function lookForReturn()
    {
        ++lookNumber;
        cancelLook();
        lookIn(lookAwayMs);
    }

    function start()
    {
        api.tabs.onActivated.addListener(() => lookSoon());
        api.tabs.onUpdated.addListener((tabId, change, tab) => {
            if (tab && tab.active && ("url" in change || "title" in change))
                lookSoon();
        });
        api.windows.onFocusChanged.addListener(windowId => {
            if (windowId === api.windows.WINDOW_ID_NONE)
                lookForReturn();
            else
                lookSoon();
        });
        // A Chromium-family service worker is started for these at the browser's start.
        api.runtime.onStartup.addListener(() => lookSoon());
        api.runtime.onInstalled.addListener(() => lookSoon());
        lookSoon();
    }

    return {start};
}

const exported = {
    createTabReporter,
    reportAddress,
    encodedValue,
    endpoint,
    repeatMs,
    lookAwayMs,
    maxReportsPerSecond,
    maxTitleLength,
};
if (typeof module !== "undefined" && module.exports)
    module.exports = exported;
else
    root.ZentaloTabReporter = exported;
})(typeof globalThis !== "undefined" ? globalThis : this);
