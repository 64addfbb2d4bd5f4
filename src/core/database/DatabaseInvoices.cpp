#include "core/database/DatabaseInvoices.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseCursor.h"
#include "core/database/DatabaseTransaction.h"

namespace {

constexpr qint32 noProject = -1;
const QString defaultRateKey = QStringLiteral("");

const QString insertInvoiceSql = QStringLiteral(
    "INSERT INTO Invoices(is_template, project_id, is_paid, number, issue_day, pay_due_day, from_info, to_info, "
    "notes, logo_name, discount_type, discount, tax_type, tax, items_mode,currency_code, use_currency_space, "
    "use_currency_code, language_code, style, last_update, tax_name, second_tax_type, second_tax, second_tax_name) "
    "VALUES(:is_template, :project_id, :is_paid, :number, :issue_day, :pay_due_day, :from_info, :to_info, :notes, "
    ":logo_name, :discount_type, :discount, :tax_type, :tax, :items_mode,:currency_code, :use_currency_space, "
    ":use_currency_code, :language_code, :style, :last_update, :tax_name, :second_tax_type, :second_tax, "
    ":second_tax_name);");

const QString updateInvoiceSql = QStringLiteral(
    "UPDATE Invoices SET is_template=:is_template, project_id=:project_id, is_paid=:is_paid, number=:number, "
    "issue_day=:issue_day, pay_due_day=:pay_due_day, from_info=:from_info, to_info=:to_info, notes=:notes, "
    "logo_name=:logo_name, discount_type=:discount_type, discount=:discount, tax_type=:tax_type, tax=:tax, "
    "items_mode=:items_mode,currency_code=:currency_code, use_currency_space=:use_currency_space, "
    "use_currency_code=:use_currency_code, language_code=:language_code, style=:style, last_update=:last_update, "
    "tax_name=:tax_name, second_tax_type=:second_tax_type, second_tax=:second_tax, second_tax_name=:second_tax_name "
    "WHERE _id=:id");

QString text(const DatabaseCursor& row, const QString& column)
{
    return row.textValue(column).value_or(QStringLiteral(""));
}

quint64 code(const DatabaseCursor& row, const QString& column)
{
    return static_cast<quint64>(row.intValue(column));
}

// Money columns hold plain decimal text; anything else is reported and read as 0.
std::optional<Decimal> decimalFromColumn(const DatabaseCursor& row, const QString& column, const QString& owner)
{
    const QString value = text(row, column);
    std::optional<Decimal> decimal = Decimal::fromString(value);
    if (!decimal)
        Log::error(QStringLiteral("Can't read the amount \"%1\" in %2 of %3").arg(value, column, owner));
    return decimal;
}

} // namespace

DatabaseInvoices::DatabaseInvoices(DatabaseConnection& userDatabase, const Clock& clock)
    : m_database(userDatabase), m_clock(clock)
{
}

bool DatabaseInvoices::executeOrLog(const QString& sql, const QVariantList& values, const QString& failure)
{
    if (m_database.execute(sql, values))
        return true;
    Log::error(QStringLiteral("%1: %2").arg(failure, m_database.lastErrorMessage()));
    return false;
}

QVariant DatabaseInvoices::numberFromProjectId(qint32 projectId)
{
    return projectId == noProject ? QVariant() : QVariant(static_cast<qint64>(projectId));
}

QVariantList DatabaseInvoices::headerValues(const InvoiceRecord& record) const
{
    return {record.isTemplate(),
            numberFromProjectId(record.projectDatabaseId()),
            record.isPaid(),
            record.number(),
            record.issueDay(),
            record.payDueDay(),
            record.fromInfo(),
            record.toInfo(),
            record.notes(),
            DatabaseConnection::nullable(record.logoName()),
            static_cast<qint64>(record.discountType()),
            record.discount().toString(),
            static_cast<qint64>(record.firstTaxType()),
            record.firstTax().toString(),
            static_cast<qint64>(record.itemsMode()),
            record.currencyCode(),
            record.useCurrencySpace(),
            record.useCurrencyCode(),
            record.languageCode(),
            static_cast<qint64>(record.style()),
            m_clock.now(),
            record.firstTaxName(),
            static_cast<qint64>(record.secondTaxType()),
            record.secondTax().toString(),
            record.secondTaxName()};
}

bool DatabaseInvoices::addNewInvoice(const InvoiceRecord& record)
{
    if (!record.isTemplate() && record.projectDatabaseId() == noProject) {
        // An invoice without a project is not kept; it only carries its settings to the next one.
        updateTemplate(record);
        return true;
    }
    Savepoint savepoint(m_database);
    if (!savepoint.isActive() || !insertInvoiceWithParts(record))
        return false;
    return savepoint.release();
}

bool DatabaseInvoices::insertInvoiceWithParts(const InvoiceRecord& record)
{
    const std::optional<qint64> invoiceId = m_database.insert(insertInvoiceSql, headerValues(record));
    if (!invoiceId) {
        Log::error(QStringLiteral("Can't add new invoice: %1").arg(m_database.lastErrorMessage()));
        return false;
    }
    if (record.isTemplate())
        return true;

    const auto id = static_cast<qint32>(*invoiceId);
    if (!setRanges(record.ranges(), id) || !setItems(record.items(), id))
        return false;
    const std::optional<Decimal> defaultRate = InvoiceItem::mostUsedRateAmongItems(record.items());
    if (defaultRate && defaultRate->integerPart() > Decimal(0) &&
        !setRates({{defaultRateKey, *defaultRate}}, record.projectDatabaseId()))
        return false;
    updateTemplate(record);
    return true;
}

bool DatabaseInvoices::modifyInvoice(const InvoiceRecord& oldRecord, const InvoiceRecord& newRecord)
{
    if (oldRecord.databaseId() != newRecord.databaseId() ||
        oldRecord.projectDatabaseId() != newRecord.projectDatabaseId())
        return false;
    if (!newRecord.isTemplate() && newRecord.projectDatabaseId() == noProject) {
        updateTemplate(newRecord);
        return true;
    }
    Savepoint savepoint(m_database);
    if (!savepoint.isActive())
        return false;
    QVariantList values = headerValues(newRecord);
    values.append(newRecord.databaseId());
    if (!executeOrLog(updateInvoiceSql, values, QStringLiteral("Can't modify invoice")))
        return false;
    if (!newRecord.isTemplate())
        updateTemplate(newRecord);
    return savepoint.release();
}

bool DatabaseInvoices::setInvoiceWithId(qint32 invoiceId, bool paidState)
{
    return executeOrLog(QStringLiteral("UPDATE Invoices SET is_paid=:is_paid WHERE _id=:id;"), {paidState, invoiceId},
                        QStringLiteral("Can't set invoice to paid state"));
}

bool DatabaseInvoices::removeInvoice(const InvoiceRecord& record)
{
    Savepoint savepoint(m_database);
    if (!savepoint.isActive() || !removeRangesForInvoice(record.databaseId()) ||
        !removeItemsForInvoice(record.databaseId()))
        return false;
    if (!executeOrLog(QStringLiteral("DELETE FROM Invoices WHERE _id=:invoice_id;"), {record.databaseId()},
                      QStringLiteral("Can't remove invoice")))
        return false;
    return savepoint.release();
}

bool DatabaseInvoices::removeInvoicesForProject(qint32 projectId)
{
    Savepoint savepoint(m_database);
    if (!savepoint.isActive())
        return false;
    for (const InvoiceRecord& invoice : invoicesForProject(projectId)) {
        if (!removeRangesForInvoice(invoice.databaseId()) || !removeItemsForInvoice(invoice.databaseId()))
            return false;
    }
    if (!removeRatesForProject(projectId))
        return false;
    if (!executeOrLog(QStringLiteral("DELETE FROM Invoices WHERE project_id=:project_id;"),
                      {numberFromProjectId(projectId)},
                      QStringLiteral("Can't remove invoices for project %1").arg(projectId)))
        return false;
    return savepoint.release();
}

QList<InvoiceRecord> DatabaseInvoices::invoicesFromQuery(const QString& sql, const QVariantList& values)
{
    QList<InvoiceRecord> invoices;
    DatabaseCursor row = m_database.query(sql, values);
    while (row.next())
        invoices.append(invoiceRecordFromResult(row));
    if (row.failed())
        Log::error(QStringLiteral("Can't read invoices: %1").arg(m_database.lastErrorMessage()));
    return invoices;
}

QList<InvoiceRecord> DatabaseInvoices::findAllInvoices()
{
    return invoicesFromQuery(QStringLiteral("SELECT * FROM Invoices;"));
}

QList<InvoiceRecord> DatabaseInvoices::invoicesForProject(qint32 projectId)
{
    return invoicesFromQuery(QStringLiteral("SELECT * FROM Invoices WHERE project_id=:project_id AND is_template=0;"),
                             {numberFromProjectId(projectId)});
}

std::optional<InvoiceRecord> DatabaseInvoices::templateForProject(qint32 projectId)
{
    const QList<InvoiceRecord> templates =
        projectId == noProject
            ? invoicesFromQuery(
                  QStringLiteral("SELECT * FROM Invoices WHERE is_template=1 AND project_id IS NULL LIMIT 1;"))
            : invoicesFromQuery(
                  QStringLiteral("SELECT * FROM Invoices WHERE is_template=1 AND project_id=:project_id LIMIT 1;"),
                  {numberFromProjectId(projectId)});
    return templates.isEmpty() ? std::nullopt : std::optional<InvoiceRecord>(templates.first());
}

std::optional<InvoiceRecord> DatabaseInvoices::lastTemplate()
{
    const QList<InvoiceRecord> templates = invoicesFromQuery(
        QStringLiteral("SELECT * FROM Invoices WHERE is_template=1 ORDER BY last_update DESC LIMIT 1;"));
    return templates.isEmpty() ? std::nullopt : std::optional<InvoiceRecord>(templates.first());
}

void DatabaseInvoices::updateTemplate(const InvoiceRecord& record)
{
    const qint32 projectId = record.projectDatabaseId();
    if (const std::optional<InvoiceRecord> current = templateForProject(projectId)) {
        modifyInvoice(*current, InvoiceRecord::createTemplateForProjectId(projectId, record, current->databaseId(),
                                                                          true, m_clock));
    } else {
        addNewInvoice(InvoiceRecord::createTemplateForProjectId(projectId, record, -1, true, m_clock));
    }
}

QList<InvoiceRange> DatabaseInvoices::rangesForInvoice(qint32 invoiceId)
{
    QList<InvoiceRange> ranges;
    DatabaseCursor row = m_database.query(
        QStringLiteral("SELECT * FROM InvoiceRanges WHERE invoice_id=:invoice_id ORDER BY start_time ASC;"),
        {invoiceId});
    while (row.next()) {
        ranges.append(InvoiceRange(row.int64Value(QStringLiteral("start_time")),
                                   row.int64Value(QStringLiteral("frame_length")),
                                   row.int64Value(QStringLiteral("duration"))));
    }
    return ranges;
}

bool DatabaseInvoices::setRanges(const QList<InvoiceRange>& ranges, qint32 invoiceId)
{
    if (ranges.isEmpty())
        return true;
    if (invoiceId < 1)
        return false;
    Savepoint savepoint(m_database);
    if (!savepoint.isActive() || !removeRangesForInvoice(invoiceId))
        return false;
    for (const InvoiceRange& range : ranges) {
        if (!executeOrLog(QStringLiteral("INSERT INTO InvoiceRanges(invoice_id, start_time, frame_length, "
                                         "duration) VALUES(:invoice_id, :start_time, :frame_length, :duration);"),
                          {invoiceId, range.startTime(), range.frameLength(), range.duration()},
                          QStringLiteral("Can't insert new invoice range %1").arg(range.startTime())))
            return false;
    }
    return savepoint.release();
}

bool DatabaseInvoices::removeRangesForInvoice(qint32 invoiceId)
{
    return executeOrLog(QStringLiteral("DELETE FROM InvoiceRanges WHERE invoice_id=:invoice_id;"), {invoiceId},
                        QStringLiteral("Can't remove ranges for invoice %1").arg(invoiceId));
}

QList<InvoiceItem> DatabaseInvoices::itemsForInvoice(qint32 invoiceId)
{
    QList<InvoiceItem> items;
    DatabaseCursor row = m_database.query(
        QStringLiteral("SELECT * FROM InvoiceItems WHERE invoice_id=:invoice_id ORDER BY position ASC;"), {invoiceId});
    const QString owner = QStringLiteral("invoice %1").arg(invoiceId);
    while (row.next()) {
        InvoiceItem item(text(row, QStringLiteral("name")), row.int64Value(QStringLiteral("duration")),
                         decimalFromColumn(row, QStringLiteral("rate"), owner),
                         row.boolValue(QStringLiteral("is_manual")));
        item.setPosition(row.intValue(QStringLiteral("position")));
        items.append(item);
    }
    return items;
}

bool DatabaseInvoices::setItems(const QList<InvoiceItem>& items, qint32 invoiceId)
{
    if (items.isEmpty())
        return true;
    if (invoiceId < 1)
        return false;
    Savepoint savepoint(m_database);
    if (!savepoint.isActive() || !removeItemsForInvoice(invoiceId))
        return false;
    for (const InvoiceItem& item : items) {
        // A line without a description is kept with an empty one rather than failing the invoice.
        const QString name = item.name().value_or(QStringLiteral(""));
        const QString rate = item.rate().toString();
        if (!executeOrLog(QStringLiteral("INSERT INTO InvoiceItems(invoice_id, name, duration, rate, position, "
                                         "is_manual) VALUES(:invoice_id, :name, :duration, :rate, :position, "
                                         ":is_manual);"),
                          {invoiceId, name, item.duration(), rate, item.position(), item.isManual()},
                          QStringLiteral("Can't insert new invoice item %1 %2").arg(name, rate)))
            return false;
    }
    return savepoint.release();
}

bool DatabaseInvoices::removeItemsForInvoice(qint32 invoiceId)
{
    return executeOrLog(QStringLiteral("DELETE FROM InvoiceItems WHERE invoice_id=:invoice_id;"), {invoiceId},
                        QStringLiteral("Can't remove items for invoice %1").arg(invoiceId));
}

QHash<QString, Decimal> DatabaseInvoices::ratesForProject(qint32 projectId)
{
    DatabaseCursor row =
        projectId == noProject
            ? m_database.query(QStringLiteral("SELECT * FROM InvoiceRates WHERE project_id IS NULL;"))
            : m_database.query(QStringLiteral("SELECT * FROM InvoiceRates WHERE project_id=:project_id;"),
                               {numberFromProjectId(projectId)});
    QHash<QString, Decimal> rates;
    const QString owner = QStringLiteral("the rates of project %1").arg(projectId);
    while (row.next()) {
        if (const std::optional<Decimal> rate = decimalFromColumn(row, QStringLiteral("rate"), owner))
            rates.insert(text(row, QStringLiteral("key")), *rate);
    }
    return rates;
}

bool DatabaseInvoices::setRates(const QHash<QString, Decimal>& rates, qint32 projectId)
{
    if (rates.isEmpty())
        return true;
    if (projectId == 0)
        return false;
    Savepoint savepoint(m_database);
    if (!savepoint.isActive() || !removeRatesForProject(projectId))
        return false;
    for (auto it = rates.begin(); it != rates.end(); ++it) {
        if (!executeOrLog(
                QStringLiteral("INSERT INTO InvoiceRates(project_id, key, rate) VALUES(:project_id, :key, :rate);"),
                {numberFromProjectId(projectId), it.key(), it.value().toString()},
                QStringLiteral("Can't insert new rate %1").arg(it.key())))
            return false;
    }
    return savepoint.release();
}

bool DatabaseInvoices::removeRatesForProject(qint32 projectId)
{
    return executeOrLog(QStringLiteral("DELETE FROM InvoiceRates WHERE project_id=:project_id;"),
                        {numberFromProjectId(projectId)},
                        QStringLiteral("Can't remove rates for project %1").arg(projectId));
}

InvoiceRecord DatabaseInvoices::invoiceRecordFromResult(const DatabaseCursor& row)
{
    const qint32 invoiceId = row.intValue(QStringLiteral("_id"));
    const bool isTemplate = row.boolValue(QStringLiteral("is_template"));
    const qint32 projectId =
        row.isNull(QStringLiteral("project_id")) ? noProject : row.intValue(QStringLiteral("project_id"));
    const QString owner = QStringLiteral("invoice %1").arg(invoiceId);
    const auto amount = [&](const QString& column) {
        return decimalFromColumn(row, column, owner).value_or(Decimal());
    };

    InvoiceRecord record(invoiceId, isTemplate, projectId, row.boolValue(QStringLiteral("is_paid")));
    record.setupNumber(text(row, QStringLiteral("number")), text(row, QStringLiteral("issue_day")),
                       text(row, QStringLiteral("pay_due_day")));
    record.setupFromInfo(text(row, QStringLiteral("from_info")), text(row, QStringLiteral("to_info")),
                         text(row, QStringLiteral("notes")));
    record.setupLogoName(row.textValue(QStringLiteral("logo_name")));
    record.setupDiscountType(code(row, QStringLiteral("discount_type")), amount(QStringLiteral("discount")));
    record.setupFirstTaxType(code(row, QStringLiteral("tax_type")), amount(QStringLiteral("tax")),
                             text(row, QStringLiteral("tax_name")));
    record.setupSecondTaxType(code(row, QStringLiteral("second_tax_type")), amount(QStringLiteral("second_tax")),
                              text(row, QStringLiteral("second_tax_name")));
    record.setupInvoicedRanges(isTemplate ? QList<InvoiceRange>() : rangesForInvoice(invoiceId),
                               isTemplate ? QList<InvoiceItem>() : itemsForInvoice(invoiceId),
                               code(row, QStringLiteral("items_mode")));
    record.setupCurrencyCode(text(row, QStringLiteral("currency_code")),
                             row.boolValue(QStringLiteral("use_currency_space")),
                             row.boolValue(QStringLiteral("use_currency_code")));
    record.setupLanguageCode(text(row, QStringLiteral("language_code")), code(row, QStringLiteral("style")));
    record.seal();
    return record;
}
