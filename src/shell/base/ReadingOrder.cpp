#include "shell/base/ReadingOrder.h"

#include <QAbstractItemView>
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A thing of a reading row: one control, or a scroll area with the controls it scrolls, read through
// (the area itself first, when Tab reaches it) before what follows the area.
struct Placed {
    QRect area;
    std::vector<QWidget*> controls;
};

bool takesTabFocus(const QWidget& widget, const QWidget& window)
{
    return widget.window() == &window && (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
           !widget.focusProxy() && widget.isEnabled() && widget.isVisibleTo(&window);
}

// The things in reading order.
void sortIntoReadingOrder(const QWidget& window, std::vector<Placed>& placed)
{
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.area.top() < b.area.top(); });
    const bool rightToLeft = window.layoutDirection() == Qt::RightToLeft;
    const auto lineOrder = [rightToLeft](const Placed& a, const Placed& b) {
        return rightToLeft ? a.area.right() > b.area.right() : a.area.left() < b.area.left();
    };
    auto rowStart = placed.begin();
    while (rowStart != placed.end()) {
        const QRect first = rowStart->area;
        auto rowEnd = std::next(rowStart);
        while (rowEnd != placed.end()) {
            const int overlap = std::min(first.bottom(), rowEnd->area.bottom()) - rowEnd->area.top() + 1;
            if (2 * overlap < std::min(first.height(), rowEnd->area.height()))
                break;
            ++rowEnd;
        }
        std::stable_sort(rowStart, rowEnd, lineOrder);
        rowStart = rowEnd;
    }
}

// What a scroll area moves as it scrolls: a scroll area's widget, else (a list's rows) its viewport.
const QWidget* scrolledContent(const QAbstractScrollArea& area)
{
    if (const auto* scrollArea = qobject_cast<const QScrollArea*>(&area))
        return scrollArea->widget();
    return area.viewport();
}

// The outermost scroll area inside the scope that scrolls the widget; none when none does.
QAbstractScrollArea* outermostScroller(const QWidget& widget, const QWidget& scope)
{
    QAbstractScrollArea* found = nullptr;
    for (QWidget* ancestor = widget.parentWidget(); ancestor && ancestor != &scope;
         ancestor = ancestor->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(ancestor);
        const QWidget* content = area ? scrolledContent(*area) : nullptr;
        if (content && (content == &widget || content->isAncestorOf(&widget)))
            found = area;
    }
    return found;
}

// Where a widget lies in what the scope shows: in a scroll area, where it would be with the area
// scrolled to its start, so that its place holds while the area scrolls to show the control Tab
// reached.
QRect placeWithin(const QWidget& scope, const QWidget& widget)
{
    const QRect area(QPoint(0, 0), widget.size());
    if (const auto* scrollArea = qobject_cast<const QScrollArea*>(&scope); scrollArea && scrollArea->widget())
        return area.translated(widget.mapTo(scrollArea->widget(), QPoint(0, 0)));
    if (const auto* list = qobject_cast<const QAbstractItemView*>(&scope)) {
        // Rows scrolled pixel by pixel have scrolled as far as the scroll bar says.
        const int scrolled =
            list->verticalScrollMode() == QAbstractItemView::ScrollPerPixel ? list->verticalScrollBar()->value() : 0;
        return area.translated(widget.mapTo(list->viewport(), QPoint(0, 0)) + QPoint(0, scrolled));
    }
    return area.translated(widget.mapTo(&scope, QPoint(0, 0)));
}

// The widgets, all inside the scope, in reading order.
std::vector<QWidget*> inReadingOrder(const QWidget& window, const QWidget& scope, const std::vector<QWidget*>& widgets)
{
    std::vector<Placed> placed;
    std::vector<std::pair<QAbstractScrollArea*, std::vector<QWidget*>>> scrolled;
    for (QWidget* widget : widgets) {
        QAbstractScrollArea* scroller = outermostScroller(*widget, scope);
        if (!scroller) {
            placed.push_back({placeWithin(scope, *widget), {widget}});
            continue;
        }
        const auto group = std::find_if(scrolled.begin(), scrolled.end(),
                                        [scroller](const auto& each) { return each.first == scroller; });
        if (group == scrolled.end())
            scrolled.push_back({scroller, {widget}});
        else
            group->second.push_back(widget);
    }
    for (const auto& [scroller, inside] : scrolled) {
        std::vector<QWidget*> controls = inReadingOrder(window, *scroller, inside);
        const auto own = std::find_if(placed.begin(), placed.end(), [scroller = scroller](const Placed& each) {
            return each.controls.front() == scroller;
        });
        if (own != placed.end()) {
            controls.insert(controls.begin(), scroller);
            placed.erase(own);
        }
        placed.push_back({placeWithin(scope, *scroller), std::move(controls)});
    }
    sortIntoReadingOrder(window, placed);
    std::vector<QWidget*> ordered;
    for (const Placed& each : placed)
        ordered.insert(ordered.end(), each.controls.cbegin(), each.controls.cend());
    return ordered;
}

std::vector<QWidget*> chainWith(const QWidget& window, const QWidget* from)
{
    std::vector<QWidget*> widgets;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget == from || takesTabFocus(*widget, window))
            widgets.push_back(widget);
    }
    return inReadingOrder(window, window, widgets);
}

} // namespace

namespace ReadingOrder {

QWidget* next(const QWidget& window, const QWidget* from, bool forward)
{
    const bool fromAControl = from && from != &window && window.isAncestorOf(from);
    const std::vector<QWidget*> chain = chainWith(window, fromAControl ? from : nullptr);
    if (chain.empty())
        return nullptr;
    const auto at = std::find(chain.cbegin(), chain.cend(), from);
    if (at == chain.cend())
        return forward ? chain.front() : chain.back();
    const size_t count = chain.size();
    const size_t index = (size_t(at - chain.cbegin()) + (forward ? 1 : count - 1)) % count;
    // Where the focused control is outside the chain and alone, Tab reaches nothing.
    if (chain[index] == from && !takesTabFocus(*chain[index], window))
        return nullptr;
    return chain[index];
}

} // namespace ReadingOrder
