#pragma once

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
