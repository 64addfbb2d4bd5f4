#pragma once

#include <QDateTimeEdit>

#include <optional>

// A date (or date and time) field in the theme's style. Dates and times are always laid out in the
// Dutch numeric form (day-month-year, 24-hour clock) whatever the user's own settings.
//
// Typing goes number by number (hours, minutes, day, month, year): a digit types over the number at
// the cursor, and once that number has all its digits, or no further digit could keep it within its
// bounds, the cursor moves on to the next one ("0005" at the start gives 00:05, and so does "00:05";
// "5" in the hours gives 05 at once). With the whole text selected, typing replaces the whole value:
// the times of day not typed become zero, while a date keeps its parts not typed (there is no zero
// day). A number typed past its bounds is held to them (hours 29 become 23), and the value to the
// field's own minimum and maximum. A separator ends the number being typed, a letter does nothing.
// Backspace takes back the last digit typed, or clears the number before the cursor (Delete, the one
// at it).
class StyledDatePicker : public QDateTimeEdit {
    Q_OBJECT
public:
    static constexpr int defaultHeight = 22;

    explicit StyledDatePicker(QWidget* parent = nullptr);

    void setShowsTime(bool showsTime);
    bool showsTime() const { return m_showsTime; }

    // The layout used for the fields shown.
    static QString displayFormatFor(bool showsTime);
    // Where the text is drawn within a frame of that size.
    static QRect textRect(const QSize& frame);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Where one number stands in the shown text.
    struct NumberSpan {
        int start;
        int width;
    };
    // The numbers being typed: which one the next digit goes to, its digits typed so far, every
    // number as typed (before the field's own bounds), and where the typing left the cursor.
    struct TypingRun {
        int number = 0;
        QString typed;
        QList<int> values;
        int cursor = 0;
    };

    void placeEditor();
    // The numbers of the shown text, or none when it shows anything but numbers and separators.
    std::optional<QList<NumberSpan>> numberSpans() const;
    // The run the next keystroke continues, or a new one from the cursor or the selection.
    TypingRun& runAtCaret(const QList<NumberSpan>& spans);
    TypingRun freshRun() const;
    void typeDigit(int digit, const QList<NumberSpan>& spans);
    void moveToNextNumber(const QList<NumberSpan>& spans);
    void erase(bool before, const QList<NumberSpan>& spans);
    void showTyped(TypingRun run, const QList<NumberSpan>& spans, bool pastTheLast);

    bool m_showsTime = false;
    std::optional<TypingRun> m_run;
};
