#include "shell/selectors/PeriodPopoverController.h"

#include "core/Clock.h"
#include "core/Localizer.h"
#include "core/TimeTools.h"
#include "shell/base/ThemedLabel.h"
#include "shell/kit/KitPainting.h"
#include "shell/kit/ThemeManager.h"
#include "shell/selectors/PeriodSelection.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QTableView>
#include <QTextCharFormat>
#include <QTimeZone>
#include <QVBoxLayout>

#include <utility>

namespace {

// The calendar's grid in the theme's colours: the control fill behind the weekday names and the days,
// the theme's text on it, the days of the months around in the secondary text, the days after today
// (which cannot be picked) on the window's background, the chosen day in the slider's accent colour.
QPalette gridPalette(QPalette from)
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    QPalette palette = KitPainting::controlPalette(std::move(from));
    palette.setColor(QPalette::Window, theme.background());
    palette.setColor(QPalette::Disabled, QPalette::Text, theme.secondaryText());
    palette.setColor(QPalette::Highlight, theme.sliderFilled());
    palette.setColor(QPalette::HighlightedText, theme.generalText());
    return palette;
}

// The calendar in the theme's colours and the controls' font: a light navigation bar, weekends like
// other days, the weekday names in the secondary text. The grid paints every cell from its own
// palette, so the palette is given to the grid itself as well as to the calendar: whatever the
// desktop's palette, style, theme or font, no colour or size of the grid comes from the desktop.
void styleCalendar(QCalendarWidget& calendar)
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    calendar.setFont(KitPainting::controlFont(13));
    calendar.setStyleSheet(QStringLiteral("QWidget#qt_calendar_navigationbar { background-color: %1; }"
                                          "QCalendarWidget QToolButton { color: %2; background: transparent; }"
                                          "QCalendarWidget QToolButton::menu-indicator { image: none; }")
                               .arg(theme.uiItemBackground().name(), theme.generalText().name()));
    calendar.setPalette(gridPalette(calendar.palette()));
    if (auto* grid = calendar.findChild<QTableView*>()) {
        grid->setPalette(gridPalette(grid->palette()));
        grid->viewport()->setPalette(gridPalette(grid->viewport()->palette()));
    }
    // No colour of their own for the weekend days: their days and names read like the others.
    for (const Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday})
        calendar.setWeekdayTextFormat(day, QTextCharFormat());
    QTextCharFormat header;
    header.setForeground(theme.secondaryText());
    calendar.setHeaderTextFormat(header);
}

} // namespace

PeriodPopoverController::PeriodPopoverController(const Clock& clock, QWidget* parent)
    : DelayedPopoverController(parent), m_clock(clock), m_datePicker(new QCalendarWidget(this)),
      m_hint(new QLabel(this))
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    m_datePicker->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_datePicker->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    m_datePicker->setFirstDayOfWeek(QLocale().firstDayOfWeek());
    m_datePicker->setGridVisible(false);
    styleCalendar(*m_datePicker);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    ThemedLabel::style(*m_hint, 12, theme.secondaryText());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    layout->addWidget(m_datePicker);
    layout->addWidget(m_hint);
    connect(m_datePicker, &QCalendarWidget::clicked, this, &PeriodPopoverController::onDateSelectionChanged);
}

void PeriodPopoverController::viewWillAppear()
{
    DelayedPopoverController::viewWillAppear();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDate today = TimeTools::yearMonthDayFromDate(QDateTime::fromSecsSinceEpoch(m_clock.now(), zone), zone);
    m_datePicker->setMaximumDate(today);
    m_datePicker->setSelectedDate(today);
    m_rangeAnchor.reset();
    markPickedDays({}, {});
    m_hint->setText(Localizer::text(m_singleDayMode ? QStringLiteral("period.hint.single-day")
                                                    : QStringLiteral("period.hint.multiple-days")));
}

void PeriodPopoverController::onDateSelectionChanged(const QDate& date)
{
    if (!date.isValid() || date > m_datePicker->maximumDate())
        return;
    QDate first = date;
    if (m_singleDayMode) {
        m_rangeAnchor.reset();
    } else if (m_rangeAnchor) {
        first = *m_rangeAnchor;
        m_rangeAnchor.reset();
    } else {
        m_rangeAnchor = date;
    }
    m_timeRange = PeriodSelection::calendarPick(first, date, m_dayStartShift);
    markPickedDays(qMin(first, date), qMax(first, date));
    // The pick is complete (the day, or the second day of a range): the calendar closes, and its
    // owner chooses the range once it has gone.
    if (!m_rangeAnchor)
        closePopover();
}

void PeriodPopoverController::markPickedDays(const QDate& first, const QDate& last)
{
    for (QDate day = m_markedFirst; day.isValid() && day <= m_markedLast; day = day.addDays(1))
        m_datePicker->setDateTextFormat(day, QTextCharFormat());
    m_markedFirst = first;
    m_markedLast = last;
    QTextCharFormat picked;
    picked.setBackground(ThemeManager::sharedInstance().tableRowSelection());
    for (QDate day = first; day.isValid() && day <= last; day = day.addDays(1))
        m_datePicker->setDateTextFormat(day, picked);
}
