-- The configuration database shipped with Zentalo: the built-in categories and the categories
-- suggested for applications and web domains the user has not filed yet. Read-only at run time.
PRAGMA foreign_keys = ON;

CREATE TABLE DefaultCategories(
    _id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    -- 1 productive, 0 neutral, -1 distracting
    productivity INTEGER NOT NULL CHECK (productivity IN (-1, 0, 1))
);

-- Applications by identity: the capture-profile identifier of a known browser or chat application,
-- or the lower-case WM_CLASS class of any other window.
CREATE TABLE DefaultApps(
    _id INTEGER PRIMARY KEY,
    bundle TEXT NOT NULL UNIQUE COLLATE NOCASE CHECK (bundle = lower(bundle) COLLATE BINARY),
    category_id INTEGER NOT NULL REFERENCES DefaultCategories(_id)
);

CREATE TABLE DefaultDomains(
    _id INTEGER PRIMARY KEY,
    host TEXT NOT NULL UNIQUE COLLATE NOCASE CHECK (host = lower(host) COLLATE BINARY),
    category_id INTEGER NOT NULL REFERENCES DefaultCategories(_id)
);
