/*
 * Helpers shared by the settings panes: themed labels, rows and popover columns, day check boxes
 * with "0"/"1" masks, time pickers that stand for seconds after midnight, parsing of typed
 * numbers, and check boxes bound to named State properties. A bound box records its property name
 * as a dynamic property, which boundCheckboxFor later searches.
 */
#include "settings/SettingsControls.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "core/State.h"
#include "core/WeekdayTools.h"
#include "shell/base/ThemedLabel.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/StyledDatePicker.h"
#include "shell/kit/ThemeManager.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace SettingsControls {

QList<StyledCheckbox*> makeDayCheckboxes(QWidget* parent, bool shortNames)
{
    QList<StyledCheckbox*> boxes;
    for (int i = 0; i < WeekdayTools::daysInWeek; ++i) {
        auto* box = new StyledCheckbox(parent);
        // Identifiers run from "day1" upward, numbered from 1; localizeDayCheckboxes then gives
        // the boxes their titles.
        box->setProperty("identifier", QStringLiteral("day%1").arg(i + 1));
        boxes.append(box);
    }
    WeekdayTools::localizeDayCheckboxes(boxes, shortNames);
    return boxes;
}

QString maskFromCheckboxes(const QList<StyledCheckbox*>& boxes)
{
    QString mask;
    for (const StyledCheckbox* box : boxes)
        mask.append(box->isChecked() ? QLatin1Char('1') : QLatin1Char('0'));
    return mask;
}

void showMask(const QList<StyledCheckbox*>& boxes, const QString& mask)
{
    // The mask's length must equal the number of boxes. Otherwise every box is turned on instead
    // of indexing past the mask.
    const bool valid = mask.size() == boxes.size();
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(!valid || mask.at(i) == QLatin1Char('1'));
}

StyledDatePicker* makeTimePicker(QWidget* parent)
{
    auto* picker = new StyledDatePicker(parent);
    // Only hours and minutes are shown; the picker starts at midnight.
    picker->setDisplayFormat(QStringLiteral("HH:mm"));
    picker->setTime(QTime(0, 0));
    return picker;
}

qint64 secondsOf(const StyledDatePicker& picker)
{
    // Example: 01:30:15 gives 5415 seconds.
    return picker.time().msecsSinceStartOfDay() / 1000;
}

qint64 wholeMinutesOf(const StyledDatePicker& picker)
{
    const QTime time = picker.time();
    // Seconds are dropped: 01:30:15 gives 5400.
    return time.hour() * 3600 + time.minute() * 60;
}

void showSeconds(StyledDatePicker& picker, qint64 seconds)
{
    // QTime covers a single day, so values are clamped to 0 through 86399. For example, 90000
    // shows 23:59 and a negative value shows 00:00.
    picker.setTime(QTime::fromMSecsSinceStartOfDay(static_cast<int>(std::clamp<qint64>(seconds, 0, 86399) * 1000)));
}

std::optional<double> typedNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    double value = QLocale().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    // Infinity and NaN are refused, like text that is not a number.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> typedWholeNumber(const QString& text)
{
    // Far beyond any count a field takes, and well within what a double holds exactly.
    constexpr double largest = 1e15;
    const std::optional<double> value = typedNumber(text);
    // A value that differs from its truncation is a fraction: "2.5" gives none, and "3.0" gives 3.
    if (!value || std::trunc(*value) != *value)
        return std::nullopt;
    return static_cast<qint64>(std::clamp(*value, -largest, largest));
}

QLabel* formLabel(const QString& text, QWidget* parent, double size)
{
    auto* label = new QLabel(text, parent);
    ThemedLabel::style(*label, size, ThemeManager::sharedInstance().generalText());
    return label;
}

QHBoxLayout* leftAlignedRow(const QList<QWidget*>& widgets)
{
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    row->addStretch();
    return row;
}

QHBoxLayout* leftAlignedRow(const QList<StyledCheckbox*>& boxes)
{
    return leftAlignedRow(QList<QWidget*>(boxes.cbegin(), boxes.cend()));
}

QVBoxLayout* popoverColumn(QWidget& popover, QLabel* title)
{
    constexpr int margin = 16;
    auto* column = new QVBoxLayout(&popover);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(10);
    column->addWidget(title);
    return column;
}

QLabel* hintLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    ThemedLabel::style(*label, 12, ThemeManager::sharedInstance().secondaryText());
    label->setWordWrap(true);
    return label;
}

StyledCheckbox* boundCheckbox(const QString& title, State& state, const char* property, QWidget* parent)
{
    auto* box = new StyledCheckbox(title, parent);
    // The property name is stored on the box so that boundCheckboxFor can find it later.
    box->setProperty("boundProperty", QString::fromLatin1(property));
    const QVariant value = state.property(property);
    // A missing property is logged; its invalid value reads as false, so the box starts unchecked.
    if (!value.isValid())
        Log::error(QStringLiteral("No setting named %1 to bind!").arg(QString::fromLatin1(property)));
    box->setChecked(value.toBool());
    // The connection is made after the initial setChecked, so showing the stored value does not
    // write it back. Using state as context ends the connection when the store is destroyed.
    QObject::connect(box, &QAbstractButton::toggled, &state,
                     [&state, property](bool on) { state.setProperty(property, on); });
    return box;
}

QGridLayout* boundSwitchGrid(SwitchTitles switches, State& state, QWidget* parent, QList<StyledCheckbox*>& made)
{
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(8);
    int at = 0;
    for (const auto& [property, key] : switches) {
        StyledCheckbox* box = boundCheckbox(Localizer::text(QString::fromLatin1(key)), state, property, parent);
        made.append(box);
        // Example: seven switches fill rows 0 to 3, and the last row holds a single box in column
        // 0.
        grid->addWidget(box, at / 2, at % 2);
        ++at;
    }
    return grid;
}

void endEditingIn(const QWidget& pane)
{
    // Focus is cleared only when the focused widget lies inside the pane, so focus elsewhere is
    // untouched.
    if (QWidget* focused = QApplication::focusWidget(); focused && pane.isAncestorOf(focused))
        focused->clearFocus();
}

StyledCheckbox* boundCheckboxFor(const QList<StyledCheckbox*>& boxes, const QString& property)
{
    // The first box bound to the property is returned.
    for (StyledCheckbox* box : boxes) {
        if (box->property("boundProperty").toString() == property)
            return box;
    }
    return nullptr;
}

} // namespace SettingsControls
