#pragma once

#include <QAbstractButton>
#include <QImage>

// One tab of the main window's toolbar: an icon and a label that read as a tab joined to the
// screen below when the button is on, and as light text on the dark bar when it is off. Each click
// toggles it; the toolbar keeps exactly one button on. Both looks are drawn once into pictures
// and again only when the window moves to a sharper screen.
class ToolbarButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int buttonHeight = 40;
    // Left inset of the icon, and right inset after the label.
    static constexpr int horizontalPadding = 15;
    // Between the icon and the label.
    static constexpr int iconTextGap = 8;
    static constexpr int cornerRadius = 3;
    // Offsets from the button's bottom edge: the off look sits 4 pixels higher than the on look.
    static constexpr int activeIconBottom = 9;
    static constexpr int activeTextBottom = 12;
    static constexpr int inactiveIconBottom = 13;
    static constexpr int inactiveTextBottom = 16;

    // The identifier ("dashboard.btn" ...) names the label ("toolbar.<identifier>") and the icons.
    ToolbarButton(const QString& identifier, int leftPadding, QWidget* parent = nullptr);

    QString identifier() const { return m_identifier; }
    QString label() const { return m_label; }
    int buttonWidth() const { return m_width; }
    int textLeftPadding() const { return m_textLeftPadding; }
    const QImage& activeImage() const { return m_activeImage; }
    const QImage& inactiveImage() const { return m_inactiveImage; }
    double scaleFactor() const { return m_scaleFactor; }

    // Draws the on and off pictures for the window's current pixel ratio.
    void createLayers();

    // The icon stem of a button identifier ("dashboard.btn" -> "overview"); empty for an unknown one.
    static QString iconStem(const QString& identifier);
    // The picture name of the on ("<stem>-icon") or off ("<stem>-disabled-icon") icon.
    static QString activeIcon(const QString& stem, bool active);
    // The button's width for a label and an icon of these widths.
    static int widthFor(double textWidth, double iconWidth);
    // The text colour of the off look.
    static QColor inactiveTextColor();

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override { return {m_width, buttonHeight}; }

private:
    QImage createColoredBackground(const QColor& color) const;
    void drawContent(QImage& image, const QImage& icon, int iconBottom, const QColor& textColor, int textBottom) const;
    double currentScaleFactor() const;

    QString m_identifier;
    QString m_label;
    QImage m_activeIcon;
    QImage m_inactiveIcon;
    QImage m_activeImage;
    QImage m_inactiveImage;
    int m_textLeftPadding = 0;
    int m_width = 0;
    double m_scaleFactor = 0;
};
