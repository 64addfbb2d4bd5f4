// The extension as the browsers load it: the two manifests ask for the least they need and name files
// that exist, and background.js starts the reporter in either browser (run here as each browser runs
// it, over a fake of its API).
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const vm = require("node:vm");

const {FakeBrowser} = require(path.join(__dirname, "../support/browser-extension/FakeBrowser.js"));

const extensionFolder = path.join(__dirname, "../../browser-extension");
const readManifest = name => JSON.parse(fs.readFileSync(path.join(extensionFolder, name), "utf8"));
const firefox = readManifest("manifest.firefox.json");
const chromium = readManifest("manifest.chromium.json");

test("Chromium's manifest asks for the tabs and the loopback address only", () => {
    assert.equal(chromium.manifest_version, 3);
    assert.deepEqual(chromium.permissions, ["tabs"]);
    assert.deepEqual(chromium.host_permissions, ["http://127.0.0.1/*"]);
    assert.deepEqual(chromium.background, {service_worker: "background.js"});
});

test("Firefox's manifest asks for the tabs and the loopback address only, and names its add-on id", () => {
    assert.equal(firefox.manifest_version, 2);
    assert.deepEqual(firefox.permissions, ["tabs", "http://127.0.0.1/*"]);
    assert.deepEqual(firefox.background, {scripts: ["reporter.js", "background.js"], persistent: true});
    assert.equal(firefox.browser_specific_settings.gecko.id, "zentalo@pelinor.com");
});

test("neither manifest adds page scripts, pages, other permissions or a looser content policy", () => {
    const allowed = ["manifest_version", "name", "version", "description", "permissions", "host_permissions",
                     "background", "icons", "minimum_chrome_version", "browser_specific_settings"];
    for (const manifest of [firefox, chromium])
        assert.deepEqual(Object.keys(manifest).filter(key => !allowed.includes(key)), []);
    assert.equal(firefox.name, chromium.name);
    assert.equal(firefox.version, chromium.version);
});

test("every file the manifests name is in the extension's folder", () => {
    const named = [...firefox.background.scripts, chromium.background.service_worker, ...Object.values(firefox.icons),
                   ...Object.values(chromium.icons)];
    for (const file of named)
        assert.ok(fs.existsSync(path.join(extensionFolder, file)), file);
});

// The global scope each browser gives background.js: Firefox has loaded the manifest's scripts before it
// and offers both namespaces; the Chromium family's service worker offers "chrome" and importScripts.
const browsers = {
    firefox(fake, context)
    {
        context.browser = fake.api;
        context.chrome = {};
        for (const script of firefox.background.scripts)
            vm.runInContext(fs.readFileSync(path.join(extensionFolder, script), "utf8"), context);
    },
    chromium(fake, context)
    {
        context.chrome = fake.api;
        context.importScripts = name =>
            vm.runInContext(fs.readFileSync(path.join(extensionFolder, name), "utf8"), context);
        vm.runInContext(fs.readFileSync(path.join(extensionFolder, chromium.background.service_worker), "utf8"),
                        context);
    },
};

for (const [name, load] of Object.entries(browsers)) {
    test(`background.js starts the reporter in ${name}`, async () => {
        const fake = new FakeBrowser();
        fake.openWindow({tabs: [{url: "https://docs.example.org/", title: "Docs"}]});
        const context = vm.createContext({
            fetch : fake.fetch,
            setTimeout : fake.timers.setTimeout,
            clearTimeout : fake.timers.clearTimeout,
            AbortSignal,
            performance : {now : () => fake.timers.now},
        });
        load(fake, context);
        await fake.timers.advance(100);
        assert.equal(fake.reports.length, 1);
        assert.equal(fake.reports[0].url, "https://docs.example.org/");
    });
}
