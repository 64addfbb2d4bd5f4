#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class ColorButton;

// Which of the sixteen project colours is chosen. A colour is identified by its hex text
// ("#1F83E9", upper case); a text that is no grid colour is kept as the current colour with no
// swatch chosen.
class ColorGridSelection {
public:
    // Draws a whole number from `from` up to, not including, `to` (equal ends give `to`).
    using RandomInteger = std::function<qint64(qint64 from, qint64 to)>;

    explicit ColorGridSelection(RandomInteger random = uniformRandom());

    static const std::vector<QColor>& colors();
    // "#" and two upper-case hex digits for each of red, green and blue.
    static QString hexText(const QColor& color);
    static RandomInteger uniformRandom();

    // Chooses the swatch whose hex text equals the given one exactly; without a text, a random
    // swatch (every one of the sixteen can come up). Returns the chosen index, if any.
    std::optional<int> selectHexColor(const std::optional<QString>& hexColor);
    void selectIndex(int index);

    std::optional<int> selectedIndex() const { return m_selectedIndex; }
    std::optional<QString> currentHexColor() const { return m_currentHexColor; }

private:
    RandomInteger m_random;
    std::optional<int> m_selectedIndex;
    std::optional<QString> m_currentHexColor;
};

// The project colour picker: sixteen swatches in four rows of four, tagged 0 to 15 in the order
// of the colours. Each time it is shown it chooses its current colour again (a random one the
// first time when none was given).
class ColorGridController : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 6;

    explicit ColorGridController(QWidget* parent = nullptr,
                                 ColorGridSelection::RandomInteger random = ColorGridSelection::uniformRandom());

    std::optional<int> selectHexColor(const std::optional<QString>& hexColor);
    void selectButton(ColorButton* button);
    std::optional<QString> currentHexColor() const { return m_selection.currentHexColor(); }
    const std::vector<ColorButton*>& buttons() const { return m_buttons; }

signals:
    void colorSelected(const QString& hexColor);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showSelection();

    ColorGridSelection m_selection;
    std::vector<ColorButton*> m_buttons;
};
