#pragma once

#include <QFont>
#include <QString>

class QTextDocument;

// Measuring and restyling rich texts (QTextDocument is the styled text of this program).
class TextTools {
public:
    // Height a text needs when laid out at the width: the layout height rounded up, plus one.
    static int heightForWidth(const QTextDocument& text, double width);
    static int heightForWidth(const QString& text, const QFont& font, double width);
    // The rounding rule on its own: the height taken in single precision, rounded up, plus one.
    static int roundedLayoutHeight(double layoutHeight);

    // Replaces every character format in [start, start + length) by one that holds only the font.
    static void modifyFont(QTextDocument& text, const QFont& font, int start, int length);
    // The same for the first case-sensitive occurrence of the substring; no occurrence, no change.
    static void modifyFont(QTextDocument& text, const QFont& font, const QString& substring);
};
