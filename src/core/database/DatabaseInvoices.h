#pragma once

#include "core/money/Decimal.h"
#include "core/money/InvoiceRecord.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class Clock;
class DatabaseConnection;
class DatabaseCursor;

// Invoices, the history frames and lines they bill, and each project's default rates, in the tables
// Invoices, InvoiceRanges, InvoiceItems and InvoiceRates. After every stored invoice it also keeps
// the project's template (what the next invoice is prefilled with) and default hourly rate.
//
// Adding, changing and removing an invoice runs in one savepoint together with its ranges, items,
// rates and template: a failure part-way leaves the database as it was, so a retry stores no
// duplicate. Money is stored as plain decimal text ("12.5"), never in the locale's format.
class DatabaseInvoices {
public:
    DatabaseInvoices(DatabaseConnection& userDatabase, const Clock& clock);

    // Stores an issued invoice with its ranges and items, sets the project's default rate to the
    // rate most items use and refreshes the project's template; a template is stored as it is. An
    // issued invoice without a project is not stored: only the template without project follows it.
    bool addNewInvoice(const InvoiceRecord& record);
    // Rewrites the header of a stored invoice (ranges and items stay as they were added) and, for
    // an issued invoice, refreshes the template. False without a log line when the two records
    // differ in id or project.
    bool modifyInvoice(const InvoiceRecord& oldRecord, const InvoiceRecord& newRecord);
    bool setInvoiceWithId(qint32 invoiceId, bool paidState);
    // Removes the invoice with its ranges and items; the project's template and rates stay.
    bool removeInvoice(const InvoiceRecord& record);
    // Removes every invoice of the project, its template and its rates.
    bool removeInvoicesForProject(qint32 projectId);

    // Every invoice, templates included; issued invoices come with their ranges and items.
    QList<InvoiceRecord> findAllInvoices();
    // The project's issued invoices with their ranges and items; empty for no project (-1).
    QList<InvoiceRecord> invoicesForProject(qint32 projectId);
    std::optional<InvoiceRecord> templateForProject(qint32 projectId);
    // The template changed last, of any project.
    std::optional<InvoiceRecord> lastTemplate();
    // Makes the template of the record's project follow the record (created when there is none).
    void updateTemplate(const InvoiceRecord& record);

    QList<InvoiceRange> rangesForInvoice(qint32 invoiceId);
    bool setRanges(const QList<InvoiceRange>& ranges, qint32 invoiceId);
    bool removeRangesForInvoice(qint32 invoiceId);
    QList<InvoiceItem> itemsForInvoice(qint32 invoiceId);
    bool setItems(const QList<InvoiceItem>& items, qint32 invoiceId);
    bool removeItemsForInvoice(qint32 invoiceId);
    // Key -> rate; the key "" holds the project's default rate.
    QHash<QString, Decimal> ratesForProject(qint32 projectId);
    // Replaces every rate of the project.
    bool setRates(const QHash<QString, Decimal>& rates, qint32 projectId);
    bool removeRatesForProject(qint32 projectId);

    // A sealed record from the current row of a query over Invoices.
    InvoiceRecord invoiceRecordFromResult(const DatabaseCursor& row);
    // The SQL value of a project id: NULL for no project (-1).
    static QVariant numberFromProjectId(qint32 projectId);

private:
    // Runs the statement; a failure logs "<failure>: <database error>".
    bool executeOrLog(const QString& sql, const QVariantList& values, const QString& failure);
    bool insertInvoiceWithParts(const InvoiceRecord& record);
    QVariantList headerValues(const InvoiceRecord& record) const;
    QList<InvoiceRecord> invoicesFromQuery(const QString& sql, const QVariantList& values = {});

    DatabaseConnection& m_database;
    const Clock& m_clock;
};
