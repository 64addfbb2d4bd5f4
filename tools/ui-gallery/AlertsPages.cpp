// Pictures of the alerts feature: the pane with its table, the alert and reminder popovers, and the
// event editor on each of its tabs.
#include "Gallery.h"

#include "FakeDialogs.h"
#include "ModelBuilder.h"
#include "settings/AlertEditingPopoverController.h"
#include "settings/AlertsController.h"
#include "settings/EventEditorWindowController.h"
#include "settings/ReminderEditingPopoverController.h"
#include "shell/base/CategorySelectionController.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledDatePicker.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "tracking/Model.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

namespace {

std::unique_ptr<QWidget> eventEditor(const AlertRecord& alert, const std::optional<QString>& categoryName, int tab)
{
    auto window = std::make_unique<EventEditorWindowController>();
    window->tabSelection()->setSelectedSegment(tab);
    window->setupWithAlert(alert, categoryName);
    return window;
}

// Alerts of each kind and two reminders, stored once in the gallery's Model.
Model& alertsModel()
{
    static bool filled = false;
    Model& model = galleryModel();
    if (!filled) {
        filled = true;
        ModelBuilder build(model);
        build.productivityAlert(7200, -1);
        build.productivityAlert(1800, -1, AlertRecord::periodLastSixtyMinutes, QStringLiteral("1111100"));
        if (auto alert = build.categoryAlert(5400, QStringLiteral("videos"), AlertRecord::periodToday,
                                             QStringLiteral("0000011"))) {
            model.updateEventsForAlert(*alert, std::nullopt, AlertScript(-1, 1, QStringLiteral("true")));
        }
        build.reminder(3600, QStringLiteral("Stretch and drink water"), QStringLiteral("1111100"));
        build.reminder(5400, QStringLiteral("Look away from the screen"));
    }
    return model;
}

std::unique_ptr<AlertsController> alertsPane()
{
    auto pane = std::make_unique<AlertsController>(galleryServices());
    pane->setViewModel(std::make_unique<AlertsViewModel>(alertsModel()));
    // The size the Settings section gives its panes.
    pane->setFixedSize(900, 420);
    return pane;
}

// A popover's content as it shows: filled, then pictured on the window colour.
template <typename Popover> std::unique_ptr<QWidget> popoverPage(std::unique_ptr<Popover> popover)
{
    popover->viewWillAppear();
    popover->adjustSize();
    return backdrop({popover.release()});
}

// The pane on the screen, on the section's background.
std::unique_ptr<QWidget> alertsPaneOnScreen()
{
    return backdrop({alertsPane().release()});
}

// The alert popover opened by the pane's button.
AlertEditingPopoverController& openNewAlert(QWidget& page)
{
    auto* pane = page.findChild<AlertsController*>();
    pane->addAlertBtn()->click();
    return *pane->alertEditingPopoverController();
}

} // namespace

GALLERY_PAGES(alerts)
{
    gallery.add(QStringLiteral("alerts-pane"), [] { return alertsPane(); });
    gallery.add(QStringLiteral("alerts-pane-sorted-by-days"), [] {
        auto pane = alertsPane();
        pane->tableView()->sortByColumn(AlertsViewModel::daysColumn, Qt::AscendingOrder);
        return pane;
    });
    gallery.addOnScreen(QStringLiteral("alerts-onscreen-new-alert-typed"), alertsPaneOnScreen, [](QWidget& page) {
        openNewAlert(page);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("00:05"));
    });
    gallery.addOnScreen(QStringLiteral("alerts-onscreen-edit-alert-typed"), alertsPaneOnScreen, [](QWidget& page) {
        auto* pane = page.findChild<AlertsController*>();
        pane->tableView()->selectRow(0);
        StyledDatePicker* threshold = pane->alertEditingPopoverController()->alertTreshold();
        QTest::keyClick(threshold, Qt::Key_Home);
        QTest::keyClicks(threshold, QStringLiteral("0005"));
    });
    gallery.addOnScreen(QStringLiteral("alerts-onscreen-category-list"), alertsPaneOnScreen,
                        [](QWidget& page) { openNewAlert(page).categoryController()->categoryPopup()->showPopup(); });
    gallery.add(QStringLiteral("alerts-popover-new-alert"), [] {
        auto popover = std::make_unique<AlertEditingPopoverController>();
        AlertsViewModel viewModel(alertsModel());
        popover->setupAlert(std::nullopt, viewModel.categorySelectionViewModel());
        return popoverPage(std::move(popover));
    });
    gallery.add(QStringLiteral("alerts-popover-edit-category-alert"), [] {
        AlertsViewModel viewModel(alertsModel());
        auto popover = std::make_unique<AlertEditingPopoverController>();
        for (const AlertOrReminder& record : viewModel.alertsAndReminders()) {
            if (const auto* alert = std::get_if<AlertRecord>(&record); alert && alert->isSpecificCategory())
                popover->setupAlert(*alert, viewModel.categorySelectionViewModel());
        }
        return popoverPage(std::move(popover));
    });
    gallery.add(QStringLiteral("alerts-popover-edit-reminder"), [] {
        auto popover = std::make_unique<ReminderEditingPopoverController>();
        popover->setupReminder(
            ReminderRecord(1, 3600, QStringLiteral("Stretch and drink water"), QStringLiteral("1111100")));
        return popoverPage(std::move(popover));
    });
    gallery.add(QStringLiteral("alerts-popover-new-reminder"),
                [] { return popoverPage(std::make_unique<ReminderEditingPopoverController>()); });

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
