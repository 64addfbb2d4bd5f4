#pragma once

#include "shell/kit/CustomTableHeader.h"
#include "shell/kit/CustomTableRow.h"

#include <QUrl>

class QAbstractItemView;

#include <functional>
#include <optional>

// The header cell of a detailed history column, by its identifier ("percent", "total-time",
// "activity", "category"): the title text of its key, moved and aligned to sit over the column's
// content.
class DetailedTableHeaderCell : public CustomTableHeaderCell {
public:
    static inline const QString localizationPrefix = QStringLiteral("detailed-history.table.titles.");
    static constexpr int totalTimeShift = -30;

    explicit DetailedTableHeaderCell(const QString& identifier) : CustomTableHeaderCell(identifier, localizationPrefix)
    {
    }

    int determineShift() const override;
    Qt::Alignment determineAlignment() const override;
};

// The activity cell of a row whose title is a web domain: the title, then a small button that opens
// the domain in the browser.
class DetailedTableLinkedActivityCell {
public:
    static constexpr int buttonSize = 16;
    static constexpr int buttonMargin = 6;

    // Where the button sits in a cell whose title ends at titleEnd: just after the title, but
    // never past the cell's end.
    static QRect linkButtonRect(const QRect& cell, int titleEnd);
    // The address the button opens for a title: "http://" and the title as a host name, checked as
    // one. None for a title of 3 characters or fewer, or one that is not a valid host name (a path,
    // a port, user details, blanks or anything else a host cannot hold).
    static std::optional<QUrl> linkUrlForText(const QString& text);
};

// Paints the rows of the detailed history the program's way and the link button of web-domain
// titles, and reports a click on that button.
class DetailedTableCellDelegate : public CustomTableRowDelegate {
    Q_OBJECT
public:
    explicit DetailedTableCellDelegate(QObject* parent = nullptr);

    void setOnLinkClicked(std::function<void(const QModelIndex&)> callback) { m_onLinkClicked = std::move(callback); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where a row's link button is drawn.
    QRect linkButtonRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The same for a cell of the view, as the view would lay it out.
    QRect linkButtonRect(const QAbstractItemView& view, const QModelIndex& index) const;

protected:
    // Titles and category names start at the same place whether or not the row has an icon.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    static bool usesLink(const QModelIndex& index);

    std::function<void(const QModelIndex&)> m_onLinkClicked;
};
