#pragma once

#include <QObject>
#include <QString>

#include <functional>

// A tracker message for the console: its text and its type (1 time credited, 2 not tracking and why,
// 3 a rule matched, 4 the texts a pass captured).
using ConsoleLogCallback = std::function<void(const QString& message, int type)>;

// The console's choices and its link to the tracker's report of every pass.
class ConsoleWindowViewModel : public QObject {
    Q_OBJECT
public:
    // setModelLogCallback hands a callback (or none) to the model, which passes it to the tracker;
    // the tracker has one such callback, and a new one replaces the old.
    explicit ConsoleWindowViewModel(std::function<void(ConsoleLogCallback)> setModelLogCallback,
                                    QObject* parent = nullptr);

    void setLogCallback(ConsoleLogCallback callback);

    // Whether the captured texts (type 4) are shown; off at first.
    bool showActivityDetails() const { return m_showActivityDetails; }
    void setShowActivityDetails(bool show) { m_showActivityDetails = show; }
    // Whether the text follows the newest line; on at first.
    bool scrollAutomatically() const { return m_scrollAutomatically; }
    void setScrollAutomatically(bool scroll) { m_scrollAutomatically = scroll; }

private:
    std::function<void(ConsoleLogCallback)> m_setModelLogCallback;
    bool m_showActivityDetails = false;
    bool m_scrollAutomatically = true;
};
