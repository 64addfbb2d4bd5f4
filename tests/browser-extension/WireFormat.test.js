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

test("a report carries the private flag, the time of the look, the address and the title in its query, in that order",
     () => {
         const [address, title] = cases;
         assert.equal(reportAddress({url : address.text, title : title.text, incognito : true}, 1767605400123),
                      "http://127.0.0.1:27272/?private=true&time=1767605400123" +
                          `&url=${address.wire}&title=${title.wire}`);
         assert.equal(reportAddress({url : "about:blank", incognito : false}, 1767605400000.75),
                      "http://127.0.0.1:27272/?private=false&time=1767605400000&url=about%3Ablank&title=");
     });
