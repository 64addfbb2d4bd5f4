#pragma once

#include "core/records/AlertEvents.h"
#include "core/records/AlertRecord.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

// What the event editor's fields hold: the webhook's address, method and three parameter pairs,
// and the script text.
struct EventEditorFields {
    static constexpr int pairCount = 3;

    QString url;
    quint64 method = AlertWebhook::methodGet;
    std::array<std::pair<QString, QString>, pairCount> pairs;
    QString scriptText;

    // The fields for an alert: its stored webhook and script. A stored address brings its
    // parameters (in key order, as many as there are pairs); an alert without a webhook starts
    // with pairs that say what fired: "category" = the category's internal name (or "productivity" =
    // 1, 0 or -1) and "minutes" = the threshold in whole minutes.
    static EventEditorFields forAlert(const AlertRecord& alert, const std::optional<QString>& categoryName);

    // None without an address. Pairs with an empty key or value are dropped; a later pair replaces
    // an earlier one with the same key. The address goes as typed.
    std::optional<AlertWebhook> webhook() const;
    // None without text.
    std::optional<AlertScript> script() const;
    // Which of the fields differ from those, named for the log ("webhook address", "script").
    QStringList changedFrom(const EventEditorFields& before) const;

    friend bool operator==(const EventEditorFields&, const EventEditorFields&) = default;
};
