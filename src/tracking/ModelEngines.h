#pragma once

#include "core/ExportConfiguration.h"
#include "core/records/AlertEvents.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The alerts and reminders engine as the Model drives it: seeded once on a first launch, told to look
// at today's totals after every refresh, and told when the user changed an alert or a reminder. The
// alerts pane reaches it through Model::alertManager() to try an alert's events out.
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
    // Sends the webhook's request now, without waiting for the answer; none sends nothing.
    virtual void callWebhook(const std::optional<AlertWebhook>& webhook) = 0;
    // Starts the script now, without waiting for it; none or an empty text runs nothing.
    virtual void executeScript(const std::optional<AlertScript>& script) = 0;
};

// What an export came to: done (the file written, or the scheduled job started), or why not, in
// technical words for the log and the details the user is shown.
struct ExportResult {
    bool done = false;
    QString failure;

    static ExportResult success() { return {true, {}}; }
    static ExportResult failed(const QString& why) { return {false, why}; }
};

// The export engine as the Model drives it: after every refresh of today's totals it runs the
// scheduled export when one is due. The export pane starts one-time exports and starts, reads and
// stops the one scheduled job through it.
class ExportEngine {
public:
    virtual ~ExportEngine() = default;

    virtual void checkScheduledExport() = 0;
    // The history that lay after now was removed (the clock had run ahead): time tracked from now on
    // may start before the last scheduled file's time.
    virtual void historyFromFutureRemoved() = 0;
    // The tracker stopped and wrote what it held (the program quits): what it stored that the next
    // scheduled file must still hold is noted before the program ends.
    virtual void trackingStopped() = 0;
    // A one-time job is written at once; a scheduled job is stored, its first file one interval later.
    virtual ExportResult exportConfig(const ExportConfiguration& config) = 0;
    // Removes the scheduled job; the time of its last file stays.
    virtual void stopScheduledExport() = 0;
    virtual std::optional<ExportConfiguration> scheduledConfig() const = 0;
};

class InvoiceRecord;
class QImage;
class QString;

// The invoice PDF writer as the Model hands it out to the invoice screens, which also take from it
// how many lines the sender, recipient and notes texts may have.
class InvoiceEngine {
public:
    virtual ~InvoiceEngine() = default;

    virtual qint64 maxLines() const = 0;
    virtual qint64 maxNoteLines() const = 0;
    // Writes the invoice as a PDF file at path, with the logo when it is not null. False (and a log
    // line) when the file could not be written; an earlier file at path is then left as it was.
    virtual bool exportInvoice(const InvoiceRecord& invoice, const QImage& logo, const QString& path) = 0;
};
