// Starts the tab reporter in this browser. Firefox loads reporter.js before this file (the manifest
// lists both); the Chromium family runs this file alone as its service worker, which loads the
// reporter itself.
"use strict";

if (typeof importScripts === "function")
    importScripts("reporter.js");

ZentaloTabReporter
    .createTabReporter({
        api: typeof browser !== "undefined" ? browser : chrome,
        fetch: globalThis.fetch.bind(globalThis),
        setTimeout: globalThis.setTimeout.bind(globalThis),
        clearTimeout: globalThis.clearTimeout.bind(globalThis),
        now: () => performance.now(),
        wallNow: () => Date.now(),
    })
    .start();
