// The extension's report logic on a fake browser: which tab it reports, when, with which fields, what
// private windows send, and that failed reports are dropped without stopping the next ones.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");

const {createTabReporter, endpoint, repeatMs} = require(path.join(__dirname, "../../browser-extension/reporter.js"));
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

test("while another program is in front nothing is sent and no timer waits; the focus coming back resumes",
     async () => {
         const {browser, window} = await startedBrowser();
         browser.focusElsewhere();
         await browser.timers.advance(10 * repeatMs);
         assert.equal(browser.reports.length, 1);
         assert.equal(browser.timers.pending.size, 0);

         browser.focus(window);
         await browser.timers.advance(100);
         assert.equal(browser.reports.length, 2);
         await browser.timers.advance(2 * repeatMs);
         assert.equal(browser.reports.length, 4);
     });

test("a repeat finds the browser no longer in front even when no event said so, and stops", async () => {
    const {browser} = await startedBrowser();
    // The focus left without an event reaching the extension.
    browser.focusedWindow = null;
    await browser.timers.advance(5 * repeatMs);
    assert.equal(browser.reports.length, 1);
    assert.equal(browser.timers.pending.size, 0);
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
