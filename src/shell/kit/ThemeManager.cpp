#include "shell/kit/ThemeManager.h"

#include <array>

namespace {

// Components are given out of 255 and stored as fractions, the way the colours were designed.
QColor rgba(int red, int green, int blue, double alpha = 1.0)
{
    QColor color;
    color.setRgbF(static_cast<float>(red / 255.0), static_cast<float>(green / 255.0), static_cast<float>(blue / 255.0),
                  static_cast<float>(alpha));
    return color;
}

} // namespace

const ThemeManager& ThemeManager::sharedInstance()
{
    // A function-local static is created exactly once, also when first calls race.
    static const ThemeManager instance;
    return instance;
}

ThemeManager::ThemeManager()
{
    setupLight();
}

void ThemeManager::setupLight()
{
    m_background = rgba(232, 245, 250);
    m_toolbarBackground = rgba(40, 57, 72);
    m_uiItemBackground = rgba(249, 254, 255);
    m_buttonBorder = rgba(185, 196, 204);
    m_checkboxBackground = rgba(39, 195, 221, 0.2);
    m_sliderFilled = rgba(0, 204, 204);
    m_border = rgba(209, 221, 230);
    // Current desktops draw soft shadows; the lighter of the two designed alphas fits them.
    m_shadow = rgba(0, 0, 0, 0.1);
    m_tint = rgba(0, 0, 0, 0.1);
    // Stands out from the window's background and the white of cards and fields alike.
    m_keyboardFocus = rgba(0, 95, 204);
    m_stripe = rgba(232, 245, 250, 0.5);
    m_generalText = rgba(57, 57, 57);
    m_secondaryText = rgba(0, 0, 0, 0.55);
    m_warningText = rgba(139, 1, 19);
    m_chartLines = rgba(229, 236, 241);
    m_chartText = rgba(158, 166, 172);
    m_tableBackground = rgba(255, 255, 255);
    m_tableHeaderText = rgba(122, 131, 134);
    m_tableHeaderBackground = rgba(223, 239, 243);
    m_tableHeaderBackgroundHighlighted = rgba(215, 235, 240);
    m_tableRowSelection = rgba(206, 222, 225);
    m_tableGroupCellBackground = rgba(223, 239, 243);
    m_lightProductive = rgba(167, 236, 82, 0.5);
    m_lightNeutral = rgba(39, 195, 221, 0.4);
    m_lightDistractive = rgba(255, 111, 130, 0.4);
    m_productive = rgba(167, 236, 82);
    m_neutral = rgba(39, 195, 221);
    m_distractive = rgba(255, 111, 130);
    m_productiveText = rgba(110, 163, 51);
    m_neutralText = rgba(24, 129, 149);
    m_distractiveText = rgba(198, 77, 92);
}

std::optional<QFont::Weight> ThemeManager::fontWeight(int weight)
{
    static constexpr std::array<QFont::Weight, 9> weights = {QFont::Thin,   QFont::ExtraLight, QFont::Light,
                                                             QFont::Normal, QFont::Medium,     QFont::DemiBold,
                                                             QFont::Bold,   QFont::ExtraBold,  QFont::Black};
    if (weight < 0 || weight >= static_cast<int>(weights.size()))
        return std::nullopt;
    return weights[static_cast<size_t>(weight)];
}

QString ThemeManager::systemFontFamily()
{
    return QStringLiteral("DejaVu Sans");
}

std::optional<QFont> ThemeManager::systemFontOfSize(double size, int weight) const
{
    const std::optional<QFont::Weight> qtWeight = fontWeight(weight);
    if (!qtWeight)
        return std::nullopt;
    QFont font(systemFontFamily());
    font.setPixelSize(qMax(1, qRound(size)));
    font.setWeight(*qtWeight);
    return font;
}

std::optional<QColor> ThemeManager::colorForProductivity(int productivity) const
{
    switch (productivity) {
    case 1:
        return m_productive;
    case 0:
        return m_neutral;
    case -1:
        return m_distractive;
    default:
        return std::nullopt;
    }
}
