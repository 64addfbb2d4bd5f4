#pragma once

#include "shell/base/KeepsViewModel.h"

#include <QWidget>

class PlaceholderPane;

// A plain screen that shows a placeholder pane filling it. Asked to refresh, it says so.
class PlaceholderScreen : public QWidget {
    Q_OBJECT
public:
    PlaceholderScreen(const QString& titleKey, const QString& identifier, const QSize& size, QWidget* parent = nullptr);

    PlaceholderPane* pane() const { return m_pane; }
    void refresh();

signals:
    void refreshed();

private:
    PlaceholderPane* m_pane;
};

// A placeholder screen that keeps the view model the window gives it, as the finished screen will.
template <typename ViewModel> class PlaceholderScreenOf : public PlaceholderScreen, public KeepsViewModel<ViewModel> {
public:
    using PlaceholderScreen::PlaceholderScreen;
};
