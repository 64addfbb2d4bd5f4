#pragma once

#include <QLabel>

// An image that acts like a button: a left click released inside it emits clicked(); a release
// outside does nothing.
class ClickableImageView : public QLabel {
    Q_OBJECT
public:
    explicit ClickableImageView(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
