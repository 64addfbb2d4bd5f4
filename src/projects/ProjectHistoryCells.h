#pragma once

#include "projects/HeaderAlignedDelegate.h"
#include "shell/kit/CustomTableHeader.h"

#include <QPersistentModelIndex>

// Header cells of the project history: titles under "project.history-table.titles.", moved right
// to stand over the text of their column.
class ProjectHistoryTableHeaderCell : public CustomTableHeaderCell {
public:
    explicit ProjectHistoryTableHeaderCell(const QString& identifier);

    int determineShift() const override;
};

// Draws the rows of the project history the program's table way and, in the "open" column of
// each day, a small button that asks for the timesheet at that day's start.
class ProjectHistoryButtonDelegate : public HeaderAlignedDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 24;
    static constexpr int buttonHeight = 18;
    static constexpr int buttonPadding = 16;
    static constexpr int buttonInset = 6;

    explicit ProjectHistoryButtonDelegate(int buttonColumn, QObject* parent = nullptr);

    // Where the button of a cell is drawn and clicked.
    static QRect buttonRect(const QRect& cell);
    static QString buttonTitle();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Rows tall enough for the button.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void openRequested(qint64 dayStart);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    bool hasButton(const QModelIndex& index) const;

    int m_buttonColumn;
    // The button a press went down on; a release there clicks it.
    QPersistentModelIndex m_pressed;
};
