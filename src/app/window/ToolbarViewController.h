#pragma once

#include <QList>
#include <QWidget>

#include <array>
#include <functional>

class ToolbarButton;

// The dark bar at the top of the main window with one toggle button per screen. Exactly one button
// is on; pressing another one, or asking the bar to go to a screen, reports that button.
class ToolbarViewController : public QWidget {
    Q_OBJECT
public:
    static constexpr int viewWidth = 804;
    static constexpr int viewHeight = 50;
    static constexpr int firstButtonLeft = 36;
    static constexpr int buttonSpacing = 10;

    explicit ToolbarViewController(QWidget* parent = nullptr);

    ToolbarButton* dashboardBtn() const { return m_buttons[0]; }
    ToolbarButton* historyBtn() const { return m_buttons[1]; }
    ToolbarButton* timesheetBtn() const { return m_buttons[2]; }
    ToolbarButton* advancedBtn() const { return m_buttons[3]; }
    ToolbarButton* settingsBtn() const { return m_buttons[4]; }
    const std::array<ToolbarButton*, 5>& buttons() const { return m_buttons; }

    // Called with the button that was switched on.
    void setOnToggledCallback(std::function<void(ToolbarButton*)> callback)
    {
        m_onToggledCallback = std::move(callback);
    }

    // The buttons' click handler: a button that is now on becomes the one button on; a click that
    // turned off the button that was on turns it on again and reports nothing.
    void onButtonWasToggled(ToolbarButton* button);
    // Turns that button on and every other one off, then reports it.
    void switchButton(ToolbarButton* button);

    void gotoToDashboard();
    void gotoDetails();
    void gotoTimesheet();
    void gotoAdvanced();
    void gotoSettings();

    // The width that shows every button, with the first button's margin on both sides.
    int buttonsExtent() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<ToolbarButton*, 5> m_buttons{};
    std::function<void(ToolbarButton*)> m_onToggledCallback;
};
