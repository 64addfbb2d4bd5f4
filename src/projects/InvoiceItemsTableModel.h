#pragma once

#include "core/money/Decimal.h"
#include "core/money/InvoiceItem.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <optional>

class InvoiceWindowViewModel;
class OnlyDigitsFormatter;

// The invoice items as the time tab's table shows and edits them. Every row keeps its texts here,
// whether or not the row is on screen, so an edit made to a row that later scrolls out of view is
// still read back. Rows cannot be selected; the delete column has no text.
class InvoiceItemsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { descriptionColumn, durationColumn, rateColumn, amountColumn, deleteColumn, columns };

    explicit InvoiceItemsTableModel(const OnlyDigitsFormatter& rateFormatter, QObject* parent = nullptr);

    static QStringList columnIdentifiers();
    // Seconds of an "hours:minutes" text; a text without exactly one colon counts as 0.
    static qint64 durationFromText(const QString& text);

    // Takes the view model's items again: durations as hours:minutes, rates through the rate
    // formatter, amounts as the invoice's money text. A rate typed that is no number (or one outside
    // the formatter's range) stays with the item it was typed into, wherever that item now is,
    // shown in the warning colour with a tool tip that says why; it goes when the item goes.
    void reload(const InvoiceWindowViewModel& viewModel, bool canEditItems, bool isFinalized);
    // Every row as a manual item: its description, its duration, its rate read exactly (an empty
    // rate is zero; a rate typed that is no number leaves the rate the row had), its place as
    // position.
    QList<InvoiceItem> manualItems() const;
    // The first row whose rate text is not used; none when every rate is.
    std::optional<int> firstUnusableRateRow() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // A duration or rate cell took a new text: the items are read back and shown again.
    void valueEdited();

private:
    struct Row {
        QString name;
        QString duration;
        QString rate;
        QString amount;
        Decimal rateValue; // the item's rate when the row was made
        quint64 key;       // the item's key in the view model
    };

    bool hasRow(const QModelIndex& index) const;
    bool rateIsUnusable(const Row& row) const;
    // Rates typed that are not usable, moved from the rows before to the rows of the same items (by
    // their keys: items alike in every value are still other items).
    void keepUnusableRates(QList<Row>& rows) const;

    const OnlyDigitsFormatter& m_rateFormatter;
    QList<Row> m_rows;
    bool m_canEditItems = false;
    bool m_isFinalized = false;
};
