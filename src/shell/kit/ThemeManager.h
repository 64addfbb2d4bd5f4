#pragma once

#include <QColor>
#include <QFont>

#include <optional>

// The one palette every view draws with. There is a single, light colour set; it is filled once,
// on first use, and never changes afterwards, so views may keep references to its colours.
class ThemeManager {
public:
    static const ThemeManager& sharedInstance();

    // The platform's system font at a pixel size and a weight index 0..8 (ultra-light, thin, light,
    // regular, medium, semibold, bold, heavy, black); no font for any other index.
    std::optional<QFont> systemFontOfSize(double size, int weight) const;
    // The weight an index stands for, or none outside 0..8.
    static std::optional<QFont::Weight> fontWeight(int weight);
    // The family every control text is set in.
    static QString systemFontFamily();

    const QColor& background() const { return m_background; }
    const QColor& toolbarBackground() const { return m_toolbarBackground; }
    const QColor& uiItemBackground() const { return m_uiItemBackground; }
    const QColor& buttonBorder() const { return m_buttonBorder; }
    const QColor& checkboxBackground() const { return m_checkboxBackground; }
    const QColor& sliderFilled() const { return m_sliderFilled; }
    const QColor& border() const { return m_border; }
    const QColor& shadow() const { return m_shadow; }
    const QColor& tint() const { return m_tint; }
    // The frame around the control the keyboard's focus arrived at.
    const QColor& keyboardFocus() const { return m_keyboardFocus; }
    const QColor& stripe() const { return m_stripe; }
    const QColor& generalText() const { return m_generalText; }
    const QColor& secondaryText() const { return m_secondaryText; }
    const QColor& warningText() const { return m_warningText; }
    const QColor& chartLines() const { return m_chartLines; }
    const QColor& chartText() const { return m_chartText; }
    const QColor& tableBackground() const { return m_tableBackground; }
    const QColor& tableHeaderText() const { return m_tableHeaderText; }
    const QColor& tableHeaderBackground() const { return m_tableHeaderBackground; }
    const QColor& tableHeaderBackgroundHighlighted() const { return m_tableHeaderBackgroundHighlighted; }
    const QColor& tableRowSelection() const { return m_tableRowSelection; }
    const QColor& tableGroupCellBackground() const { return m_tableGroupCellBackground; }
    const QColor& lightProductive() const { return m_lightProductive; }
    const QColor& lightNeutral() const { return m_lightNeutral; }
    const QColor& lightDistractive() const { return m_lightDistractive; }
    const QColor& productive() const { return m_productive; }
    const QColor& neutral() const { return m_neutral; }
    const QColor& distractive() const { return m_distractive; }
    const QColor& productiveText() const { return m_productiveText; }
    const QColor& neutralText() const { return m_neutralText; }
    const QColor& distractiveText() const { return m_distractiveText; }
    // The productive, neutral or distracting colour for a rank of 1, 0 or -1; none for any other.
    std::optional<QColor> colorForProductivity(int productivity) const;

private:
    ThemeManager();
    void setupLight();

    QColor m_background;
    QColor m_toolbarBackground;
    QColor m_uiItemBackground;
    QColor m_buttonBorder;
    QColor m_checkboxBackground;
    QColor m_sliderFilled;
    QColor m_border;
    QColor m_shadow;
    QColor m_tint;
    QColor m_keyboardFocus;
    QColor m_stripe;
    QColor m_generalText;
    QColor m_secondaryText;
    QColor m_warningText;
    QColor m_chartLines;
    QColor m_chartText;
    QColor m_tableBackground;
    QColor m_tableHeaderText;
    QColor m_tableHeaderBackground;
    QColor m_tableHeaderBackgroundHighlighted;
    QColor m_tableRowSelection;
    QColor m_tableGroupCellBackground;
    QColor m_lightProductive;
    QColor m_lightNeutral;
    QColor m_lightDistractive;
    QColor m_productive;
    QColor m_neutral;
    QColor m_distractive;
    QColor m_productiveText;
    QColor m_neutralText;
    QColor m_distractiveText;
};
