#pragma once

#include <QWidget>

#include <memory>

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
template <typename ViewModel> class PlaceholderScreenOf : public PlaceholderScreen {
public:
    using PlaceholderScreen::PlaceholderScreen;

    void setViewModel(std::unique_ptr<ViewModel> viewModel) { m_viewModel = std::move(viewModel); }
    ViewModel* viewModel() const { return m_viewModel.get(); }

private:
    std::unique_ptr<ViewModel> m_viewModel;
};
