#pragma once

#include <QCheckBox>

#include <optional>

// A check box in the theme's style: a 16-pixel rounded box (control fill and border, a dark tick
// when on, the overlay while pressed) and a 13-pixel title 20 pixels from the left. The mixed
// state shows the title without a box. Half opacity while disabled.
class StyledCheckbox : public QCheckBox {
    Q_OBJECT
public:
    enum class Box { Empty, EmptyPressed, Checked, CheckedPressed };
    static constexpr int boxSize = 16;
    static constexpr int titleLeft = 20;
    static constexpr double titleSize = 13;

    explicit StyledCheckbox(QWidget* parent = nullptr);
    StyledCheckbox(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);

    // Which box picture a state shows; none for the mixed state.
    static std::optional<Box> boxFor(Qt::CheckState state, bool pressed);
    // The 16 x 16 box picture.
    static QImage boxImage(Box box);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
};
