#pragma once

#include <QColor>
#include <QLabel>

// The labels of the report screens: the theme's system font at a pixel size and weight index
// (0..8), a text colour and an alignment.
class ReportLabel {
public:
    static QLabel* make(QWidget* parent, double size, int weight, const QColor& color,
                        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
};
