#include "KitTestSupport.h"

#include "shell/kit/Cards.h"
#include "shell/kit/CustomTableHeader.h"
#include "shell/kit/CustomTableRow.h"
#include "shell/kit/HorizontalResizeHandleView.h"
#include "shell/kit/TableHolder.h"
#include "shell/kit/ThemeManager.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const ThemeManager& theme()
{
    return ThemeManager::sharedInstance();
}

class ShiftedHeaderCell : public CustomTableHeaderCell {
public:
    using CustomTableHeaderCell::CustomTableHeaderCell;
    int determineShift() const override { return 18; }
};

void sendMouse(QWidget& widget, QEvent::Type type, QPoint position, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(position), widget.mapToGlobal(QPointF(position)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

} // namespace

TEST(BorderedCard, WhiteWithABorderInsideItsRoundedEdge)
{
    BorderedCard card;
    card.resize(100, 60);
    const QImage image = renderWidget(card);
    EXPECT_TRUE(colorNear(pixel(image, 0, 30), theme().border()));
    EXPECT_TRUE(colorNear(pixel(image, 1, 30), Qt::white));
    EXPECT_TRUE(colorNear(pixel(image, 50, 59), theme().border()));
    EXPECT_LT(pixel(image, 0, 0).alpha(), 128);
}

TEST(ShadowedCard, CastsAHardShadowTwoPixelsDown)
{
    QWidget window;
    window.resize(120, 80);
    ShadowedCard card(&window);
    card.setGeometry(10, 10, 100, 50);
    const auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(card.graphicsEffect());
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->offset(), QPointF(0, 2));
    EXPECT_EQ(shadow->blurRadius(), 0);
    EXPECT_EQ(shadow->color(), theme().shadow());

    const QImage image = renderWidget(window);
    // Below the card's bottom edge, its shadow; further down, nothing.
    EXPECT_GT(pixel(image, 60, 61).alpha(), 0);
    EXPECT_EQ(pixel(image, 60, 63).alpha(), 0);
    EXPECT_TRUE(colorNear(pixel(image, 60, 30), Qt::white));
}

TEST(TableHolder, HeaderIsReplacedByAThemedOneTwentyEightHigh)
{
    QTableView table;
    QStandardItemModel model(3, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Time")});
    table.setModel(&model);
    table.resize(400, 200);
    TableHolder::styleTable(&table);
    TableHolder::styleTableHeader(&table);
    auto* header = qobject_cast<CustomTableHeaderView*>(table.horizontalHeader());
    ASSERT_NE(header, nullptr);
    table.show();
    QApplication::processEvents();
    EXPECT_EQ(header->height(), CustomTableHeaderView::headerHeight);
    EXPECT_EQ(header->height(), 28);
    EXPECT_EQ(header->width(), 400);
    EXPECT_FALSE(table.showGrid());
    EXPECT_TRUE(table.verticalHeader()->isHidden());

    const QImage image = header->grab().toImage();
    EXPECT_TRUE(colorNear(image.pixelColor(2, 2), theme().tableHeaderBackground()));
    EXPECT_TRUE(colorNear(image.pixelColor(390, 2), theme().tableHeaderBackground()));
}

TEST(TableHolder, HolderGetsARoundedBorderAboveItsContent)
{
    QWidget holder;
    holder.resize(200, 100);
    auto* layout = new QVBoxLayout(&holder);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, Qt::red);
    content->setPalette(palette);
    layout->addWidget(content);
    TableHolder::styleTableHolder(&holder);
    holder.show();
    QApplication::processEvents();
    const QImage image = holder.grab().toImage();
    EXPECT_TRUE(colorNear(image.pixelColor(0, 50), theme().border()));
    EXPECT_TRUE(colorNear(image.pixelColor(100, 99), theme().border()));
    EXPECT_TRUE(colorNear(image.pixelColor(100, 50), Qt::red));
    // Outside the rounded corner: the window colour behind a holder without a card.
    EXPECT_TRUE(colorNear(image.pixelColor(0, 0), theme().background()));
}

TEST(TableHolder, CornersOfAHolderOnACardShowTheCardsWhite)
{
    BorderedCard card;
    card.resize(220, 120);
    auto* holder = new QWidget(&card);
    holder->setGeometry(10, 10, 200, 100);
    auto* content = new QWidget(holder);
    content->setGeometry(holder->rect());
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, Qt::red);
    content->setPalette(palette);
    TableHolder::styleTableHolder(holder);
    card.show();
    QApplication::processEvents();
    const QImage image = card.grab().toImage();
    EXPECT_TRUE(colorNear(image.pixelColor(10, 10), Qt::white));
    EXPECT_TRUE(colorNear(image.pixelColor(110, 60), Qt::red));
}

TEST(CustomTableHeaderCell, TitleFromPrefixAndIdentifier)
{
    const CustomTableHeaderCell withPrefix(QStringLiteral("name"), QStringLiteral("app."));
    EXPECT_EQ(withPrefix.text(), QStringLiteral("Zentalo"));
    EXPECT_EQ(withPrefix.identifier(), QStringLiteral("name"));
    CustomTableHeaderCell withoutPrefix(QStringLiteral("name"));
    EXPECT_TRUE(withoutPrefix.text().isEmpty());
    withoutPrefix.setText(QStringLiteral("Name"));
    EXPECT_EQ(withoutPrefix.text(), QStringLiteral("Name"));

    const QFont font = CustomTableHeaderCell::titleFont();
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_EQ(font.weight(), QFont::DemiBold);
}

TEST(CustomTableHeaderCell, ShiftMovesTheTitleAndTextIsCentredVertically)
{
    const CustomTableHeaderCell plain(QStringLiteral("a"));
    const ShiftedHeaderCell shifted(QStringLiteral("a"));
    const QRectF bounds(0, 0, 100, 28);
    const QRectF plainRect = plain.titleRect(bounds, 14);
    EXPECT_DOUBLE_EQ(plainRect.y(), 7);
    EXPECT_DOUBLE_EQ(shifted.titleRect(bounds, 14).x() - plainRect.x(), 18);
    EXPECT_DOUBLE_EQ(shifted.titleRect(bounds, 14).width(), plainRect.width());
}

TEST(CustomTableHeaderCell, SameBackgroundHighlightedOrNot)
{
    CustomTableHeaderCell cell(QStringLiteral("a"));
    cell.setText(QStringLiteral("Title"));
    QImage normal(100, 28, QImage::Format_ARGB32);
    QImage highlighted(100, 28, QImage::Format_ARGB32);
    normal.fill(Qt::transparent);
    highlighted.fill(Qt::transparent);
    {
        QPainter painter(&normal);
        cell.draw(painter, QRect(0, 0, 100, 28), false);
    }
    {
        QPainter painter(&highlighted);
        cell.draw(painter, QRect(0, 0, 100, 28), true);
    }
    EXPECT_EQ(normal, highlighted);
    EXPECT_TRUE(colorNear(normal.pixelColor(95, 2), theme().tableHeaderBackground()));
}

TEST(CustomTableRow, BackgroundRules)
{
    using State = CustomTableRow::RowState;
    const auto background = [](State state) { return CustomTableRow::backgroundFor(state); };
    State selected;
    selected.selected = true;
    EXPECT_EQ(background(selected), theme().tableRowSelection());
    State hiddenSelection = selected;
    hiddenSelection.selectionShown = false;
    EXPECT_FALSE(background(hiddenSelection));
    State group;
    group.groupRow = true;
    group.row = 1;
    EXPECT_EQ(background(group), theme().tableHeaderBackground());
    State odd;
    odd.row = 3;
    EXPECT_EQ(background(odd), theme().stripe());
    State even;
    even.row = 2;
    EXPECT_FALSE(background(even));
    State own = even;
    own.ownBackground = Qt::yellow;
    EXPECT_EQ(background(own), QColor(Qt::yellow));
}

TEST(CustomTableRow, SelectedRowIsPaintedInTheSelectionColour)
{
    QTableView table;
    QStandardItemModel model(4, 1);
    table.setModel(&model);
    TableHolder::styleTable(&table);
    table.resize(200, 200);
    table.selectRow(2);
    table.show();
    QApplication::processEvents();
    const QImage image = table.viewport()->grab().toImage();
    EXPECT_TRUE(colorNear(image.pixelColor(5, table.rowViewportPosition(2) + 3), theme().tableRowSelection()));
    EXPECT_TRUE(colorNear(image.pixelColor(5, table.rowViewportPosition(1) + 3),
                          composite(theme().stripe(), theme().tableBackground())));
    EXPECT_TRUE(colorNear(image.pixelColor(5, table.rowViewportPosition(0) + 3), theme().tableBackground()));

    table.setSelectionMode(QAbstractItemView::NoSelection);
    table.viewport()->repaint();
    const QImage unselected = table.viewport()->grab().toImage();
    EXPECT_TRUE(colorNear(unselected.pixelColor(5, table.rowViewportPosition(2) + 3), theme().tableBackground()));
}

TEST(HorizontalResizeHandleView, RatioAlongTheSpan)
{
    EXPECT_FLOAT_EQ(HorizontalResizeHandleView::positionRatio(100), 0.0f);
    EXPECT_FLOAT_EQ(HorizontalResizeHandleView::positionRatio(400), 0.5f);
    EXPECT_FLOAT_EQ(HorizontalResizeHandleView::positionRatio(700), 1.0f);
    EXPECT_FLOAT_EQ(HorizontalResizeHandleView::positionRatio(214), 0.0f);
    EXPECT_FLOAT_EQ(HorizontalResizeHandleView::positionRatio(586), 1.0f);
}

TEST(HorizontalResizeHandleView, DraggingReportsTheRatioOfTheWindowPosition)
{
    QWidget window;
    window.resize(800, 100);
    HorizontalResizeHandleView handle(&window);
    handle.setGeometry(300, 10, 12, 30);
    std::vector<float> reported;
    handle.setOnHandlePositionChanged([&](float ratio) { reported.push_back(ratio); });

    sendMouse(handle, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton);
    EXPECT_TRUE(reported.empty());
    sendMouse(handle, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    EXPECT_TRUE(handle.isDragging());
    sendMouse(handle, QEvent::MouseMove, QPoint(100, 5), Qt::LeftButton);  // window x 400
    sendMouse(handle, QEvent::MouseMove, QPoint(-250, 5), Qt::LeftButton); // window x 50
    sendMouse(handle, QEvent::MouseButtonRelease, QPoint(-250, 5), Qt::NoButton);
    EXPECT_FALSE(handle.isDragging());
    ASSERT_EQ(reported.size(), 2U);
    EXPECT_FLOAT_EQ(reported[0], 0.5f);
    EXPECT_FLOAT_EQ(reported[1], 0.0f);
    EXPECT_FLOAT_EQ(handle.distanceBetweenMiddles(), 372.0f);
}

TEST(HorizontalResizeHandleView, DrawsThreeDotsInTheShadowColour)
{
    HorizontalResizeHandleView handle;
    handle.resize(12, 30);
    const QImage image = renderWidget(handle);
    for (const int y : {3, 15, 27})
        EXPECT_GT(pixel(image, 6, y).alpha(), 0) << y;
    EXPECT_EQ(pixel(image, 6, 9).alpha(), 0);
    EXPECT_EQ(pixel(image, 0, 3).alpha(), 0);
}
