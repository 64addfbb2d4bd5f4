#pragma once

#include <QHeaderView>

#include <map>
#include <memory>
#include <optional>

class QPainter;

// One column's header: its identifier and title, drawn on the header colour in the semibold
// 11-pixel font, clipped to one line. Tables derive their own cells to move or align the title.
class CustomTableHeaderCell {
public:
    // With a prefix, the title is the localized text under prefix + identifier.
    explicit CustomTableHeaderCell(QString identifier, const std::optional<QString>& localizationPrefix = {});
    virtual ~CustomTableHeaderCell() = default;

    const QString& identifier() const { return m_identifier; }
    const QString& text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

    // Pixels the title moves to the right.
    virtual int determineShift() const { return 0; }
    virtual Qt::Alignment determineAlignment() const { return Qt::AlignLeft; }

    // The title's area: the cell's text area moved right by the shift, its top placed so a text of
    // that height is centred in the bounds.
    QRectF titleRect(const QRectF& bounds, double textHeight) const;
    // The same background in both states, then the title. Cells that add to the picture draw the
    // base first.
    virtual void draw(QPainter& painter, const QRect& frame, bool highlighted = false) const;

    static QFont titleFont();

private:
    QString m_identifier;
    QString m_text;
};

// A horizontal header 28 pixels high that draws each column with its header cell (or, for a column
// without one, a plain cell showing the model's header text).
class CustomTableHeaderView : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int headerHeight = 28;
    static constexpr double sortIndicatorWidth = 7;
    static constexpr double sortIndicatorHeight = 4;
    static constexpr int sortIndicatorInset = 8;

    explicit CustomTableHeaderView(QWidget* parent = nullptr);

    void setHeaderCell(int logicalIndex, std::unique_ptr<CustomTableHeaderCell> cell);
    const CustomTableHeaderCell* headerCell(int logicalIndex) const;
    CustomTableHeaderCell* headerCell(int logicalIndex);

    QSize sizeHint() const override;

    // Where the sort indicator of a section is drawn, when the header shows one.
    static QRectF sortIndicatorRect(const QRect& section);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    static void drawSortIndicator(QPainter& painter, const QRect& section, Qt::SortOrder order);

    std::map<int, std::unique_ptr<CustomTableHeaderCell>> m_cells;
};
