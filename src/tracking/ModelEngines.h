#pragma once

#include <QtGlobal>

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
