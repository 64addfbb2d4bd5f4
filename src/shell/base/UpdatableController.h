#pragma once

#include <QWidget>

// A view that refreshes itself when "updateViews" is posted, but only while it is on screen.
class UpdatableController : public QWidget {
    Q_OBJECT
public:
    explicit UpdatableController(QWidget* parent = nullptr);

    // Refreshes the content; the base does nothing.
    virtual void updateView() {}

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};
