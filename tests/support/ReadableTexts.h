#pragma once

#include "shell/ColorContrast.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QWidget>

#include <algorithm>

// The texts of a window as the screen shows them, each against what lies behind it: the colour most
// of a text's area has is its background, the colour furthest from it the text's own. Labels, check
// boxes, radio buttons, buttons, group titles and date fields with a text count, and each weekday
// name and day of a calendar; disabled ones do not (they are drawn faint on purpose), nor do labels
// that show a picture.
struct ShownText {
    QString description;
    double contrast;
};

inline double inkContrast(const QImage& picture, const QRect& area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[picture.pixel(x, y) | 0xff000000u];
    if (counts.isEmpty())
        return 21;
    const QRgb background =
        std::max_element(counts.constKeyValueBegin(), counts.constKeyValueEnd(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    double ink = 1;
    for (auto each = counts.constKeyValueBegin(); each != counts.constKeyValueEnd(); ++each)
        ink = std::max(ink, ColorContrast::ratio(QColor(each->first), QColor(background)));
    return ink;
}

// Each cell of a calendar's grid that shows a text (the weekday names and the days), inside the line
// around it.
inline QList<ShownText> calendarCells(const QCalendarWidget& calendar, const QWidget& window, const QImage& picture)
{
    QList<ShownText> cells;
    const auto* grid = calendar.findChild<const QTableView*>();
    if (!grid || !grid->model())
        return cells;
    const QAbstractItemModel& model = *grid->model();
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            const QModelIndex index = model.index(row, column);
            const QString text = index.data().toString();
            if (text.trimmed().isEmpty())
                continue;
            const QRect area = QRect(grid->viewport()->mapTo(&window, grid->visualRect(index).topLeft()),
                                     grid->visualRect(index).size())
                                   .marginsRemoved(QMargins(1, 1, 1, 1)) &
                               picture.rect();
            if (!area.isEmpty())
                cells.append(
                    {QStringLiteral("calendar cell \"%1\" (row %2)").arg(text).arg(row), inkContrast(picture, area)});
        }
    }
    return cells;
}

inline QList<ShownText> shownTexts(QWidget& window)
{
    const QImage picture = window.grab().toImage();
    QList<ShownText> texts;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window) || !widget->isEnabled() || widget->window() != &window)
            continue;
        if (const auto* calendar = qobject_cast<const QCalendarWidget*>(widget))
            texts.append(calendarCells(*calendar, window, picture));
        QString text;
        // Only the title of a check box or a radio button, not its box; only the inside of a button
        // face, not its border.
        QMargins apart;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            text = label->text();
        } else if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
            text = box->title();
            apart = QMargins(0, 0, 0, std::max(0, widget->height() - widget->fontMetrics().height() - 4));
        } else if (const auto* field = qobject_cast<const QDateTimeEdit*>(widget)) {
            text = field->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            text = button->text();
            const bool titled = qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget);
            apart = titled ? QMargins(std::min(22, widget->width() / 2), 0, 0, 0) : QMargins(4, 4, 4, 4);
        }
        if (text.trimmed().isEmpty())
            continue;
        const QRect area =
            QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()).marginsRemoved(apart) & picture.rect();
        if (area.isEmpty())
            continue;
        texts.append({QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(widget->metaObject()->className()), text),
                      inkContrast(picture, area)});
    }
    return texts;
}

// Shapes a person has to make out, as a scroll bar's handle on its groove, stand out from their
// surroundings from this contrast on (text needs more).
constexpr double standsOutRatio = 3.0;

// A scroll bar's handle against its groove as the window's picture shows them: the colour in the
// handle's middle against the colour in the middle of the longer part of the groove beside it.
inline double handleContrast(const QScrollBar& bar, const QWidget& window, const QImage& picture)
{
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    if (bar.orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.subControls = QStyle::SC_All;
    const QPoint corner = bar.mapTo(&window, QPoint(0, 0));
    const auto place = [&](QStyle::SubControl part) {
        return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar).translated(corner);
    };
    const QRect handle = place(QStyle::SC_ScrollBarSlider);
    const QRect groove = place(QStyle::SC_ScrollBarGroove);
    if (handle.isEmpty() || groove.isEmpty())
        return 1;
    QPoint free = groove.center();
    if (bar.orientation() == Qt::Vertical) {
        const int above = handle.top() - groove.top();
        const int below = groove.bottom() - handle.bottom();
        free.setY(above > below ? groove.top() + above / 2 : handle.bottom() + below / 2);
    } else {
        const int before = handle.left() - groove.left();
        const int after = groove.right() - handle.right();
        free.setX(before > after ? groove.left() + before / 2 : handle.right() + after / 2);
    }
    return ColorContrast::ratio(picture.pixelColor(handle.center()), picture.pixelColor(free));
}
