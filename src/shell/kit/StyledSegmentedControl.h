#pragma once

#include <QWidget>

#include <vector>

// A row of segments in the theme's style, one of them selected (or none). Every segment is as
// wide as its label plus 20 pixels; the selected one is covered with the pressed overlay.
class StyledSegmentedControl : public QWidget {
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

    // Segment widths for labels of those widths.
    static std::vector<double> segmentWidths(const std::vector<double>& labelWidths);
    // The area the overlay covers when that segment is selected; the last one reaches 10 pixels
    // further so it also fills what is left at the right end.
    static QRectF selectionRect(const std::vector<double>& widths, int segment, double height);
    // The segment under an x position, or -1.
    static int segmentAt(const std::vector<double>& widths, double x);

    QSize sizeHint() const override;

signals:
    // The user clicked a segment (which is now the selected one).
    void segmentClicked(int segment);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void updateWidth();

    QStringList m_labels;
    std::vector<double> m_widths;
    int m_selectedSegment = -1;
};
