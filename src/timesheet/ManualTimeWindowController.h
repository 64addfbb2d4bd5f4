#pragma once

#include "core/TimeRange.h"
#include "shell/base/SettlesWithoutAsking.h"

#include <QWidget>

#include <functional>
#include <memory>

class ManualTimeController;
class ManualTimeViewModel;

// The window the program offers when the user comes back after a long idle time: the manual-time
// entry over the stretch since the last recorded time. It stays above other windows, giving way only
// while a question or panel of the program is open, which then comes up above it. Return or
// Enter adds, the up and down arrows move through the activities (wrapping around). A booking
// closes it and refreshes the main window's current screen. Closing it books nothing; when the
// program quits or has to end without asking, the log names the stretch left unbooked.
class ManualTimeWindowController : public QWidget, public SettlesWithoutAsking {
    Q_OBJECT
public:
    explicit ManualTimeWindowController(QWidget* parent = nullptr);
    ~ManualTimeWindowController() override;

    // Run after a booking closed the window: refreshes the main window's current screen.
    void setOnTimeAdded(std::function<void()> callback) { m_onTimeAdded = std::move(callback); }

    // Gives the entry a new view model over the stretch left out after the last idle time, as the view
    // model found it; false when there is nothing to book (then the window should not be shown).
    bool setupWithViewModel(std::unique_ptr<ManualTimeViewModel> viewModel, const TimeRange& stretch);

    ManualTimeController* manualTimeController() const { return m_manualTimeController; }

    void settleWithoutAsking() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ManualTimeController* m_manualTimeController = nullptr;
    std::function<void()> m_onTimeAdded;
};
