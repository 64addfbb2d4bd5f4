#include "shell/kit/StyledDatePicker.h"

#include "shell/kit/KitPainting.h"
#include "shell/kit/PassingWheel.h"
#include "shell/kit/ThemeManager.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace {

QLocale pickerLocale()
{
    return QLocale(QLocale::Dutch, QLocale::Netherlands);
}

} // namespace

namespace {

// The values one number of the field may take.
struct Bounds {
    int lowest;
    int highest;
};

std::optional<Bounds> boundsOf(QDateTimeEdit::Section section)
{
    switch (section) {
    case QDateTimeEdit::HourSection:
        return Bounds{0, 23};
    case QDateTimeEdit::MinuteSection:
    case QDateTimeEdit::SecondSection:
        return Bounds{0, 59};
    case QDateTimeEdit::DaySection:
        return Bounds{1, 31};
    case QDateTimeEdit::MonthSection:
        return Bounds{1, 12};
    case QDateTimeEdit::YearSection:
        return Bounds{1, 9999};
    default:
        return std::nullopt;
    }
}

bool isTimeOfDay(QDateTimeEdit::Section section)
{
    return section == QDateTimeEdit::HourSection || section == QDateTimeEdit::MinuteSection ||
           section == QDateTimeEdit::SecondSection;
}

int numberIn(const QDateTime& value, QDateTimeEdit::Section section)
{
    switch (section) {
    case QDateTimeEdit::HourSection:
        return value.time().hour();
    case QDateTimeEdit::MinuteSection:
        return value.time().minute();
    case QDateTimeEdit::SecondSection:
        return value.time().second();
    case QDateTimeEdit::DaySection:
        return value.date().day();
    case QDateTimeEdit::MonthSection:
        return value.date().month();
    default:
        return value.date().year();
    }
}

// What a cleared number shows: zero for a time of day, the first day or month; a year stays.
int clearedNumber(QDateTimeEdit::Section section, int current)
{
    if (section == QDateTimeEdit::YearSection)
        return current;
    return isTimeOfDay(section) ? 0 : 1;
}

} // namespace

StyledDatePicker::StyledDatePicker(QWidget* parent) : QDateTimeEdit(parent)
{
    setLocale(pickerLocale());
    setFrame(false);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setFont(KitPainting::controlFont(13));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, ThemeManager::sharedInstance().generalText());
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    lineEdit()->setPalette(palette);
    lineEdit()->setAutoFillBackground(false);
    setDisplayFormat(displayFormatFor(m_showsTime));
    placeEditor();
    PassingWheel::letPass(*this);
}

void StyledDatePicker::wheelEvent(QWheelEvent* event)
{
    if (PassingWheel::isTakenBy(*this, *event))
        QDateTimeEdit::wheelEvent(event);
}

QString StyledDatePicker::displayFormatFor(bool showsTime)
{
    QString date = pickerLocale().dateFormat(QLocale::ShortFormat);
    // A lone "y" means the full year in the locale data; spell it the way the editor knows.
    if (!date.contains(QStringLiteral("yy")))
        date.replace(QLatin1Char('y'), QStringLiteral("yyyy"));
    return showsTime ? date + QStringLiteral(" HH:mm") : date;
}

void StyledDatePicker::setShowsTime(bool showsTime)
{
    m_showsTime = showsTime;
    setDisplayFormat(displayFormatFor(showsTime));
    updateGeometry();
}

QRect StyledDatePicker::textRect(const QSize& frame)
{
    return {5, 1, frame.width() - 5, frame.height() - 1};
}

void StyledDatePicker::placeEditor()
{
    lineEdit()->setGeometry(textRect(size()));
}

void StyledDatePicker::resizeEvent(QResizeEvent* event)
{
    QDateTimeEdit::resizeEvent(event);
    placeEditor();
}

void StyledDatePicker::showEvent(QShowEvent* event)
{
    QDateTimeEdit::showEvent(event);
    placeEditor();
}

QSize StyledDatePicker::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(displayFormat() + QStringLiteral("MM")) + 12, defaultHeight};
}

void StyledDatePicker::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setOpacity(KitPainting::opacityFor(isEnabled()));
    KitPainting::drawStyledFrame(painter, rect());
}

void StyledDatePicker::focusInEvent(QFocusEvent* event)
{
    m_run.reset();
    QDateTimeEdit::focusInEvent(event);
}

void StyledDatePicker::focusOutEvent(QFocusEvent* event)
{
    m_run.reset();
    QDateTimeEdit::focusOutEvent(event);
}

void StyledDatePicker::keyPressEvent(QKeyEvent* event)
{
    const std::optional<QList<NumberSpan>> spans = numberSpans();
    const bool commandKey = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!spans || commandKey || isReadOnly()) {
        QDateTimeEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        erase(event->key() == Qt::Key_Backspace, *spans);
        event->accept();
        return;
    }
    const QString text = event->text();
    if (text.size() == 1 && text.at(0).digitValue() >= 0) {
        typeDigit(text.at(0).digitValue(), *spans);
        event->accept();
        return;
    }
    // A separator (":", "-", a blank) ends the number being typed; a letter does nothing. Neither ever
    // reaches the text.
    if (text.size() == 1 && text.at(0).isPrint()) {
        if (!text.at(0).isLetter())
            moveToNextNumber(*spans);
        event->accept();
        return;
    }
    QDateTimeEdit::keyPressEvent(event);
}

std::optional<QList<StyledDatePicker::NumberSpan>> StyledDatePicker::numberSpans() const
{
    const QString shown = lineEdit()->text();
    QList<NumberSpan> spans;
    for (int at = 0; at < shown.size();) {
        if (!shown.at(at).isDigit()) {
            ++at;
            continue;
        }
        const int start = at;
        while (at < shown.size() && shown.at(at).isDigit())
            ++at;
        spans.append({start, at - start});
    }
    if (spans.size() != sectionCount())
        return std::nullopt;
    for (int index = 0; index < sectionCount(); ++index) {
        if (!boundsOf(sectionAt(index)))
            return std::nullopt;
    }
    return spans;
}

namespace {

// The number a caret position is in or stands before; the last one at the end of the text.
template <typename Spans> int numberFrom(int position, const Spans& spans)
{
    for (int index = 0; index < spans.size(); ++index) {
        if (spans[index].start + spans[index].width > position)
            return index;
    }
    return static_cast<int>(spans.size()) - 1;
}

// The last number that starts before a caret position.
template <typename Spans> std::optional<int> numberBefore(int position, const Spans& spans)
{
    std::optional<int> found;
    for (int index = 0; index < spans.size(); ++index) {
        if (spans[index].start < position)
            found = index;
    }
    return found;
}

} // namespace

StyledDatePicker::TypingRun StyledDatePicker::freshRun() const
{
    TypingRun run;
    const QDateTime shown = dateTime();
    for (int index = 0; index < sectionCount(); ++index)
        run.values.append(numberIn(shown, sectionAt(index)));
    return run;
}

StyledDatePicker::TypingRun& StyledDatePicker::runAtCaret(const QList<NumberSpan>& spans)
{
    const QLineEdit* edit = lineEdit();
    const bool wholeSelected = edit->hasSelectedText() && edit->selectedText().size() == edit->text().size();
    const bool continues = m_run && !edit->hasSelectedText() && edit->cursorPosition() == m_run->cursor;
    if (continues)
        return *m_run;
    TypingRun run = freshRun();
    if (wholeSelected) {
        for (int index = 0; index < sectionCount(); ++index) {
            if (isTimeOfDay(sectionAt(index)))
                run.values[index] = 0;
        }
    } else {
        run.number = numberFrom(edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition(), spans);
    }
    m_run = run;
    return *m_run;
}

void StyledDatePicker::typeDigit(int digit, const QList<NumberSpan>& spans)
{
    TypingRun run = runAtCaret(spans);
    const Bounds bounds = *boundsOf(sectionAt(run.number));
    run.typed.append(QChar(u'0' + digit));
    const int typedValue = run.typed.toInt();
    run.values[run.number] = std::clamp(typedValue, bounds.lowest, bounds.highest);
    const bool complete = run.typed.size() >= spans[run.number].width || typedValue * 10 > bounds.highest;
    bool pastTheLast = false;
    if (complete) {
        run.typed.clear();
        if (run.number + 1 < spans.size())
            ++run.number;
        else
            pastTheLast = true;
    }
    showTyped(run, spans, pastTheLast);
}

void StyledDatePicker::moveToNextNumber(const QList<NumberSpan>& spans)
{
    const QLineEdit* edit = lineEdit();
    if (!m_run || m_run->typed.isEmpty() || edit->hasSelectedText() || edit->cursorPosition() != m_run->cursor)
        return;
    TypingRun run = *m_run;
    run.typed.clear();
    const bool last = run.number + 1 >= spans.size();
    if (!last)
        ++run.number;
    showTyped(run, spans, last);
}

void StyledDatePicker::erase(bool before, const QList<NumberSpan>& spans)
{
    const QLineEdit* edit = lineEdit();
    const bool wholeSelected = edit->hasSelectedText() && edit->selectedText().size() == edit->text().size();
    if (wholeSelected) {
        m_run.reset();
        showTyped(runAtCaret(spans), spans, false);
        return;
    }
    const bool continues = m_run && !edit->hasSelectedText() && edit->cursorPosition() == m_run->cursor;
    if (before && continues && !m_run->typed.isEmpty()) {
        TypingRun run = *m_run;
        run.typed.chop(1);
        const QDateTimeEdit::Section section = sectionAt(run.number);
        const Bounds bounds = *boundsOf(section);
        run.values[run.number] = run.typed.isEmpty() ? clearedNumber(section, run.values[run.number])
                                                     : std::clamp(run.typed.toInt(), bounds.lowest, bounds.highest);
        showTyped(run, spans, false);
        return;
    }
    const int position = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const std::optional<int> number = before ? numberBefore(position, spans) : numberFrom(position, spans);
    if (!number)
        return;
    TypingRun run = continues ? *m_run : freshRun();
    run.number = *number;
    run.typed.clear();
    run.values[*number] = clearedNumber(sectionAt(*number), run.values[*number]);
    showTyped(run, spans, false);
}

void StyledDatePicker::showTyped(TypingRun run, const QList<NumberSpan>& spans, bool pastTheLast)
{
    const QDateTime shown = dateTime();
    int year = shown.date().year();
    int month = shown.date().month();
    int day = shown.date().day();
    QTime time = shown.time();
    int hour = time.hour();
    int minute = time.minute();
    int second = time.second();
    for (int index = 0; index < sectionCount(); ++index) {
        const int value = run.values[index];
        switch (sectionAt(index)) {
        case QDateTimeEdit::HourSection:
            hour = value;
            break;
        case QDateTimeEdit::MinuteSection:
            minute = value;
            break;
        case QDateTimeEdit::SecondSection:
            second = value;
            break;
        case QDateTimeEdit::DaySection:
            day = value;
            break;
        case QDateTimeEdit::MonthSection:
            month = value;
            break;
        default:
            year = value;
            break;
        }
    }
    day = qMin(day, QDate(year, month, 1).daysInMonth());
    // The field holds the value to its own minimum and maximum; the run keeps the numbers as typed.
    setDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second), shown.timeSpec()));
    const NumberSpan& span = spans[run.number];
    run.cursor = run.typed.isEmpty() && !pastTheLast ? span.start : span.start + span.width;
    lineEdit()->deselect();
    lineEdit()->setCursorPosition(run.cursor);
    m_run = run;
}
