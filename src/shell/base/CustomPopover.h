#pragma once

#include <QPointer>
#include <QWidget>

class PopoverContent;

// The popover every editing popover uses: a pop-up window in the theme's background that shows one
// content widget next to an anchor rectangle and closes when the user clicks outside it. Its
// content learns that it went away only after the window has closed, on the next turn of the event
// loop, so whatever the content reports then (an edit, a confirmation) never runs inside the
// closing pop-up. Escape closes it, except while a list of its content is open (a pop-up button's,
// a combo box's, a completion, a menu): then Escape closes only the list.
//
// What the program has to say of its own accord (not asked for by a click) is shown inside its
// window instead: a notice there takes neither the keyboard nor the pointer of the desktop, so it
// never swallows what the user types into another program, and it is seen only with its window. It
// closes on a click elsewhere in that window and on Escape there.
class CustomPopover : public QWidget {
    Q_OBJECT
public:
    // The side of the anchor the popover prefers to open on.
    enum class Edge { below, above, left, right };
    // A pop-up window of its own, which holds the keyboard and the pointer while it is open, or a
    // notice inside the window that is its parent.
    enum class Presentation { popup, insideWindow };
    static constexpr int gap = 4;
    static constexpr int borderWidth = 1;

    // Takes the content as its child. A notice inside a window needs that window as its parent.
    explicit CustomPopover(PopoverContent* content, QWidget* parent = nullptr,
                           Presentation presentation = Presentation::popup);
    ~CustomPopover() override;

    PopoverContent* content() const { return m_content; }

    // Shows the popover next to the rectangle (in the view's coordinates), on the screen the
    // rectangle is on, and keeps it there, wholly on that screen, when its content changes size; a
    // notice stays wholly inside its window, next to the rectangle also when the window changes size.
    // Nothing happens, and false is returned, when the view is not on screen (hidden, or in a
    // minimized window) or, for a notice, not in its window.
    bool showRelativeToRect(const QRect& rect, QWidget* view, Edge preferredEdge = Edge::below);
    bool isShown() const { return isVisible(); }
    // True between closing and the content's disappearance report.
    bool disappearancePending() const { return m_disappearancePending; }

    // Where a popover of that size goes for an anchor (global coordinates) within a screen area: on
    // the preferred side of the anchor, or on the opposite side when it fits only there; below or
    // above it centred on it, to its left or right level with its top (so it never reaches up over
    // what stands above the anchor unless the screen's bottom pushes it); always kept inside the
    // screen.
    static QPoint placement(const QRect& anchor, const QSize& size, const QRect& screen, Edge preferredEdge);

signals:
    // After the content has been told it disappeared.
    void disappeared();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void reportDisappearance();
    void place();
    // The view is the notice's window or lies in it.
    bool isInParent(const QWidget& view) const;
    // A notice closes on a press elsewhere in its window, and on Escape there.
    bool closesNoticeOn(QObject* watched, QEvent* event);

    PopoverContent* m_content;
    const Presentation m_presentation;
    // Where the popover was last asked to open: the anchor in global coordinates (for a notice, the
    // view and the rectangle in its coordinates), the side and the area of the screen the anchor is on.
    QRect m_anchor;
    QPointer<QWidget> m_anchorView;
    QRect m_anchorRect;
    bool m_anchorIsWholeView = false;
    Edge m_preferredEdge = Edge::below;
    QRect m_screenArea;
    bool m_disappearancePending = false;
    // The Escape being pressed was first offered to a list open above the popover.
    bool m_escapeMeantForAList = false;
};
