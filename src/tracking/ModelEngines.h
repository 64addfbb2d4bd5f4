#pragma once

// The alerts and reminders engine as the Model drives it: seeded once on a first launch, told to look
// at today's totals after every refresh, and told when the user changed an alert or a reminder.
class AlertEngine {
public:
    virtual ~AlertEngine() = default;

    virtual void addDefaultAlerts() = 0;
    // Checks the alerts and reminders against the totals just rebuilt.
    virtual void refresh() = 0;
    // Clears the alert's fired-today and fired-in-the-last-hour marks, so it can fire again.
    virtual void resetAlert(int alertId) = 0;
    // Starts the reminder's interval afresh from now.
    virtual void resetReminderTime(int reminderId) = 0;
};

// The export engine as the Model drives it: after every refresh of today's totals it runs the
// scheduled export when one is due.
class ExportEngine {
public:
    virtual ~ExportEngine() = default;

    virtual void checkScheduledExport() = 0;
};
