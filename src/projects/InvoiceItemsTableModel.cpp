#include "projects/InvoiceItemsTableModel.h"

#include "core/TimeTools.h"
#include "projects/InvoiceWindowViewModel.h"
#include "shell/kit/OnlyDigitsFormatter.h"
#include "shell/kit/ThemeManager.h"

#include <QColor>
#include <QHash>

#include <algorithm>

InvoiceItemsTableModel::InvoiceItemsTableModel(const OnlyDigitsFormatter& rateFormatter, QObject* parent)
    : QAbstractTableModel(parent), m_rateFormatter(rateFormatter)
{
}

QStringList InvoiceItemsTableModel::columnIdentifiers()
{
    return {QStringLiteral("description"), QStringLiteral("duration"), QStringLiteral("rate"), QStringLiteral("amount"),
            QStringLiteral("delete")};
}

qint64 InvoiceItemsTableModel::durationFromText(const QString& text)
{
    const QStringList parts = text.split(u':');
    if (parts.size() != 2)
        return 0;
    return parts[0].trimmed().toLongLong() * 3600 + parts[1].trimmed().toLongLong() * 60;
}

void InvoiceItemsTableModel::reload(const InvoiceWindowViewModel& viewModel, bool canEditItems, bool isFinalized)
{
    QList<Row> rows;
    const std::optional<DecimalRounding> rounding = viewModel.decimalHandler();
    const QList<InvoiceItem> items = viewModel.invoiceItems().value_or(QList<InvoiceItem>());
    const QList<quint64> keys = viewModel.invoiceItemKeys();
    for (qsizetype at = 0; at < items.size(); ++at) {
        const InvoiceItem& item = items[at];
        rows.append(Row{item.name().value_or(QString()), TimeTools::durationClockStringHM(item.duration()),
                        m_rateFormatter.stringForDecimal(item.rate()),
                        viewModel.displayStringFromDecimal(item.calcAmount(rounding), viewModel.useCurrencySpace()),
                        item.rate(), at < keys.size() ? keys[at] : 0});
    }
    keepUnusableRates(rows);
    // The same rows are updated cell by cell, and only where a text changed: an editor the user has
    // just opened in another cell keeps what is being typed while the amounts follow an edit.
    if (rows.size() == m_rows.size() && canEditItems == m_canEditItems && isFinalized == m_isFinalized) {
        for (int row = 0; row < int(rows.size()); ++row) {
            const Row& was = m_rows[row];
            const Row& now = rows[row];
            const QList<std::pair<int, bool>> changes{{descriptionColumn, was.name != now.name},
                                                      {durationColumn, was.duration != now.duration},
                                                      {rateColumn, was.rate != now.rate},
                                                      {amountColumn, was.amount != now.amount}};
            m_rows[row] = now;
            for (const auto& [column, changed] : changes) {
                if (changed)
                    emit dataChanged(index(row, column), index(row, column),
                                     {Qt::DisplayRole, Qt::EditRole, Qt::ForegroundRole, Qt::ToolTipRole});
            }
        }
        return;
    }
    beginResetModel();
    m_canEditItems = canEditItems;
    m_isFinalized = isFinalized;
    m_rows = rows;
    endResetModel();
}

QList<InvoiceItem> InvoiceItemsTableModel::manualItems() const
{
    QList<InvoiceItem> items;
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        const Row& texts = m_rows[row];
        const Decimal rate =
            rateIsUnusable(texts) ? texts.rateValue : m_rateFormatter.decimalForString(texts.rate).value_or(Decimal());
        InvoiceItem item(texts.name, durationFromText(texts.duration), rate, true);
        item.setPosition(qint32(row));
        items.append(item);
    }
    return items;
}

bool InvoiceItemsTableModel::rateIsUnusable(const Row& row) const
{
    return !m_rateFormatter.isUsable(row.rate);
}

std::optional<int> InvoiceItemsTableModel::firstUnusableRateRow() const
{
    const auto found =
        std::find_if(m_rows.cbegin(), m_rows.cend(), [this](const Row& row) { return rateIsUnusable(row); });
    return found == m_rows.cend() ? std::nullopt : std::optional<int>(int(found - m_rows.cbegin()));
}

void InvoiceItemsTableModel::keepUnusableRates(QList<Row>& rows) const
{
    QHash<quint64, QString> unusable;
    for (const Row& row : m_rows) {
        if (rateIsUnusable(row))
            unusable.insert(row.key, row.rate);
    }
    for (Row& row : rows) {
        const auto typed = unusable.constFind(row.key);
        if (typed != unusable.cend())
            row.rate = *typed;
    }
}

bool InvoiceItemsTableModel::hasRow(const QModelIndex& index) const
{
    return index.isValid() && index.model() == this && !index.parent().isValid() && index.row() < m_rows.size() &&
           index.column() < columns;
}

int InvoiceItemsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int InvoiceItemsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns;
}

QVariant InvoiceItemsTableModel::data(const QModelIndex& index, int role) const
{
    if (!hasRow(index))
        return {};
    const Row& row = m_rows[index.row()];
    if (index.column() == rateColumn && rateIsUnusable(row)) {
        if (role == Qt::ForegroundRole)
            return ThemeManager::sharedInstance().warningText();
        if (role == Qt::ToolTipRole)
            return m_rateFormatter.refusal(row.rate);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case descriptionColumn:
        return row.name;
    case durationColumn:
        return role == Qt::ToolTipRole ? QVariant() : row.duration;
    case rateColumn:
        return role == Qt::ToolTipRole ? QVariant() : row.rate;
    case amountColumn:
        return role == Qt::ToolTipRole ? QVariant() : row.amount;
    default:
        return {};
    }
}

bool InvoiceItemsTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        !(flags(index) & Qt::ItemIsEditable))
        return false;
    Row& row = m_rows[index.row()];
    const QString text = value.toString();
    QString* target = nullptr;
    switch (index.column()) {
    case descriptionColumn:
        target = &row.name;
        break;
    case durationColumn:
        target = &row.duration;
        break;
    case rateColumn:
        target = &row.rate;
        break;
    default:
        return false;
    }
    if (*target == text)
        return true;
    *target = text;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole, Qt::ForegroundRole, Qt::ToolTipRole});
    // Nothing is read from a rate that is not usable: the items stay as they are.
    if (index.column() == durationColumn || (index.column() == rateColumn && !rateIsUnusable(row)))
        emit valueEdited();
    return true;
}

Qt::ItemFlags InvoiceItemsTableModel::flags(const QModelIndex& index) const
{
    if (!hasRow(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    switch (index.column()) {
    case descriptionColumn:
    case durationColumn:
        if (m_canEditItems)
            flags |= Qt::ItemIsEditable;
        break;
    case rateColumn:
        if (!m_isFinalized)
            flags |= Qt::ItemIsEditable;
        break;
    default:
        break;
    }
    return flags;
}
