#include "shell/base/ReadingOrder.h"

#include <QRect>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

struct Placed {
    QWidget* widget;
    QRect area;
};

bool takesTabFocus(const QWidget& widget, const QWidget& window)
{
    return widget.window() == &window && (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
           !widget.focusProxy() && widget.isEnabled() && widget.isVisibleTo(&window);
}

// The widgets placed in the window, in reading order.
std::vector<Placed> inReadingOrder(const QWidget& window, std::vector<Placed> placed)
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
    return placed;
}

Placed placedIn(const QWidget& window, QWidget* widget)
{
    return {widget, QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size())};
}

std::vector<Placed> chainWith(const QWidget& window, const QWidget* from)
{
    std::vector<Placed> placed;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget == from || takesTabFocus(*widget, window))
            placed.push_back(placedIn(window, widget));
    }
    return inReadingOrder(window, std::move(placed));
}

} // namespace

namespace ReadingOrder {

QWidget* next(const QWidget& window, const QWidget* from, bool forward)
{
    const bool fromAControl = from && from != &window && window.isAncestorOf(from);
    const std::vector<Placed> chain = chainWith(window, fromAControl ? from : nullptr);
    if (chain.empty())
        return nullptr;
    const auto at =
        std::find_if(chain.cbegin(), chain.cend(), [from](const Placed& each) { return each.widget == from; });
    if (at == chain.cend())
        return (forward ? chain.front() : chain.back()).widget;
    const size_t count = chain.size();
    const size_t index = (size_t(at - chain.cbegin()) + (forward ? 1 : count - 1)) % count;
    // Where the focused control is outside the chain and alone, Tab reaches nothing.
    if (chain[index].widget == from && !takesTabFocus(*chain[index].widget, window))
        return nullptr;
    return chain[index].widget;
}

} // namespace ReadingOrder
