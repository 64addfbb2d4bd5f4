// Tab goes through a window's controls as a reader meets them, whatever order they were made in: row
// by row from the top, a row from where its lines begin; what a scroll area scrolls is read through
// where the area stands, however far it is scrolled; controls Tab cannot reach are passed by.
#include "TestNames.h"

#include "shell/base/ReadingOrder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Control {
    const char* name;
    QRect area;
};

struct OrderCase {
    const char* name;
    Qt::LayoutDirection direction;
    // In the order they are made.
    std::vector<Control> controls;
    QStringList readingOrder;
    friend void PrintTo(const OrderCase& order, std::ostream* out) { *out << order.name; }
};

// A window holding the case's buttons, made in the case's order.
std::unique_ptr<QWidget> windowWith(const OrderCase& order)
{
    auto window = std::make_unique<QWidget>();
    window->setLayoutDirection(order.direction);
    window->resize(600, 400);
    for (const Control& control : order.controls) {
        auto* button = new QPushButton(QString::fromLatin1(control.name), window.get());
        button->setObjectName(QString::fromLatin1(control.name));
        button->setGeometry(control.area);
    }
    return window;
}

// The names of the controls Tab reaches from no control on, once round.
QStringList tabChain(const QWidget& window)
{
    QStringList names;
    const QWidget* first = ReadingOrder::next(window, nullptr, true);
    for (const QWidget* control = first; control && names.size() < 100;) {
        names << control->objectName();
        control = ReadingOrder::next(window, control, true);
        if (control == first)
            break;
    }
    return names;
}

class ReadingOrderCases : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ReadingOrderCases, TabFollowsTheRowsAndTheLines)
{
    const std::unique_ptr<QWidget> window = windowWith(GetParam());
    EXPECT_EQ(tabChain(*window), GetParam().readingOrder);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ReadingOrderCases,
                         ::testing::Values(
                             // A button made first at the end of the top row (a screen's "Share") comes after the
                             // period control beside it, made later.
                             OrderCase{"ButtonMadeFirstAtTheEndOfTheRow",
                                       Qt::LeftToRight,
                                       {{"share", QRect(500, 22, 60, 24)},
                                        {"period", QRect(35, 20, 120, 25)},
                                        {"pause", QRect(35, 120, 100, 24)},
                                        {"next", QRect(160, 20, 30, 25)}},
                                       {"period", "next", "share", "pause"}},
                             // A tall list beside a column of fields is read after them, as the second column.
                             OrderCase{"UnevenRows",
                                       Qt::LeftToRight,
                                       {{"list", QRect(300, 60, 200, 300)},
                                        {"field", QRect(20, 64, 150, 22)},
                                        {"below", QRect(20, 100, 150, 22)},
                                        {"top", QRect(20, 10, 150, 22)}},
                                       {"top", "field", "below", "list"}},
                             // Written from right to left, a row begins at its right end.
                             OrderCase{"RightToLeft",
                                       Qt::RightToLeft,
                                       {{"left", QRect(20, 20, 100, 24)},
                                        {"right", QRect(400, 20, 100, 24)},
                                        {"middle", QRect(200, 22, 100, 24)},
                                        {"under", QRect(20, 80, 100, 24)}},
                                       {"right", "middle", "left", "under"}}),
                         TestNames::ByName());

QPushButton* namedButton(const char* name, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromLatin1(name), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// With a button beside the area and one below it: Tab reaches the controls before the area's, those
// in the area's order, then the one beside the area and the one below it, wherever the area is
// scrolled to (it scrolls to show the control Tab reached).
void expectReadThroughHoweverScrolled(QWidget& window, const QAbstractScrollArea& area, QStringList order)
{
    const QRect stands = area.geometry();
    namedButton("beside", &window)->setGeometry(stands.right() + 40, stands.top() + 10, 80, 24);
    namedButton("below", &window)->setGeometry(stands.left(), stands.bottom() + 20, 80, 24);
    order << "beside"
          << "below";
    window.show();
    QScrollBar* scroll = area.verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    for (const int scrolled : {0, scroll->maximum() / 2, scroll->maximum()}) {
        scroll->setValue(scrolled);
        EXPECT_EQ(tabChain(window), order) << "scrolled by " << scrolled;
    }
}

// A column of rows in a scroll area, under a button: the area, then its rows from the first to the
// last.
TEST(ReadingOrder, AScrolledColumnIsReadThroughWhereItStands)
{
    QWidget window;
    window.resize(400, 300);
    namedButton("top", &window)->setGeometry(10, 10, 80, 24);
    auto* area = new QScrollArea(&window);
    area->setObjectName(QStringLiteral("area"));
    area->setGeometry(10, 50, 200, 100);
    auto* column = new QWidget;
    auto* rows = new QVBoxLayout(column);
    QStringList order{"top", "area"};
    for (const char* name : {"row1", "row2", "row3", "row4", "row5", "row6", "row7", "row8"}) {
        rows->addWidget(namedButton(name, column));
        order << QString::fromLatin1(name);
    }
    area->setWidget(column);
    expectReadThroughHoweverScrolled(window, *area, order);
}

// The controls in the rows of a list that scrolls pixel by pixel: the list, then its rows' controls
// from the first row to the last.
TEST(ReadingOrder, TheControlsOfAScrolledListAreReadThroughWhereItStands)
{
    QWidget window;
    window.resize(400, 300);
    auto* list = new QTableWidget(8, 1, &window);
    list->setObjectName(QStringLiteral("list"));
    list->setGeometry(10, 10, 200, 120);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QStringList order{"list"};
    for (int row = 0; row < list->rowCount(); ++row) {
        const QByteArray name = "row" + QByteArray::number(row + 1);
        list->setCellWidget(row, 0, namedButton(name.constData(), nullptr));
        order << QString::fromLatin1(name);
    }
    expectReadThroughHoweverScrolled(window, *list, order);
}

TEST(ReadingOrder, ControlsTabCannotReachArePassedBy)
{
    QWidget window;
    window.resize(400, 300);
    auto* first = new QPushButton(&window);
    first->setObjectName(QStringLiteral("first"));
    first->setGeometry(10, 10, 80, 24);
    auto* hidden = new QPushButton(&window);
    hidden->setGeometry(100, 10, 80, 24);
    hidden->hide();
    auto* disabled = new QPushButton(&window);
    disabled->setGeometry(200, 10, 80, 24);
    disabled->setEnabled(false);
    auto* clickOnly = new QPushButton(&window);
    clickOnly->setGeometry(10, 50, 80, 24);
    clickOnly->setFocusPolicy(Qt::ClickFocus);
    auto* field = new QLineEdit(&window);
    field->setObjectName(QStringLiteral("field"));
    field->setGeometry(10, 90, 200, 24);
    QWidget popupHolder(&window, Qt::Popup);
    auto* inAnotherWindow = new QPushButton(&popupHolder);
    inAnotherWindow->setGeometry(0, 0, 80, 24);

    EXPECT_EQ(tabChain(window), (QStringList{"first", "field"}));

    // From no control, or from the window itself, Tab goes to the first and Shift+Tab to the last;
    // both wrap around at the ends.
    EXPECT_EQ(ReadingOrder::next(window, nullptr, true), first);
    EXPECT_EQ(ReadingOrder::next(window, &window, false), field);
    EXPECT_EQ(ReadingOrder::next(window, first, true), field);
    EXPECT_EQ(ReadingOrder::next(window, field, true), first);
    EXPECT_EQ(ReadingOrder::next(window, first, false), field);
    // A control a click focused goes on from where it stands.
    EXPECT_EQ(ReadingOrder::next(window, clickOnly, true), field);
    EXPECT_EQ(ReadingOrder::next(window, clickOnly, false), first);
}

TEST(ReadingOrder, AWindowWithoutControlsTabReachesGivesNone)
{
    QWidget window;
    auto* clickOnly = new QPushButton(&window);
    clickOnly->setFocusPolicy(Qt::ClickFocus);
    EXPECT_TRUE(tabChain(window).isEmpty());
    EXPECT_EQ(ReadingOrder::next(window, nullptr, true), nullptr);
    EXPECT_EQ(ReadingOrder::next(window, clickOnly, true), nullptr);
}

} // namespace
