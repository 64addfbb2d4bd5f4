#include "shell/kit/ColorGrid.h"

#include "core/Tools.h"
#include "shell/ColorConversion.h"
#include "shell/kit/ColorButton.h"

#include <QGridLayout>

ColorGridSelection::ColorGridSelection(RandomInteger random) : m_random(std::move(random)) {}

const std::vector<QColor>& ColorGridSelection::colors()
{
    static const std::vector<QColor> palette = {
        QColor(255, 229, 59),  QColor(255, 143, 41), QColor(219, 79, 29),  QColor(154, 17, 11),
        QColor(255, 167, 251), QColor(254, 93, 196), QColor(255, 11, 155), QColor(168, 3, 141),
        QColor(186, 197, 252), QColor(31, 131, 233), QColor(0, 76, 158),   QColor(0, 22, 67),
        QColor(162, 255, 191), QColor(0, 237, 201),  QColor(52, 175, 63),  QColor(0, 95, 15),
    };
    return palette;
}

QString ColorGridSelection::hexText(const QColor& color)
{
    return Tools::hexStringFromColor(ColorConversion::fromQColor(color));
}

ColorGridSelection::RandomInteger ColorGridSelection::uniformRandom()
{
    return [](qint64 from, qint64 to) { return Tools::getRandomIntegerFrom(from, to); };
}

std::optional<int> ColorGridSelection::selectHexColor(const std::optional<QString>& hexColor)
{
    const auto count = static_cast<qint64>(colors().size());
    if (!hexColor) {
        // The upper end is left out of the draw, so it is the count itself, not the last index.
        const qint64 index = m_random(0, count);
        selectIndex(static_cast<int>(qBound<qint64>(0, index, count - 1)));
        return m_selectedIndex;
    }
    for (int index = 0; index < count; ++index) {
        if (hexText(colors()[static_cast<size_t>(index)]) == *hexColor) {
            selectIndex(index);
            return index;
        }
    }
    m_selectedIndex.reset();
    m_currentHexColor = *hexColor;
    return std::nullopt;
}

void ColorGridSelection::selectIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(colors().size()))
        return;
    m_selectedIndex = index;
    m_currentHexColor = hexText(colors()[static_cast<size_t>(index)]);
}

ColorGridController::ColorGridController(QWidget* parent, ColorGridSelection::RandomInteger random)
    : QWidget(parent), m_selection(std::move(random))
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    const std::vector<QColor>& colors = ColorGridSelection::colors();
    for (size_t tag = 0; tag < colors.size(); ++tag) {
        auto* button = new ColorButton(this);
        button->setProperty("tag", static_cast<int>(tag));
        button->setBackgroundColor(colors[tag]);
        button->setFixedSize(button->sizeHint());
        connect(button, &ColorButton::clicked, this, [this, button] { selectButton(button); });
        layout->addWidget(button, static_cast<int>(tag) / 4, static_cast<int>(tag) % 4);
        m_buttons.push_back(button);
    }
}

std::optional<int> ColorGridController::selectHexColor(const std::optional<QString>& hexColor)
{
    const std::optional<int> chosen = m_selection.selectHexColor(hexColor);
    showSelection();
    return chosen;
}

void ColorGridController::selectButton(ColorButton* button)
{
    m_selection.selectIndex(button->property("tag").toInt());
    showSelection();
    if (const std::optional<QString> hex = m_selection.currentHexColor())
        emit colorSelected(*hex);
}

void ColorGridController::showSelection()
{
    const std::optional<int> selected = m_selection.selectedIndex();
    for (ColorButton* button : m_buttons)
        button->setChecked(selected && button->property("tag").toInt() == *selected);
}

void ColorGridController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    selectHexColor(m_selection.currentHexColor());
}
