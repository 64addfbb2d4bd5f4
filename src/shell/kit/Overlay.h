#pragma once

#include <QWidget>

// A widget that lies over the whole of another, above that widget's own children, takes no clicks
// and follows its size; what it draws is its subclass's. It belongs to the widget it lies over.
class Overlay : public QWidget {
public:
    // Lies over the widget; with none, until lieOver.
    explicit Overlay(QWidget* widget = nullptr);

    // Moves over another widget (or stays over this one), shown and on top of its children.
    void lieOver(QWidget& widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
