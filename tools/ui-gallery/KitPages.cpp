// Pages of the UI kit: every styled control in its states, a card with a table and the colour grid.
#include "Gallery.h"

#include "shell/kit/Cards.h"
#include "shell/kit/ColorButton.h"
#include "shell/kit/ColorGrid.h"
#include "shell/kit/CustomTableHeader.h"
#include "shell/kit/CustomTableRow.h"
#include "shell/kit/HorizontalResizeHandleView.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/StyledCombobox.h"
#include "shell/kit/StyledDatePicker.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "shell/kit/StyledTextField.h"
#include "shell/kit/TableHolder.h"

#include <QHBoxLayout>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// Lays the widgets out side by side, with no margins and 10 pixels between them, centred
// vertically; the layout makes them children of the returned strip.
QWidget* row(const std::vector<QWidget*>& widgets)
{
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (QWidget* widget : widgets)
        layout->addWidget(widget, 0, Qt::AlignVCenter);
    return line;
}

StyledButton* button(const QString& title, bool pressed = false, bool enabled = true)
{
    auto* made = new StyledButton;
    made->setTitle(title);
    // setDown draws the button as held down without any click, which is how the pressed state is
    // pictured.
    made->setDown(pressed);
    made->setEnabled(enabled);
    return made;
}

StyledCheckbox* checkbox(const QString& title, Qt::CheckState state, bool pressed = false, bool enabled = true)
{
    auto* made = new StyledCheckbox(title);
    // Tristate is turned on only for the mixed state, so the other checkboxes stay two-state
    // controls.
    made->setTristate(state == Qt::PartiallyChecked);
    made->setCheckState(state);
    made->setDown(pressed);
    made->setEnabled(enabled);
    return made;
}

StyledSegmentedControl* segments(const QStringList& labels, int selected)
{
    auto* made = new StyledSegmentedControl;
    made->setLabels(labels);
    // A selection of -1 is passed through as it stands, for a control with no segment chosen.
    made->setSelectedSegment(selected);
    return made;
}

StyledPopUpButton* popUp(int width, bool copyFirstColor, bool enabled = true)
{
    auto* made = new StyledPopUpButton;
    // Both items carry a tag and a colour; the trailing spaces are part of each title as it is
    // shown.
    made->addItemWithTag(QStringLiteral("● Website redesign    "), 3, QColor(31, 131, 233));
    made->addItemWithTag(QStringLiteral("● A project with a very long name    "), 4, QColor(219, 79, 29));
    made->setCopyFirstColor(copyFirstColor);
    // Narrow buttons select the item with the long name: width 150 selects index 1, width 240
    // selects index 0.
    made->setCurrentIndex(width < 200 ? 1 : 0);
    made->setFixedWidth(width);
    made->setEnabled(enabled);
    return made;
}

QWidget* tableCard()
{
    // The card has a fixed 460×200 size with a 12-pixel inner margin around the styled table
    // holder.
    auto* card = new ShadowedCard;
    card->setFixedSize(460, 200);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 12, 12, 12);

    auto* holder = new QWidget;
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    auto* table = new QTableView;
    // The model is parented to the table, so it is deleted along with the table.
    auto* model = new QStandardItemModel(0, 3, table);
    model->setHorizontalHeaderLabels({QStringLiteral("Activity"), QStringLiteral("Category"), QStringLiteral("Time")});
    // The first row, with only a label, becomes a group heading below; the rest are ordinary rows
    // with category and time.
    const QStringList rows[] = {
        {QStringLiteral("Today"), QString(), QString()},
        {QStringLiteral("Editor"), QStringLiteral("Development"), QStringLiteral("2h 10m")},
        {QStringLiteral("Terminal"), QStringLiteral("Development"), QStringLiteral("1h 05m")},
        {QStringLiteral("Mail"), QStringLiteral("Communication"), QStringLiteral("35m")},
        {QStringLiteral("News site"), QStringLiteral("Reading"), QStringLiteral("12m")},
    };
    for (const QStringList& texts : rows) {
        QList<QStandardItem*> items;
        for (const QString& text : texts)
            items.append(new QStandardItem(text));
        model->appendRow(items);
    }
    // All three cells of row 0 carry the group role, so the heading row is marked across the full
    // width.
    for (int column = 0; column < 3; ++column)
        model->setData(model->index(0, column), true, CustomTableRow::GroupRowRole);
    table->setModel(model);
    // Styling is applied after the model is set, and the holder is styled after the table is
    // placed in it.
    TableHolder::styleTable(table);
    TableHolder::styleTableHeader(table);
    table->horizontalHeader()->setStretchLastSection(true);
    // Activity and Category get 310 pixels between them, and the stretched Time column takes
    // whatever width is left.
    table->setColumnWidth(0, 160);
    table->setColumnWidth(1, 150);
    // Row 2, the Terminal row, is selected so the picture shows the selection colour.
    table->selectRow(2);
    holderLayout->addWidget(table);
    TableHolder::styleTableHolder(holder);
    layout->addWidget(holder);
    return card;
}

} // namespace

GALLERY_PAGES(kit)
{
    gallery.add(QStringLiteral("kit-buttons"), [] {
        auto* coloured = button(QStringLiteral("Coloured"));
        // The coloured button shows a custom background, and the narrow one a reduced width
        // padding of 12.
        coloured->setBackgroundColor(QColor(223, 239, 243));
        auto* narrow = button(QStringLiteral("Padding 12"));
        narrow->setWidthPadding(12);
        return backdrop({row({button(QStringLiteral("Save")), button(QStringLiteral("Pressed"), true),
                              button(QStringLiteral("Disabled"), false, false), coloured, narrow})});
    });
    gallery.add(QStringLiteral("kit-checkboxes"), [] {
        return backdrop(
            {row({checkbox(QStringLiteral("Off"), Qt::Unchecked), checkbox(QStringLiteral("On"), Qt::Checked),
                  checkbox(QStringLiteral("Mixed"), Qt::PartiallyChecked),
                  checkbox(QStringLiteral("Pressed"), Qt::Checked, true),
                  checkbox(QStringLiteral("Disabled"), Qt::Checked, false, false)})});
    });
    gallery.add(QStringLiteral("kit-segmented-controls"), [] {
        return backdrop(
            {segments({QStringLiteral("Timesheet"), QStringLiteral("Timeline"), QStringLiteral("Journal")}, 0),
             segments({QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month")}, 2),
             segments({QStringLiteral("One"), QStringLiteral("Two")}, -1)});
    });
    gallery.add(QStringLiteral("kit-popup-buttons"), [] {
        // Four pop-ups: with and without copying the first item's colour, a narrow one holding the
        // long name, and a disabled one.
        return backdrop({popUp(240, true), popUp(240, false), popUp(150, true), popUp(240, true, false)});
    });
    gallery.add(QStringLiteral("kit-combobox"), [] {
        auto* combobox = new StyledCombobox;
        combobox->addItems({QStringLiteral("Development"), QStringLiteral("Design"), QStringLiteral("Meetings")});
        combobox->setCurrentIndex(1);
        combobox->setFixedWidth(200);
        return backdrop({combobox});
    });
    gallery.add(QStringLiteral("kit-date-pickers"), [] {
        auto* date = new StyledDatePicker;
        date->setDateTime(QDateTime(QDate(2026, 3, 7), QTime(9, 5)));
        auto* dateTime = new StyledDatePicker;
        dateTime->setShowsTime(true);
        dateTime->setDateTime(QDateTime(QDate(2026, 12, 24), QTime(18, 30)));
        return backdrop({row({date, dateTime})});
    });
    gallery.add(QStringLiteral("kit-text"), [] {
        auto* field = new StyledTextField;
        field->setText(QStringLiteral("A styled text field"));
        field->setFixedWidth(220);
        return backdrop({field});
    });
    gallery.add(QStringLiteral("kit-card-with-table"), [] { return backdrop({tableCard()}); });
    gallery.add(QStringLiteral("kit-color-grid"), [] {
        auto* grid = new ColorGridController;
        // A colour is selected in the grid, and the sixth button is held down so the pressed look
        // shows next to the selection.
        grid->selectHexColor(QStringLiteral("#1F83E9"));
        grid->buttons()[5]->setDown(true);
        auto* card = new BorderedCard;
        auto* layout = new QVBoxLayout(card);
        layout->setContentsMargins(12, 12, 12, 12);
        layout->addWidget(grid);
        return backdrop({card});
    });
    gallery.add(QStringLiteral("kit-resize-handle"), [] {
        auto* handle = new HorizontalResizeHandleView;
        // The handle is given a fixed 12×30 size so it is large enough to picture.
        handle->setFixedSize(12, 30);
        return backdrop({handle});
    });
}
