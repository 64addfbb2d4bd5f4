#pragma once

#include "shell/base/DelayedPopoverCall.h"

#include <QWidget>

#include <functional>
#include <optional>

class CustomPopover;
class DelayedPopoverController;
class QAbstractButton;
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

    // Single rows, picked by a click and never edited in place, each rowHeight pixels high.
    void useSingleRowSelection(int rowHeight);

    // Where a row's popover opens: beside the right end of the row, in the viewport's coordinates.
    QRect popoverAnchorForRow(int row) const;

    // Readies the editor for the row's record, or for a new record without a row; false when the
    // row has no record now.
    using EditorSetup = std::function<bool(std::optional<int> row)>;
    // One editing popover for the table's records: the add button opens it for a new record on the
    // button's right, a click on a row for the row's record on the right of the row, which is
    // selected (each on the left when the screen has no room on the right). Both are asked for
    // through requestPopover, and nothing opens when setup answers false. Attaches the editor.
    void openEditorFrom(QAbstractButton* addButton, DelayedPopoverController* editor, CustomPopover* popover,
                        EditorSetup setup);
    // Asks for the row's editing popover, as a click on the row does.
    void onRowClicked(int row);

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
    void showEditor(std::optional<int> row);

    QWidget* m_tableHolder;
    QTableView* m_tableView;
    DelayedPopoverCall* m_delayedPopoverCall;
    QAbstractButton* m_addButton = nullptr;
    DelayedPopoverController* m_editor = nullptr;
    CustomPopover* m_editorPopover = nullptr;
    EditorSetup m_editorSetup;
};
