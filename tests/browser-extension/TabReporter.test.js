// The extension's report logic on a fake browser: which tab it reports, when, with which fields, what
// private windows send, and that failed reports are dropped without stopping the next ones.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");

const {createTabReporter, endpoint, repeatMs, lookAwayMs, maxReportsPerSecond, maxTitleLength} =
    require(path.join(__dirname, "../../browser-extension/reporter.js"));
const {FakeBrowser} = require(path.join(__dirname, "../support/browser-extension/FakeBrowser.js"));

// A browser with one window showing the given tabs, the reporter started and its first report taken.
async function startedBrowser(options = {}, tabs = [{url: "https://docs.example.org/guide", title: "Guide"}])
{
    const browser = new FakeBrowser(options);
    const window = browser.openWindow({tabs});
    createTabReporter(browser.reporterServices()).start();
    await browser.timers.advance(100);
    return {browser, window};
}

function urls(reports)
{
    return reports.map(report => report.url);
}

test("the active tab of the focused window is reported at once with its address, title and private flag",
     async () => {
         const {browser} = await startedBrowser({}, [
             {url: "https://docs.example.org/guide", title: "Guide"},
             {url: "https://news.example.org/", title: "News"},
         ]);
         assert.equal(browser.reports.length, 1);
         assert.deepEqual(browser.reports[0], {
             base: endpoint,
             method: "POST",
             credentials: "omit",
             body: undefined,
             url: "https://docs.example.org/guide",
             title: "Guide",
             private: "false",
             time: String(browser.wallClockOffsetMs + 50),
         });
     });

// Zentalo compares the time of the look with its own reading of the computer's clock, so the time follows
// that clock, also when it is set, and not the clock the timers run on.
test("each report says when the extension looked, on the computer's clock", async () => {
    const {browser} = await startedBrowser();
    await browser.timers.advance(2 * repeatMs);
    browser.wallClockOffsetMs -= 3600 * 1000;
    await browser.timers.advance(repeatMs);
    assert.equal(browser.reports.length, 4);
    browser.reports.forEach((report, index) => {
        const wallClock = browser.wallClockOffsetMs + (index < 3 ? 3600 * 1000 : 0);
        assert.equal(report.time, String(wallClock + browser.reportTimes[index]), `report ${index}`);
    });
});

test("reports go only to the endpoint on this computer", async () => {
    assert.equal(endpoint, "http://127.0.0.1:27272/");
    const {browser, window} = await startedBrowser();
    browser.navigate(window.tabs[0], {url: "https://mail.example.org/", title: "Inbox"});
    await browser.timers.advance(3 * repeatMs);
    assert.ok(browser.reports.length >= 4);
    for (const report of browser.reports)
        assert.equal(report.base, endpoint);
});

test("activating another tab reports it", async () => {
    const {browser, window} = await startedBrowser({}, [
        {url: "https://docs.example.org/", title: "Docs"},
        {url: "https://news.example.org/", title: "News"},
    ]);
    browser.activate(window.tabs[1]);
    await browser.timers.advance(100);
    assert.deepEqual(urls(browser.reports), ["https://docs.example.org/", "https://news.example.org/"]);
});

test("a change of the active tab's address or title is reported, one report for a burst of changes", async () => {
    const {browser, window} = await startedBrowser();
    const tab = window.tabs[0];
    browser.navigate(tab, {url: "https://docs.example.org/api"});
    browser.navigate(tab, {title: "API reference"});
    browser.navigate(tab, {status: "complete"});
    await browser.timers.advance(100);
    assert.equal(browser.reports.length, 2);
    assert.equal(browser.reports[1].url, "https://docs.example.org/api");
    assert.equal(browser.reports[1].title, "API reference");

    browser.navigate(tab, {title: "(1) API reference"});
    await browser.timers.advance(100);
    assert.equal(browser.reports.length, 3);
    assert.equal(browser.reports[2].title, "(1) API reference");
});

test("changes in a tab in the background send nothing", async () => {
    const {browser, window} = await startedBrowser({}, [
        {url: "https://docs.example.org/", title: "Docs"},
        {url: "https://news.example.org/", title: "News"},
    ]);
    browser.navigate(window.tabs[1], {url: "https://news.example.org/today", title: "Today"});
    await browser.timers.advance(100);
    assert.equal(browser.reports.length, 1);
});

test("focusing another window of the browser reports that window's active tab", async () => {
    const {browser, window} = await startedBrowser();
    const other = browser.openWindow({tabs: [{url: "https://chat.example.org/", title: "Chat"}]});
    await browser.timers.advance(100);
    browser.focus(window);
    await browser.timers.advance(100);
    assert.deepEqual(urls(browser.reports),
                     ["https://docs.example.org/guide", "https://chat.example.org/", "https://docs.example.org/guide"]);
    assert.ok(other.id !== window.id);
});

test("the report repeats every few seconds while the browser has the focus", async () => {
    const {browser} = await startedBrowser();
    await browser.timers.advance(4 * repeatMs);
    assert.equal(browser.reports.length, 5);
    assert.ok(new Set(urls(browser.reports)).size === 1);
});

test("while another program is in front nothing is sent, and each look only asks which window has the focus",
     async () => {
         const {browser, window} = await startedBrowser();
         browser.focusElsewhere();
         const before = {...browser.calls};
         await browser.timers.advance(10 * repeatMs);
         assert.equal(browser.reports.length, 1);
         const looks = browser.calls.getLastFocused - before.getLastFocused;
         assert.ok(looks >= 10 * repeatMs / lookAwayMs - 1 && looks <= 10 * repeatMs / lookAwayMs, String(looks));
         assert.equal(browser.calls.query, before.query);
         assert.equal(browser.timers.pending.size, 1);

         browser.focus(window);
         await browser.timers.advance(100);
         assert.equal(browser.reports.length, 2);
         await browser.timers.advance(2 * repeatMs);
         assert.equal(browser.reports.length, 4);
     });

// The Chromium family on X11 may say nothing when its window comes back to the front, or when it left.
test("the browser back in front is reported within a look although no event said so, after every return", async t => {
    for (const leaving of ["with an event", "silently"]) {
        await t.test(leaving, async () => {
            const {browser, window} = await startedBrowser();
            for (const awayMs of [10000, 40000]) {
                await browser.timers.advance(3000);
                browser.focusElsewhere({silently : leaving === "silently"});
                await browser.timers.advance(awayMs);
                const sentWhileAway = browser.reports.length;
                const returnedAt = browser.timers.now;
                browser.focus(window, {silently : true});
                await browser.timers.advance(lookAwayMs);
                assert.equal(browser.reports.length, sentWhileAway + 1, `back after ${awayMs} ms`);
                assert.ok(browser.reportTimes.at(-1) - returnedAt <= lookAwayMs);
                assert.equal(browser.reports.at(-1).url, "https://docs.example.org/guide");
                // Then the repeats every few seconds again.
                await browser.timers.advance(2 * repeatMs);
                assert.equal(browser.reports.length, sentWhileAway + 3);
            }
        });
    }
});

test("a repeat finds the browser no longer in front even when no event said so, and sends nothing more", async () => {
    const {browser} = await startedBrowser();
    // The focus left without an event reaching the extension.
    browser.focusedWindow = null;
    await browser.timers.advance(5 * repeatMs);
    assert.equal(browser.reports.length, 1);
});

// A clock or a ticker in the title: never more than a few reports in any second, and each one carries
// the title of its moment, the last one included.
test("a title that changes every 100 ms is reported a few times a second, and the last one always", async () => {
    const {browser, window} = await startedBrowser();
    const tab = window.tabs[0];
    await browser.timers.advance(1000);
    const first = browser.reports.length;
    for (let tick = 1; tick <= 30; ++tick) {
        browser.navigate(tab, {title : `Tick ${tick}`});
        await browser.timers.advance(100);
    }
    await browser.timers.advance(1000);
    const ticking = browser.reports.slice(first);
    const times = browser.reportTimes.slice(first);
    assert.ok(ticking.length >= 3 * maxReportsPerSecond && ticking.length <= 4 * maxReportsPerSecond,
              String(ticking.length));
    for (let i = maxReportsPerSecond; i < times.length; ++i)
        assert.ok(times[i] - times[i - maxReportsPerSecond] >= 1000,
                  `${times[i - maxReportsPerSecond]} to ${times[i]}`);
    // Each report shows the title at its moment: the ticks go forward, up to the last.
    const ticks = ticking.map(report => Number(report.title.split(" ")[1]));
    assert.deepEqual(ticks, [...ticks ].sort((x, y) => x - y));
    assert.equal(ticking.at(-1).title, "Tick 30");
    // Quiet again: the next report comes with the usual repeat.
    const quietFrom = browser.reportTimes.at(-1);
    await browser.timers.advance(quietFrom + repeatMs - 1 - browser.timers.now);
    assert.equal(browser.reports.length, first + ticking.length);
    await browser.timers.advance(1);
    assert.equal(browser.reports.length, first + ticking.length + 1);
});

test("a long title is cut, never inside a character, and a long address is sent whole", async t => {
    const address = "https://search.example.org/results?q=" +
                    "a%2Fb".repeat(16000);
    for (const [name, title, expected] of [
             [ "plain", "x".repeat(5000), "x".repeat(maxTitleLength) ],
             [ "a pair cut", "x".repeat(maxTitleLength - 1) + "\u{1F600}".repeat(10), "x".repeat(maxTitleLength - 1) ],
             [ "pairs whole", "\u{1F600}".repeat(maxTitleLength), "\u{1F600}".repeat(maxTitleLength / 2) ],
             [ "short", "\u65E5\u672C", "\u65E5\u672C" ],
    ]) {
        await t.test(name, async () => {
            const {browser} = await startedBrowser({}, [ {url : address, title} ]);
            assert.equal(browser.reports.length, 1);
            assert.equal(browser.reports[0].title, expected);
            assert.equal(browser.reports[0].url, address);
        });
    }
});

test("a tab in a private window is reported as private when the extension may run there", async () => {
    const {browser} = await startedBrowser({privateAllowed: true});
    browser.openWindow({incognito: true, tabs: [{url: "https://bank.example.org/", title: "Account"}]});
    await browser.timers.advance(100);
    assert.equal(browser.reports.length, 2);
    assert.equal(browser.reports[1].url, "https://bank.example.org/");
    assert.equal(browser.reports[1].title, "Account");
    assert.equal(browser.reports[1].private, "true");
    assert.equal(browser.reports[0].private, "false");
});

test("a private window the extension may not run in sends nothing, and the normal window does not repeat meanwhile",
     async () => {
         const {browser, window} = await startedBrowser({privateAllowed: false});
         const hidden = browser.openWindow({incognito: true, tabs: [{url: "https://bank.example.org/", title: "Account"}]});
         browser.navigate(hidden.tabs[0], {url: "https://bank.example.org/transfer", title: "Transfer"});
         await browser.timers.advance(6 * repeatMs);
         assert.deepEqual(urls(browser.reports), ["https://docs.example.org/guide"]);
         assert.ok(browser.reports.every(report => !report.url.includes("bank")));

         browser.focus(window);
         await browser.timers.advance(100);
         assert.equal(browser.reports.length, 2);
     });

test("failed reports are dropped quietly and the next ones still go out", async t => {
    for (const answer of ["refuse", "throw"]) {
        await t.test(answer, async () => {
            const unhandled = [];
            const onUnhandled = reason => unhandled.push(reason);
            process.on("unhandledRejection", onUnhandled);
            try {
                const browser = new FakeBrowser();
                browser.answer = answer;
                browser.openWindow({tabs: [{url: "https://docs.example.org/", title: "Docs"}]});
                createTabReporter(browser.reporterServices()).start();
                await browser.timers.advance(2 * repeatMs + 100);
                assert.equal(browser.reports.length, 3);
                await new Promise(resolve => setTimeout(resolve, 10));
                assert.deepEqual(unhandled, []);
            } finally {
                process.off("unhandledRejection", onUnhandled);
            }
        });
    }
});

test("a browser without any window sends nothing and throws nothing; its first window is reported", async () => {
    const browser = new FakeBrowser();
    createTabReporter(browser.reporterServices()).start();
    await browser.timers.advance(3 * repeatMs);
    assert.equal(browser.reports.length, 0);
    browser.openWindow({tabs: [{url: "https://docs.example.org/", title: "Docs"}]});
    await browser.timers.advance(100);
    assert.equal(browser.reports.length, 1);
});

test("a tab still without an address is not reported", async () => {
    const {browser} = await startedBrowser({}, [{url: "", title: "New Tab"}]);
    assert.equal(browser.reports.length, 0);
});

test("a slow answer about an older state never overtakes a newer report", async () => {
    const {browser, window} = await startedBrowser({}, [
        {url: "https://docs.example.org/", title: "Docs"},
        {url: "https://news.example.org/", title: "News"},
    ]);
    // The next look at the windows answers late, with the first tab still active.
    const query = browser.api.tabs.query;
    let releaseSlowAnswer;
    browser.api.tabs.query = async request => {
        const answer = await query(request);
        browser.api.tabs.query = query;
        await new Promise(resolve => { releaseSlowAnswer = resolve; });
        return answer;
    };
    await browser.timers.advance(repeatMs);
    browser.activate(window.tabs[1]);
    await browser.timers.advance(100);
    releaseSlowAnswer();
    await browser.timers.advance(0);
    assert.deepEqual(urls(browser.reports), ["https://docs.example.org/", "https://news.example.org/"]);
});

test("the browser's start and the extension's installation lead to a report", async t => {
    for (const event of ["onStartup", "onInstalled"]) {
        await t.test(event, async () => {
            const {browser} = await startedBrowser();
            browser.api.runtime[event].fire({reason: "install"});
            await browser.timers.advance(100);
            assert.equal(browser.reports.length, 2);
        });
    }
});
