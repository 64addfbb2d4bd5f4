// A small stand-in for what the browser extension uses of its browser: the extension API ("browser" in
// Firefox, "chrome" in the Chromium family) with windows and tabs a test opens, focuses and navigates;
// fetch, which keeps the reports it is given; and timers that fire only when the test moves the time
// on. Private windows stay hidden from the extension unless the user let it run there, as in the real
// browsers: their focus arrives as "no window" and they are never the last focused window. The focus
// can also move without an event, as the Chromium family's on X11 sometimes does; the windows API
// still tells the truth then. The computer's clock runs with the timers, and a test may set it.
"use strict";

const windowIdNone = -1;

class FakeEvent {
    constructor() { this.listeners = []; }
    addListener(listener) { this.listeners.push(listener); }
    fire(...values)
    {
        for (const listener of this.listeners)
            listener(...values);
    }
}

// Lets every promise chain that is ready run to its end.
function settle()
{
    return new Promise(resolve => setImmediate(resolve));
}

class FakeTimers {
    constructor()
    {
        this.now = 0;
        this.nextHandle = 1;
        this.pending = new Map();
        this.setTimeout = (callback, ms) => {
            const handle = this.nextHandle++;
            this.pending.set(handle, {due: this.now + ms, callback});
            return handle;
        };
        this.clearTimeout = handle => { this.pending.delete(handle); };
    }

    // Moves the time on by ms, firing every timer that falls due on the way, in order.
    async advance(ms)
    {
        const end = this.now + ms;
        await settle();
        for (;;) {
            let next = null;
            for (const [handle, timer] of this.pending) {
                if (timer.due <= end && (next === null || timer.due < next.timer.due))
                    next = {handle, timer};
            }
            if (next === null)
                break;
            this.pending.delete(next.handle);
            this.now = next.timer.due;
            next.timer.callback();
            await settle();
        }
        this.now = end;
    }
}

// What an endpoint would have read from one report: the address before the query, and each value
// decoded the way the extension encoded it.
function readReport(address, options)
{
    const [base, query] = address.split("?");
    const values = {};
    for (const pair of (query || "").split("&")) {
        const [name, value] = pair.split("=");
        values[name] = decodeURIComponent(value).replace(/%25/g, "%");
    }
    return {base, method: options.method, credentials: options.credentials, body: options.body, ...values};
}

class FakeBrowser {
    constructor({privateAllowed = false} = {})
    {
        this.privateAllowed = privateAllowed;
        this.windows = [];
        this.focusedWindow = null;
        this.lastFocusedVisible = null;
        this.nextId = 1;
        this.failingWindowQueries = false;
        // How often the extension asked the windows and the tabs.
        this.calls = {getLastFocused : 0, query : 0};
        this.timers = new FakeTimers();
        // The computer's clock, in milliseconds since the epoch, is this far ahead of the timers' time.
        this.wallClockOffsetMs = Date.UTC(2026, 0, 5, 9, 30);
        this.reports = [];
        // When each report went out, on the fake timers' clock.
        this.reportTimes = [];
        this.answer = "answer";
        this.fetch = (address, options) => {
            this.reports.push(readReport(address, options));
            this.reportTimes.push(this.timers.now);
            if (this.answer === "throw")
                throw new TypeError("fetch cannot start");
            if (this.answer === "refuse")
                return Promise.reject(new TypeError("NetworkError when attempting to fetch resource."));
            return Promise.resolve({ok: true, status: 200});
        };
        this.api = this.makeApi();
    }

    makeApi()
    {
        const browser = this;
        return {
            windows : {
                WINDOW_ID_NONE : windowIdNone,
                onFocusChanged : new FakeEvent(),
                async getLastFocused(info) {
                    ++browser.calls.getLastFocused;
                    const window = browser.lastFocusedVisible;
                    if (browser.failingWindowQueries || !window)
                        throw new Error("No last-focused window");
                    if (info && info.windowTypes && !info.windowTypes.includes(window.type))
                        throw new Error("No last-focused window of those types");
                    return {id: window.id, type: window.type, incognito: window.incognito,
                            focused: window === browser.focusedWindow};
                },
            },
            tabs : {
                onActivated : new FakeEvent(),
                onUpdated : new FakeEvent(),
                async query(query) {
                    ++browser.calls.query;
                    const window = browser.windows.find(w => w.id === query.windowId);
                    if (!window || !browser.isVisible(window))
                        return [];
                    return window.tabs.filter(tab => query.active === undefined || tab.active === query.active)
                        .map(tab => ({...tab}));
                },
            },
            runtime : {onStartup : new FakeEvent(), onInstalled : new FakeEvent()},
        };
    }

    isVisible(window) { return !window.incognito || this.privateAllowed; }

    // Opens a window with these tabs ({url, title}), the first one active, and gives it the focus.
    openWindow({incognito = false, type = "normal", tabs = [{url: "about:blank", title: ""}]} = {})
    {
        const window = {id: this.nextId++, incognito, type, tabs: []};
        for (const [index, tab] of tabs.entries())
            window.tabs.push({id: this.nextId++, windowId: window.id, incognito, active: index === 0, url: tab.url,
                              title: tab.title});
        this.windows.push(window);
        this.focus(window);
        return window;
    }

    // The window gets the focus; silently: without telling the extension.
    focus(window, {silently = false} = {})
    {
        this.focusedWindow = window;
        if (this.isVisible(window))
            this.lastFocusedVisible = window;
        if (!silently)
            this.api.windows.onFocusChanged.fire(this.isVisible(window) ? window.id : windowIdNone);
    }

    // Another program comes in front.
    focusElsewhere({silently = false} = {})
    {
        this.focusedWindow = null;
        if (!silently)
            this.api.windows.onFocusChanged.fire(windowIdNone);
    }

    activate(tab)
    {
        const window = this.windows.find(w => w.id === tab.windowId);
        for (const other of window.tabs)
            other.active = other === tab;
        if (this.isVisible(window))
            this.api.tabs.onActivated.fire({tabId: tab.id, windowId: window.id});
    }

    // Changes a tab's address or title, as loading a page does.
    navigate(tab, change)
    {
        Object.assign(tab, change);
        const window = this.windows.find(w => w.id === tab.windowId);
        if (this.isVisible(window))
            this.api.tabs.onUpdated.fire(tab.id, {...change}, {...tab});
    }

    // The reporter's view of the browser: what background.js passes in a real one.
    reporterServices()
    {
        return {
            api : this.api,
            fetch : this.fetch,
            setTimeout : this.timers.setTimeout,
            clearTimeout : this.timers.clearTimeout,
            now : () => this.timers.now,
            wallNow : () => this.wallClockOffsetMs + this.timers.now
        };
    }
}

module.exports = {FakeBrowser, FakeEvent, FakeTimers, settle, readReport, windowIdNone};
