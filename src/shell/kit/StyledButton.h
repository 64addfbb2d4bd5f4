#pragma once

#include <QAbstractButton>
#include <QColor>

// A push button in the theme's style: control fill, one-pixel rounded border, centred dark title,
// a translucent black overlay while pressed and half opacity while disabled. Its width follows the
// title: title width plus a padding.
class StyledButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr qint64 defaultWidthPadding = 32;
    static constexpr int defaultHeight = 21;
    static constexpr double titleSize = 14;

    explicit StyledButton(QWidget* parent = nullptr);

    // The button's identifier (kept as the "identifier" property) picks its title: the localized
    // text under that key, or no title when the identifier contains "none".
    void setIdentifier(const QString& identifier);
    QString identifier() const;

    // The only way to give the button a text; lays the title out again.
    void setTitle(const QString& title);
    QString title() const { return m_cachedTitle; }

    qint64 widthPadding() const { return m_widthPadding; }
    void setWidthPadding(qint64 padding);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);

    // Width for a title of that measured width: the width rounded to a whole number plus the padding.
    static int titledWidth(double titleWidth, qint64 padding);
    static QFont titleFont();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    void renderTitle();
    void changeButtonWidth(int width);

    QString m_cachedTitle;
    qint64 m_widthPadding = defaultWidthPadding;
    QColor m_backgroundColor;
    int m_titledWidth = 0;
};
