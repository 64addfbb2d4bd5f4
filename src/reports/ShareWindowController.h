#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <memory>

class ChartController;
class Dialogs;
class PeriodSelectorController;
class QLabel;
class ShareWindowViewModel;
class StyledButton;
struct TimeRange;

// The share window: the bar chart of a chosen period, drawn at 70 % on a white card (the canvas)
// under a title band, which the user saves as a PNG file or copies, with a line of text, to the
// clipboard to paste into a post or a message. The period is the one the report screens share.
// From the moment the window becomes active until it closes, the period is looked at again every
// minute, as on the dashboard.
class ShareWindowController : public QWidget {
    Q_OBJECT
public:
    static constexpr int refreshIntervalMs = 60000;
    static constexpr double chartScale = 0.7;

    // The dialogs must outlive the window.
    ShareWindowController(Dialogs& dialogs, std::unique_ptr<ShareWindowViewModel> viewModel, QWidget* parent = nullptr);
    ~ShareWindowController() override;

    ShareWindowViewModel* viewModel() const { return m_viewModel.get(); }
    QWidget* canvas() const { return m_canvas; }
    ChartController* chart() const { return m_chart; }
    PeriodSelectorController* periodSelector() const { return m_periodSelector; }
    StyledButton* saveBtn() const { return m_saveBtn; }
    StyledButton* shareBtn() const { return m_shareBtn; }
    QLabel* periodLabel() const { return m_periodLabel; }
    QLabel* statusLabel() const { return m_statusLabel; }
    // The one-shot timer of the period; it runs from the window's activation until it closes.
    QTimer& refreshTodayTimer() { return m_refreshTodayTimer; }

    // The refresh rule of the report screens, then the next look in a minute.
    void refresh();
    // Shows the period (today in place of an invalid one) and computes its totals.
    void updateDisplayedDuration(const TimeRange& range);
    void updateView();
    // The canvas as a picture of its own size.
    QImage createImage() const;

    // Asks where to save the picture and saves it; true when a file was written. A failed write is
    // logged and told to the user.
    bool onSaveBtn();
    // Puts the picture and the line of text on the clipboard.
    void onShareBtn();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildCanvas();
    void showStatus(const QString& text);

    Dialogs& m_dialogs;
    std::unique_ptr<ShareWindowViewModel> m_viewModel;
    QWidget* m_canvas = nullptr;
    QWidget* m_titleBackground = nullptr;
    QLabel* m_periodLabel = nullptr;
    QWidget* m_chartViewContainer = nullptr;
    ChartController* m_chart = nullptr;
    PeriodSelectorController* m_periodSelector = nullptr;
    StyledButton* m_saveBtn = nullptr;
    StyledButton* m_shareBtn = nullptr;
    QLabel* m_statusLabel = nullptr;
    QTimer m_refreshTodayTimer;
};
