// The values as they travel: the cases of wire-cases.json, which the endpoint's own test decodes back
// to the same texts.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");

const {encodedValue, reportAddress} = require(path.join(__dirname, "../../browser-extension/reporter.js"));
const cases = require(path.join(__dirname, "../support/browser-extension/wire-cases.json"));

for (const {name, text, wire} of cases) {
    test(`${name} is sent as the endpoint reads it back`, () => { assert.equal(encodedValue(text), wire); });
}

test("a report carries the private flag, the address and the title in its query, in that order", () => {
    const [address, title] = cases;
    assert.equal(reportAddress({url : address.text, title : title.text, incognito : true}),
                 `http://127.0.0.1:27272/?private=true&url=${address.wire}&title=${title.wire}`);
    assert.equal(reportAddress({url : "about:blank", incognito : false}),
                 "http://127.0.0.1:27272/?private=false&url=about%3Ablank&title=");
});
