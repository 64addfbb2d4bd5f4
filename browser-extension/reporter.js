// Tells Zentalo, running on this computer, which page the browser window in front shows: the active
// tab's address, title and whether it lies in a private window. Zentalo books the time of the browser
// in front to that page, so the report must follow the user: it goes out when a tab is activated, when
// the active tab's address or title changes, when another window of this browser gets the focus, and
// again every few seconds while a window of this browser has the focus (a Zentalo started later, or
// started again, learns the page within those seconds). While no window has the focus nothing is sent.
//
// The browser's extension API, fetch and the timers come from the caller: background.js passes the
// real ones, the tests a small fake of each.
"use strict";

(function(root) {
const endpoint = "http://127.0.0.1:27272/";
// Zentalo looks at the window in front every 3 seconds; a report every 5 seconds keeps its page
// current after a restart and costs the browser next to nothing. A plain timer does it: each repeat
// calls the extension API, which the Chromium family counts as activity, so its service worker is not
// stopped after 30 idle seconds while a window has the focus, and sleeps once none has (an alarm
// could not repeat more often than every 30 seconds).
const repeatMs = 5000;
// Loading a page changes its address, title and status in quick succession: one report for all.
const settleMs = 50;
// A report that is not answered by then is given up; the next one follows anyway.
const answerMs = 4000;

// The endpoint decodes each value twice: first as a form (escapes are UTF-8), then escapes that are
// still there once more. Escaping "%" before the form encoding makes the second decoding give back
// exactly what the tab said: an address with escapes of its own (a path with "%C3%A4") stays intact,
// where a plain encoding would make the endpoint drop it.
function encodedValue(text)
{
    return encodeURIComponent(String(text).replace(/%/g, "%25"));
}

function reportAddress(tab)
{
    return endpoint + "?url=" + encodedValue(tab.url) + "&title=" + encodedValue(tab.title || "") +
           "&private=" + (tab.incognito ? "true" : "false");
}

// api: the "browser" or "chrome" namespace (promise-based). fetch, setTimeout and clearTimeout: the
// global ones, or fakes.
function createTabReporter({api, fetch, setTimeout, clearTimeout})
{
    let settleTimer = null;
    let repeatTimer = null;
    // Every look at the browser gets a number; only the newest may send or plan the next one, so a
    // slow answer about an older state never overtakes a newer report.
    let lookNumber = 0;

    function cancelTimers()
    {
        if (settleTimer !== null)
            clearTimeout(settleTimer);
        if (repeatTimer !== null)
            clearTimeout(repeatTimer);
        settleTimer = null;
        repeatTimer = null;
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

    function send(tab)
    {
        // Zentalo may not be running: a failed report is dropped without a word.
        try {
            const signal = typeof AbortSignal !== "undefined" && AbortSignal.timeout
                               ? AbortSignal.timeout(answerMs)
                               : undefined;
            Promise.resolve(fetch(reportAddress(tab), {method: "POST", credentials: "omit", signal}))
                .catch(() => {});
        } catch (error) {
        }
    }

    async function look()
    {
        const number = ++lookNumber;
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
        if (tab && typeof tab.url === "string" && tab.url !== "")
            send(tab);
        if (repeatTimer !== null)
            clearTimeout(repeatTimer);
        repeatTimer = focused ? setTimeout(repeat, repeatMs) : null;
    }

    function repeat()
    {
        repeatTimer = null;
        look();
    }

    // Looks once the burst of events of one change has passed; further events until then add nothing.
    function lookSoon()
    {
        if (settleTimer !== null)
            return;
        if (repeatTimer !== null) {
            clearTimeout(repeatTimer);
            repeatTimer = null;
        }
        settleTimer = setTimeout(() => {
            settleTimer = null;
            look();
        }, settleMs);
    }

    // The browser has lost the focus: no report and no repeat until a window has it again.
    function stop()
    {
        ++lookNumber;
        cancelTimers();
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
                stop();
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

const exported = {createTabReporter, reportAddress, encodedValue, endpoint, repeatMs};
if (typeof module !== "undefined" && module.exports)
    module.exports = exported;
else
    root.ZentaloTabReporter = exported;
})(typeof globalThis !== "undefined" ? globalThis : this);
