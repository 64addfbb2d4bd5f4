#pragma once

#include "timesheet/HrTimesheetRowViewModel.h"

#include <QLabel>
#include <QWidget>

#include <array>

// A label that shows as much of its text as fits, cut at the end with an ellipsis; text() keeps
// the whole text.
class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A round-cornered colour swatch; an invalid colour shows nothing.
class ColorSwatch : public QWidget {
    Q_OBJECT
public:
    static constexpr int swatchSize = 8;

    explicit ColorSwatch(QWidget* parent = nullptr);
    void setColor(const QColor& color);
    const QColor& color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

// A list column of the hours timesheet: eight lines of a swatch in the productivity colour, a
// duration and a name, for the row's activities, applications or categories as the column's mode
// says.
class HrTimesheetTableListCellView : public QWidget {
    Q_OBJECT
public:
    static constexpr int lineCount = 8;
    static constexpr int lineHeight = 18;

    explicit HrTimesheetTableListCellView(QWidget* parent = nullptr);

    void setup(const HrTimesheetRowViewModel& viewModel, qint64 mode);
    qint64 mode() const { return m_mode; }

    const std::array<ColorSwatch*, lineCount>& swatches() const { return m_swatches; }
    const std::array<QLabel*, lineCount>& timeFields() const { return m_timeFields; }
    const std::array<ElidingLabel*, lineCount>& nameFields() const { return m_nameFields; }

private:
    void fillLine(int index, const HrTimesheetListLine& line);

    qint64 m_mode = 0;
    std::array<ColorSwatch*, lineCount> m_swatches{};
    std::array<QLabel*, lineCount> m_timeFields{};
    std::array<ElidingLabel*, lineCount> m_nameFields{};
};
