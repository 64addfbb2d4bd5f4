#pragma once

#include "shell/base/DelayedPopoverCall.h"

#include <QWidget>

class DelayedPopoverController;
class QTableView;

// The base of every screen that shows one table inside a bordered holder: the program's table look
// (striped rows, selection colour, themed header, rounded holder with a shadow) and the rule that a
// popover asked for while another is open waits until that one has gone.
class TableContainerController : public QWidget {
    Q_OBJECT
public:
    explicit TableContainerController(QWidget* parent = nullptr);

    QWidget* tableHolder() const { return m_tableHolder; }
    QTableView* tableView() const { return m_tableView; }

    // Clear background, styled table and header, bordered holder with the card shadow.
    void applyDefaultTableStyle();

    // Where a row's popover opens: beside the right end of the row, in the viewport's coordinates.
    QRect popoverAnchorForRow(int row) const;

    // Lets the table know when the editor's popover has gone.
    void attachEditor(DelayedPopoverController* editor);
    // Opens a popover now, or, while the editor is active, once its popover has gone. A kept opening
    // is dropped with this controller, so it may use the controller freely.
    void requestPopover(DelayedPopoverCall::Call opening, const DelayedPopoverController* editor);
    // The editor's popover has gone: runs a kept opening on the next turn of the event loop, or,
    // with none kept, deselects every row.
    void onPopoverViewDisappeared();

    bool hasDelayedPopoverCall() const { return m_delayedPopoverCall->hasPendingCall(); }
    void setDelayedPopoverCall(DelayedPopoverCall::Call call) { m_delayedPopoverCall->setPendingCall(std::move(call)); }

private:
    QWidget* m_tableHolder;
    QTableView* m_tableView;
    DelayedPopoverCall* m_delayedPopoverCall;
};
