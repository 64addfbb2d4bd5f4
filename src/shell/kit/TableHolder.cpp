#include "shell/kit/TableHolder.h"

#include "shell/kit/Cards.h"
#include "shell/kit/CustomTableHeader.h"
#include "shell/kit/CustomTableRow.h"
#include "shell/kit/KitPainting.h"
#include "shell/kit/Overlay.h"
#include "shell/kit/ThemeManager.h"

#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QTableView>
#include <QTreeView>

namespace {

// The colour showing around a holder: a card's white, or the first filled background behind it.
QColor backdropColor(const QWidget* holder)
{
    for (const QWidget* behind = holder->parentWidget(); behind != nullptr; behind = behind->parentWidget()) {
        if (qobject_cast<const BorderedCard*>(behind) != nullptr)
            return Qt::white;
        if (behind->autoFillBackground())
            return behind->palette().color(behind->backgroundRole());
    }
    return ThemeManager::sharedInstance().background();
}

// Sits above everything inside a holder and draws its rounded border and the corners outside it,
// so the content appears clipped to the rounded shape.
class HolderBorder : public Overlay {
public:
    explicit HolderBorder(QWidget* holder) : Overlay(holder) {}

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = rect();
        QPainterPath outside;
        outside.addRect(bounds);
        QPainterPath inside;
        inside.addRoundedRect(bounds, TableHolder::cornerRadius, TableHolder::cornerRadius);
        painter.fillPath(outside.subtracted(inside), backdropColor(parentWidget()));
        KitPainting::drawInnerBorder(painter, bounds, TableHolder::cornerRadius,
                                     ThemeManager::sharedInstance().border());
    }
};

} // namespace

void TableHolder::styleTable(QTableView* table)
{
    if (table == nullptr)
        return;
    const ThemeManager& theme = ThemeManager::sharedInstance();
    table->setFrameShape(QFrame::NoFrame);
    table->setShowGrid(false);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A list of rows: Tab goes on to the next control instead of through the cells (and round them
    // for good); the arrows move through the rows.
    table->setTabKeyNavigation(false);
    table->setItemDelegate(new CustomTableRowDelegate(table));
    QPalette palette = table->palette();
    palette.setColor(QPalette::Base, theme.tableBackground());
    palette.setColor(QPalette::Text, theme.generalText());
    // Rows are filled by the row delegate; the style's own selection fill would ignore a table
    // that shows no selection.
    palette.setColor(QPalette::Highlight, Qt::transparent);
    palette.setColor(QPalette::HighlightedText, theme.generalText());
    table->setPalette(palette);
    table->setFont(KitPainting::controlFont(13));
}

void TableHolder::styleOutline(QTreeView* outline)
{
    if (outline == nullptr)
        return;
    const ThemeManager& theme = ThemeManager::sharedInstance();
    outline->setFrameShape(QFrame::NoFrame);
    outline->setUniformRowHeights(true);
    outline->setAlternatingRowColors(true);
    outline->setSelectionBehavior(QAbstractItemView::SelectRows);
    outline->setEditTriggers(QAbstractItemView::NoEditTriggers);
    outline->setExpandsOnDoubleClick(true);
    QPalette palette = outline->palette();
    palette.setColor(QPalette::Base, theme.tableBackground());
    palette.setColor(QPalette::AlternateBase, theme.stripe());
    palette.setColor(QPalette::Text, theme.generalText());
    palette.setColor(QPalette::Highlight, Qt::transparent);
    palette.setColor(QPalette::HighlightedText, theme.generalText());
    outline->setPalette(palette);
    outline->setFont(KitPainting::controlFont(13));
}

void TableHolder::styleTableHeader(QTableView* table)
{
    if (table == nullptr)
        return;
    const QHeaderView* old = table->horizontalHeader();
    auto* header = new CustomTableHeaderView(table);
    if (old != nullptr)
        header->setStretchLastSection(old->stretchLastSection());
    table->setHorizontalHeader(header);
}

void TableHolder::styleTableHolder(QWidget* holder)
{
    if (holder == nullptr)
        return;
    new HolderBorder(holder);
}
