#pragma once

#include <QColor>

// The four colours an invoice is drawn with. The base style bands the table in green; the grayscale
// style differs only in its two band colours.
class InvoiceBaseStyle {
public:
    InvoiceBaseStyle() : InvoiceBaseStyle(QColor(201, 231, 129), QColor(239, 248, 217)) {}

    // Every text.
    const QColor& textColor() const { return m_textColor; }
    // The band behind the column titles.
    const QColor& tableHeaderBackground() const { return m_tableHeaderBackground; }
    // The band behind the amount column.
    const QColor& tableAmountBackground() const { return m_tableAmountBackground; }
    // The rules under the rows.
    const QColor& tableLineColor() const { return m_tableLineColor; }

protected:
    InvoiceBaseStyle(const QColor& tableHeaderBackground, const QColor& tableAmountBackground)
        : m_tableHeaderBackground(tableHeaderBackground), m_tableAmountBackground(tableAmountBackground)
    {
    }

private:
    QColor m_textColor{35, 31, 32};
    QColor m_tableHeaderBackground;
    QColor m_tableAmountBackground;
    QColor m_tableLineColor{186, 186, 186};
};

class InvoiceGrayscaleStyle : public InvoiceBaseStyle {
public:
    InvoiceGrayscaleStyle() : InvoiceBaseStyle(QColor(215, 215, 215), QColor(237, 237, 237)) {}
};
