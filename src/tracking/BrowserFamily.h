#pragma once

// The engine family of a browser, as its extension's origin scheme reveals it: every browser of a
// family sends the same kind of origin, so a tab report can be matched to the frontmost browser.
enum class BrowserFamily { none, chromium, firefox, safari };
