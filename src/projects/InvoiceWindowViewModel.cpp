/*
 * Implements the invoice view model on top of the shared Model. setInitialInvoiceRecord must come
 * first: it takes the starting record and, through setItemsMode, empties the items made so far.
 * Items are then made in one of two ways: typed ones through add, remove and saveEditedItems, or
 * one per selected day through autofillItemsFromTotals. A finalized invoice shows the record's own
 * items instead. Every item list is kept beside a list of keys of the same length, drawn from a
 * counter that only grows. Saving, export, rates, invoice numbers and currency formatting are
 * delegated to the Model, its invoice writer and its currency manager, with fixed fallbacks when
 * those are absent.
 */
#include "projects/InvoiceWindowViewModel.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "core/money/CurrencyManager.h"
#include "projects/InvoiceLogoTools.h"
#include "projects/pdf/InvoiceResources.h"
#include "tracking/Model.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>

namespace {

// Limits of the sender, recipient and notes texts when no invoice writer is installed.
constexpr qint64 defaultMaxLines = 5;
constexpr qint64 defaultMaxNoteLines = 8;

// The whole number a text starts with, as the numbers of earlier invoices are read: "12" and
// "12b" give 12, text without leading digits gives 0.
qint64 leadingInteger(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    // One sign may come before the digits. A sign with no digits fails to parse and gives 0: "
    // -7x" gives -7, "+" gives 0, and an empty text gives 0.
    if (end < trimmed.size() && (trimmed[end] == u'-' || trimmed[end] == u'+'))
        ++end;
    while (end < trimmed.size() && trimmed[end].isDigit())
        ++end;
    bool isNumber = false;
    const qint64 value = trimmed.left(end).toLongLong(&isNumber);
    return isNumber ? value : 0;
}

// A day's item name: the weekday and the date in the language.
QString dayItemName(const ProjectTotals& day, const QString& languageCode)
{
    // The day's start is read in the system time zone, so the same day can get another name on a
    // machine in another zone.
    const QDateTime start = QDateTime::fromSecsSinceEpoch(day.startTime(), QTimeZone::systemTimeZone());
    return QLocale(languageCode).toString(start, QString::fromLatin1(InvoiceWindowViewModel::dayItemPattern));
}

qint64 durationOf(const QList<ProjectTotals>& days)
{
    // Raw day durations are summed with no rounding: days of 90 and 30 seconds give 120.
    qint64 total = 0;
    for (const ProjectTotals& day : days)
        total += day.duration();
    return total;
}

} // namespace

InvoiceWindowViewModel::InvoiceWindowViewModel(Model& model, QObject* parent) : CommonViewModel(model, parent) {}

void InvoiceWindowViewModel::setInitialInvoiceRecord(const std::optional<InvoiceRecord>& record)
{
    m_initialInvoiceRecord = record;
    m_logo = record ? loadLogo(record->logoName()) : QImage();
    m_selectedCurrencyCode = record ? record->currencyCode() : QString();
    m_selectedLanguageCode = record ? record->languageCode() : QString();
    m_useCurrencySpace = record && record->useCurrencySpace();
    m_selectedTotals.reset();
    // The record's own items get fresh keys from the counter, which is never reset, so a finalized
    // invoice's rows never share a key with rows of an invoice shown before.
    m_initialItemKeys = newItemKeys(record ? record->items().size() : 0);
    // Goes last because setItemsMode empties the created items and keys. With no record the mode
    // is 0, which is neither manual nor automatic.
    setItemsMode(record ? record->itemsMode() : 0);
}

void InvoiceWindowViewModel::setItemsMode(quint64 mode)
{
    m_itemsMode = mode;
    // Reset to none rather than to an empty list: addManualItem and removeManualItemAtRow do
    // nothing until addManualItemFromTotals or saveEditedItems has made a list.
    m_createdInvoiceItems.reset();
    m_createdItemKeys.clear();
}

void InvoiceWindowViewModel::setCreatedItems(const QList<InvoiceItem>& items, const QList<quint64>& keys)
{
    m_createdInvoiceItems = items;
    m_createdItemKeys = keys;
}

QList<quint64> InvoiceWindowViewModel::newItemKeys(qsizetype count)
{
    QList<quint64> keys;
    for (qsizetype made = 0; made < count; ++made)
        keys.append(newItemKey());
    return keys;
}

bool InvoiceWindowViewModel::isProjectInvoice() const
{
    // Only an id above 0 counts as a project. A record with id 0 or -1 is an invoice without a
    // project.
    return m_initialInvoiceRecord && m_initialInvoiceRecord->projectDatabaseId() > 0;
}

bool InvoiceWindowViewModel::isFinalized() const
{
    // A project record with no items is not finalized and is edited like a new invoice.
    return isProjectInvoice() && !m_initialInvoiceRecord->items().isEmpty();
}

std::optional<QList<InvoiceItem>> InvoiceWindowViewModel::invoiceItems() const
{
    if (isFinalized())
        return m_initialInvoiceRecord->items();
    // Stays none until items are made, so callers must tell "no list" apart from an empty one.
    return m_createdInvoiceItems;
}

QList<quint64> InvoiceWindowViewModel::invoiceItemKeys() const
{
    return isFinalized() ? m_initialItemKeys : m_createdItemKeys;
}

qsizetype InvoiceWindowViewModel::itemsCount() const
{
    const std::optional<QList<InvoiceItem>> items = invoiceItems();
    return items ? items->size() : 0;
}

std::optional<InvoiceItem> InvoiceWindowViewModel::itemForRow(qsizetype row) const
{
    const std::optional<QList<InvoiceItem>> items = invoiceItems();
    // A row out of range gives none and no log, so a table may ask for rows past the end.
    if (!items || row < 0 || row >= items->size())
        return std::nullopt;
    return items->at(row);
}

qint64 InvoiceWindowViewModel::itemsDuration() const
{
    qint64 total = 0;
    for (const InvoiceItem& item : invoiceItems().value_or(QList<InvoiceItem>()))
        total += item.duration();
    return total;
}

bool InvoiceWindowViewModel::inManualMode(const char* operation) const
{
    if (m_itemsMode == InvoiceRecord::itemsModeManual)
        return true;
    Log::error(QStringLiteral("Wrong invoice items mode for %1!").arg(QLatin1String(operation)));
    return false;
}

void InvoiceWindowViewModel::addManualItem()
{
    // Both the wrong mode and a list not yet made end here without change.
    if (!inManualMode("adding manual item") || !m_createdInvoiceItems)
        return;
    // The first item gets the project's rate. Later ones get the rate most items already carry:
    // with rates 40, 40 and 60, the new item gets 40.
    const std::optional<Decimal> rate = m_createdInvoiceItems->isEmpty()
                                            ? findDefaultRate()
                                            : InvoiceItem::mostUsedRateAmongItems(*m_createdInvoiceItems);
    // A new typed row has no name, zero duration and the manual flag set. It is placed after the
    // last row: with 3 items its position is 3.
    InvoiceItem item(QString(), 0, rate, true);
    item.setPosition(qint32(m_createdInvoiceItems->size()));
    m_createdInvoiceItems->append(item);
    m_createdItemKeys.append(newItemKey());
}

void InvoiceWindowViewModel::addManualItemFromTotals(const QList<ProjectTotals>& days)
{
    if (!inManualMode("adding manual item from totals"))
        return;
    // Replaces all created items with one item for the summed time, so earlier items and their
    // keys are dropped.
    setCreatedItems({InvoiceItem(QString::fromLatin1(hoursWorkedItemName), durationOf(days), findDefaultRate(), true)},
                    {newItemKey()});
}

void InvoiceWindowViewModel::removeManualItemAtRow(qsizetype row)
{
    if (!inManualMode("removing manual item") || !m_createdInvoiceItems)
        return;
    if (row < 0 || row >= m_createdInvoiceItems->size()) {
        Log::error(QStringLiteral("No invoice item at row %1 to remove").arg(row));
        return;
    }
    m_createdInvoiceItems->removeAt(row);
    // The key goes at the same row so items and keys stay parallel.
    m_createdItemKeys.removeAt(row);
}

void InvoiceWindowViewModel::saveEditedItems(const QList<InvoiceItem>& items)
{
    const std::optional<Decimal> mostUsed = InvoiceItem::mostUsedRateAmongItems(items);
    // Example: rates 0, 50 and 50 give a most-used rate of 50, so the 0 item gets 50. A most-used
    // rate of 0.5 has integer part 0, so no item is filled.
    const bool fillEmptyRates = mostUsed && mostUsed->integerPart() > Decimal(0);
    QList<InvoiceItem> saved;
    for (const InvoiceItem& item : items) {
        const bool rateGiven = item.rate().integerPart() != Decimal(0);
        InvoiceItem kept = fillEmptyRates && !rateGiven
                               ? InvoiceItem(item.name(), item.storedDuration(), mostUsed, item.isManual())
                               : item;
        // The table's order is the printed order.
        kept.setPosition(qint32(saved.size()));
        saved.append(kept);
    }
    // The table shows the items it was given, row for row.
    setCreatedItems(saved, saved.size() == m_createdItemKeys.size() ? m_createdItemKeys : newItemKeys(saved.size()));
}

void InvoiceWindowViewModel::autofillItemsFromTotals(const std::optional<QList<ProjectTotals>>& days)
{
    // Previous items and keys are copied before the reset. The reset comes first so that each
    // early return below leaves no created items.
    const QList<InvoiceItem> previousItems = m_createdInvoiceItems.value_or(QList<InvoiceItem>());
    const QList<quint64> previousKeys = m_createdItemKeys;
    m_createdInvoiceItems.reset();
    m_createdItemKeys.clear();
    if (isFinalized()) {
        Log::error(QStringLiteral("Can't autofill finalized invoice!"));
        return;
    }
    if (!isProjectInvoice()) {
        Log::error(QStringLiteral("Can't autofill non-project invoice!"));
        return;
    }
    // The days are stored before the empty check, so renameDayItems can use them even when no item
    // is made.
    m_selectedTotals = days;
    if (!days || days->isEmpty())
        return;

    QHash<QString, Decimal> ratesByName;
    QHash<QString, quint64> keysByName;
    // Names map to the rate and key of the last item that carries them, since insert replaces an
    // earlier entry of the same name.
    for (qsizetype at = 0; at < previousItems.size(); ++at) {
        const QString name = previousItems[at].name().value_or(QString());
        ratesByName.insert(name, previousItems[at].rate());
        if (at < previousKeys.size())
            keysByName.insert(name, previousKeys[at]);
    }
    const std::optional<Decimal> mostUsedBefore = InvoiceItem::mostUsedRateAmongItems(previousItems);
    const std::optional<Decimal> defaultRate = findDefaultRate();

    // A wrong mode still leaves the days stored and the items emptied.
    if (m_itemsMode != InvoiceRecord::itemsModeAutomatic) {
        Log::error(QStringLiteral("Wrong invoice items mode for autofill!"));
        return;
    }
    QList<InvoiceItem> items;
    QList<quint64> keys;
    for (const ProjectTotals& day : *days) {
        const QString name = dayItemName(day, m_selectedLanguageCode);
        const auto named = ratesByName.constFind(name);
        // A day whose name an earlier item had keeps that item's rate. Otherwise it takes the
        // most-used earlier rate, else the project's rate.
        const std::optional<Decimal> rate = named != ratesByName.cend() ? std::optional<Decimal>(*named)
                                            : mostUsedBefore            ? mostUsedBefore
                                                                        : defaultRate;
        InvoiceItem item(name, day.duration(), rate, false);
        item.setPosition(qint32(items.size()));
        items.append(item);
        // A day still selected is the same item again (its key taken once, should a name repeat).
        keys.append(keysByName.contains(name) ? keysByName.take(name) : newItemKey());
    }
    setCreatedItems(items, keys);
}

void InvoiceWindowViewModel::setSelectedLanguageCode(const QString& code)
{
    // The same code again changes nothing and emits no signal.
    if (code == m_selectedLanguageCode)
        return;
    const QString before = m_selectedLanguageCode;
    m_selectedLanguageCode = code;
    // The previous language is needed to work out the names the day items carry now.
    if (renameDayItems(before))
        emit invoiceItemsRenamed();
}

bool InvoiceWindowViewModel::renameDayItems(const QString& languageBefore)
{
    // Only day items carry a language: typed items keep what the user wrote.
    if (!isAutofilling() || isFinalized() || !m_createdInvoiceItems || !m_selectedTotals)
        return false;
    QHash<QString, QString> newNames;
    for (const ProjectTotals& day : *m_selectedTotals)
        newNames.insert(dayItemName(day, languageBefore), dayItemName(day, m_selectedLanguageCode));
    bool renamed = false;
    for (InvoiceItem& item : *m_createdInvoiceItems) {
        const auto found = newNames.constFind(item.name().value_or(QString()));
        // Typed items, and items whose name is the same in both languages, have no new name and
        // are skipped.
        if (found == newNames.cend() || *found == item.name())
            continue;
        // The item is rebuilt with the same duration, rate and manual flag. Its row is unchanged,
        // so its key in the parallel list still fits.
        InvoiceItem named(*found, item.storedDuration(), item.rate(), item.isManual());
        named.setPosition(item.position());
        item = named;
        renamed = true;
    }
    return renamed;
}

std::optional<Decimal> InvoiceWindowViewModel::findDefaultRate()
{
    if (!m_initialInvoiceRecord)
        return std::nullopt;
    // The entry stored under an empty name is the one taken as the project's rate.
    const QHash<QString, Decimal> rates = model().ratesForProject(m_initialInvoiceRecord->projectDatabaseId());
    const auto projectRate = rates.constFind(QString());
    return projectRate == rates.cend() ? std::nullopt : std::optional<Decimal>(*projectRate);
}

QString InvoiceWindowViewModel::generatedNumber()
{
    if (!m_initialInvoiceRecord)
        return {};
    if (m_initialInvoiceRecord->isTemplate())
        return numberForTemplateInvoice(*m_initialInvoiceRecord);
    return m_initialInvoiceRecord->number();
}

QString InvoiceWindowViewModel::numberForTemplateInvoice(const InvoiceRecord& record)
{
    const QString base = record.number();
    qint64 highest = 0;
    // Example with base "INV": "INV-3" gives 3 and "INV-12b" gives 12, so the result is "INV-13".
    // "A-INV-2" has three parts and is ignored. With no match the result is "INV-1".
    for (const InvoiceRecord& invoice : model().findAllInvoices()) {
        if (!invoice.number().contains(base))
            continue;
        const QStringList parts = invoice.number().split(u'-');
        if (parts.size() == 2)
            highest = std::max(highest, leadingInteger(parts.at(1)));
    }
    return QStringLiteral("%1-%2").arg(base).arg(highest + 1);
}

QString InvoiceWindowViewModel::windowName()
{
    const QString format = Localizer::text(isFinalized() ? QStringLiteral("invoice.window.title.view")
                                                         : QStringLiteral("invoice.window.title.create"));
    // Only -1 is treated as no project here.
    const qint32 projectId = m_initialInvoiceRecord ? m_initialInvoiceRecord->projectDatabaseId() : -1;
    if (projectId == -1)
        return format.arg(Localizer::text(QStringLiteral("invoice.window.title.no-project")));
    // An archived project's invoices are still shown under the project's own name.
    for (const bool active : {true, false}) {
        for (const ProjectRecord& project : model().findActiveProjects(active)) {
            if (project.databaseId() == projectId)
                return format.arg(project.title());
        }
    }
    // A project in neither list gives an empty title, with an error logged.
    Log::error(QStringLiteral("No project %1 for the invoice window's title").arg(projectId));
    return format.arg(QString());
}

bool InvoiceWindowViewModel::overwriteCurrentInvoiceRecordWith(InvoiceRecord record, const QImage& logo)
{
    if (record.sealed())
        Log::error(QStringLiteral("The invoice to save is sealed already - its logo cannot be set"));
    // The starting logo's name is kept unless the picture changed, in which case the new picture
    // is stored and its name is used.
    std::optional<QString> logoName = m_initialInvoiceRecord ? m_initialInvoiceRecord->logoName() : std::nullopt;
    if (logoWasChanged(logo))
        logoName = saveLogo(logo);
    record.setupLogoName(logoName);
    // Sealing comes after the logo name is set, since a sealed record cannot take one.
    record.seal();
    return model().overwriteInvoiceRecord(m_initialInvoiceRecord, record);
}

bool InvoiceWindowViewModel::exportInvoice(const InvoiceRecord& record, const QImage& logo, const QString& path)
{
    InvoiceEngine* generator = model().invoiceGenerator();
    // Without an invoice writer nothing is written and false is returned.
    if (!generator) {
        Log::error(QStringLiteral("No invoice writer - can't export %1").arg(path));
        return false;
    }
    return generator->exportInvoice(record, logo, path);
}

QImage InvoiceWindowViewModel::loadLogo(const std::optional<QString>& name)
{
    return name && !name->isEmpty() ? InvoiceLogoTools::loadLogo(*name) : QImage();
}

std::optional<QString> InvoiceWindowViewModel::saveLogo(const QImage& image) const
{
    return InvoiceLogoTools::saveLogo(image, clock());
}

bool InvoiceWindowViewModel::logoWasChanged(const QImage& image) const
{
    // Two missing pictures are equal. One missing differs. Otherwise the pixels are compared.
    if (image.isNull() || m_logo.isNull())
        return image.isNull() != m_logo.isNull();
    return image != m_logo;
}

QString InvoiceWindowViewModel::taxNameForLanguageCode(const QString& languageCode)
{
    return InvoiceResources::taxNameForLanguageCode(languageCode);
}

QString InvoiceWindowViewModel::displayStringFromDecimal(const Decimal& amount, bool useSpace) const
{
    const CurrencyManager* currencies = model().currencyManager();
    // Without a currency manager the plain amount is shown, and the currency code and spacing are
    // ignored.
    return currencies ? currencies->displayStringFromDecimal(amount, m_selectedCurrencyCode, useSpace)
                      : amount.toString();
}

qint64 InvoiceWindowViewModel::maxLines() const
{
    const InvoiceEngine* generator = model().invoiceGenerator();
    return generator ? generator->maxLines() : defaultMaxLines;
}

qint64 InvoiceWindowViewModel::maxNoteLines() const
{
    const InvoiceEngine* generator = model().invoiceGenerator();
    return generator ? generator->maxNoteLines() : defaultMaxNoteLines;
}

QStringList InvoiceWindowViewModel::currencyCodes() const
{
    const CurrencyManager* currencies = model().currencyManager();
    return currencies ? currencies->sortedCurrencyCodes() : QStringList();
}

int InvoiceWindowViewModel::currencyFractionDigits() const
{
    const CurrencyManager* currencies = model().currencyManager();
    // Without a currency manager 2 fraction digits are assumed.
    return currencies ? currencies->currencyFractionDigits(m_selectedCurrencyCode) : 2;
}

std::optional<DecimalRounding> InvoiceWindowViewModel::decimalHandler() const
{
    CurrencyManager* currencies = model().currencyManager();
    return currencies ? currencies->decimalHandlerForCurrency(m_selectedCurrencyCode) : std::nullopt;
}
