#pragma once

#include <QComboBox>

#include <functional>

// An editable combo box in the theme's style: the styled frame, the text edited in place and a
// down arrow at the right, and a StyledList. onComboboxTextChanged runs when editing ends, after the
// edited text has become the control's value.
class StyledCombobox : public QComboBox {
    Q_OBJECT
public:
    static constexpr int defaultHeight = 25;
    static constexpr double titleSize = 14;
    static constexpr int textLeft = 8;

    explicit StyledCombobox(QWidget* parent = nullptr);

    std::function<void()> onComboboxTextChanged;

    // Where the text is edited within a frame of that size, leaving room for the arrow.
    static QRect textRect(const QSize& frame, int arrowWidth);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeEditor();
    void styleEditor();
};
