#pragma once

#include "shell/kit/KeyboardFocusFrame.h"

#include <QWidget>

#include <vector>

// A row of segments in the theme's style, one of them selected (or none). Every segment is as
// wide as its label plus 20 pixels; the selected one is covered with the pressed overlay. The row
// reads as the control is laid out: the first segment at the right from right to left.
//
// Tab reaches it as it reaches a tab bar (a click chooses a segment but leaves the focus where it
// was): the arrow keys then move between the segments as they are shown (Home and End to the first
// and the last), and Space or Return chooses the one they are on, as a click on it does. The focus
// frame goes round that segment.
class StyledSegmentedControl : public QWidget, public KeyboardFocusedPart {
    Q_OBJECT
public:
    static constexpr double labelPadding = 20;
    static constexpr double lastSegmentOverhang = 10;
    static constexpr int defaultHeight = 24;
    static constexpr double titleSize = 14;

    explicit StyledSegmentedControl(QWidget* parent = nullptr);

    void setLabels(const QStringList& labels);
    void setLabel(const QString& label, int segment);
    QString label(int segment) const;
    int segmentCount() const { return static_cast<int>(m_labels.size()); }
    double segmentWidth(int segment) const;

    int selectedSegment() const { return m_selectedSegment; }
    // Shows a segment as selected without telling anyone; -1 selects none.
    void setSelectedSegment(int segment);
    // The segment the keys act on: the selected one (else the first) when the keyboard's focus
    // arrives, then where the arrow keys or a click put it; the one selected while the focus was
    // away when it comes back with its window; -1 while there are no segments.
    int keySegment() const { return m_keySegment; }
    // Where a segment lies in the control, from the end of the divider before it to the divider
    // after it (the first and the last reach the control's edges).
    QRect segmentArea(int segment) const;
    QRect keyboardFocusedArea() const override { return segmentArea(m_keySegment); }

    // Segment widths for labels of those widths.
    static std::vector<double> segmentWidths(const std::vector<double>& labelWidths);
    // The area the overlay covers when that segment is selected, from the row's start; the last one
    // reaches 10 pixels further so it also fills what is left at the row's end.
    static QRectF selectionRect(const std::vector<double>& widths, int segment, double height);
    // The segment under an x position, or -1.
    static int segmentAt(const std::vector<double>& widths, double x);

    QSize sizeHint() const override;

signals:
    // The user chose a segment with a click or a key (it is now the selected one).
    void segmentClicked(int segment);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void updateWidth();
    void choose(int segment);
    void moveKeySegmentTo(int segment);
    // The x of a point at that distance from the start of the row, which is its right end in a row
    // laid out from right to left.
    double fromRowStart(double distance) const;
    // The area of the row's stretch that begins at that distance from its start and is that wide.
    QRectF alongRow(double distance, double width, double height) const;

    QStringList m_labels;
    std::vector<double> m_widths;
    int m_selectedSegment = -1;
    int m_keySegment = -1;
};
