// Pictures of the alerts feature: the event editor on each of its tabs.
#include "Gallery.h"

#include "settings/EventEditorWindowController.h"
#include "shell/kit/StyledSegmentedControl.h"

namespace {

std::unique_ptr<QWidget> eventEditor(const AlertRecord& alert, const std::optional<QString>& categoryName, int tab)
{
    auto window = std::make_unique<EventEditorWindowController>();
    window->tabSelection()->setSelectedSegment(tab);
    window->setupWithAlert(alert, categoryName);
    return window;
}

} // namespace

GALLERY_PAGES(alerts)
{
    gallery.add(QStringLiteral("alerts-event-editor-new-webhook"), [] {
        // An alert without events: the pairs say what fired.
        return eventEditor(AlertRecord::categoryAlert(3, 5400, 0, 25, QStringLiteral("1111100")),
                           QStringLiteral("videos"), EventEditorWindowController::webhookTab);
    });
    gallery.add(QStringLiteral("alerts-event-editor-webhook"), [] {
        AlertRecord alert = AlertRecord::productivityAlert(4, 7200, 0, -1, QStringLiteral("1111111"));
        alert.setupWebhook(AlertWebhook(1, QStringLiteral("https://hooks.example.com/zentalo/distracted"), 2,
                                        {{QStringLiteral("minutes"), QStringLiteral("120")},
                                         {QStringLiteral("productivity"), QStringLiteral("-1")},
                                         {QStringLiteral("user"), QStringLiteral("dana")}}),
                           std::nullopt);
        return eventEditor(alert, std::nullopt, EventEditorWindowController::webhookTab);
    });
    gallery.add(QStringLiteral("alerts-event-editor-script"), [] {
        AlertRecord alert = AlertRecord::productivityAlert(4, 7200, 0, -1, QStringLiteral("1111111"));
        alert.setupWebhook(std::nullopt, AlertScript(1, 1,
                                                     QStringLiteral("#!/bin/sh\n"
                                                                    "# Mute the music and say so.\n"
                                                                    "pactl set-sink-mute @DEFAULT_SINK@ 1\n"
                                                                    "notify-send \"Two hours of distraction\"\n")));
        return eventEditor(alert, std::nullopt, EventEditorWindowController::scriptTab);
    });
}
