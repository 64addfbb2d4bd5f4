#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <span>
#include <utility>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class State;
class QWidget;
class StyledCheckbox;
class StyledDatePicker;

// Controls the settings panes and the alert popovers share: the seven day check boxes in the order
// of the locale's week, and pickers that show a number of seconds as a time of day (hours and
// minutes).
namespace SettingsControls {

// Titled with the short or the full day names.
QList<StyledCheckbox*> makeDayCheckboxes(QWidget* parent, bool shortNames);
// Seven "0"/"1" characters, the i-th for the i-th box.
QString maskFromCheckboxes(const QList<StyledCheckbox*>& boxes);
// A mask that is not seven characters long turns every box on.
void showMask(const QList<StyledCheckbox*>& boxes, const QString& mask);

StyledDatePicker* makeTimePicker(QWidget* parent);
// The picker's time as seconds after midnight.
qint64 secondsOf(const StyledDatePicker& picker);
// Hours and minutes only.
qint64 wholeMinutesOf(const StyledDatePicker& picker);
void showSeconds(StyledDatePicker& picker, qint64 seconds);

// A number typed into a field, as the user's locale writes it ("45,5" under German) or, when that
// reads nothing, with a decimal point; none for a text that is no finite number.
std::optional<double> typedNumber(const QString& text);
// A typed whole number; none for a fraction or a text that is no number.
std::optional<qint64> typedWholeNumber(const QString& text);

// A label in the form's text colour.
QLabel* formLabel(const QString& text, QWidget* parent, double size = 13);
// A smaller label in the secondary text colour, wrapped.
QLabel* hintLabel(const QString& text, QWidget* parent);

// Widgets side by side, 8 px apart, kept to the left.
QHBoxLayout* leftAlignedRow(const QList<QWidget*>& widgets);
QHBoxLayout* leftAlignedRow(const QList<StyledCheckbox*>& boxes);
// The editing popovers' column, with their margins and spacing, headed by the title.
QVBoxLayout* popoverColumn(QWidget& popover, QLabel* title);

// A check box that shows and writes the store's boolean property of that name, as if its setter
// were called.
StyledCheckbox* boundCheckbox(const QString& title, State& state, const char* property, QWidget* parent);

// One bound check box per (property name, title key), two to a row of a new grid.
using SwitchTitles = std::span<const std::pair<const char*, const char*>>;
QGridLayout* boundSwitchGrid(SwitchTitles switches, State& state, QWidget* parent, QList<StyledCheckbox*>& made);
// Ends an edit in progress inside the pane, so a field delivers its text before the pane goes.
void endEditingIn(const QWidget& pane);

// The box of the list bound to that property; none when no box is.
StyledCheckbox* boundCheckboxFor(const QList<StyledCheckbox*>& boxes, const QString& property);

} // namespace SettingsControls
