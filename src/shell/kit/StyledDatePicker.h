#pragma once

#include <QDateTimeEdit>

// A date (or date and time) field in the theme's style. Dates and times are always laid out in the
// Dutch numeric form (day-month-year, 24-hour clock) whatever the user's own settings.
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

private:
    void placeEditor();
    bool m_showsTime = false;
};
