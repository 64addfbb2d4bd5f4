#pragma once

#include "shell/base/KeepsViewModel.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

// The content of a screen whose feature is not in the program yet: the screen's title and a line
// saying so, in the window's colours. The pane carries its view identifier in the "identifier"
// property and starts at the screen's own size.
class PlaceholderPane : public QWidget {
    Q_OBJECT
public:
    PlaceholderPane(const QString& titleKey, const QString& identifier, const QSize& size, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    // A second line under the notice, for what the screen was last asked to show.
    void setDetail(const QString& detail);

private:
    QString m_title;
    class QLabel* m_detail;
};

// A placeholder pane that keeps the view model its section gives it, as the finished pane will.
template <typename ViewModel> class PlaceholderPaneOf : public PlaceholderPane, public KeepsViewModel<ViewModel> {
public:
    using PlaceholderPane::PlaceholderPane;
};

// A placeholder pane that uses a view model its section keeps and shares with other panes.
template <typename ViewModel> class PlaceholderPaneSharing : public PlaceholderPane {
public:
    using PlaceholderPane::PlaceholderPane;

    void setViewModel(ViewModel* viewModel) { m_viewModel = viewModel; }
    ViewModel* viewModel() const { return m_viewModel; }

private:
    QPointer<ViewModel> m_viewModel;
};
