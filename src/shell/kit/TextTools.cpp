#include "shell/kit/TextTools.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

int TextTools::roundedLayoutHeight(double layoutHeight)
{
    return static_cast<int>(std::ceil(static_cast<float>(layoutHeight))) + 1;
}

int TextTools::heightForWidth(const QTextDocument& text, double width)
{
    if (text.isEmpty())
        return roundedLayoutHeight(0.0);
    // Measure a copy so the caller's document keeps its own width and margins.
    std::unique_ptr<QTextDocument> copy(text.clone());
    copy->setDocumentMargin(0);
    copy->setTextWidth(width);
    return roundedLayoutHeight(copy->size().height());
}

int TextTools::heightForWidth(const QString& text, const QFont& font, double width)
{
    QTextDocument document;
    document.setDefaultFont(font);
    document.setPlainText(text);
    return heightForWidth(document, width);
}

void TextTools::modifyFont(QTextDocument& text, const QFont& font, int start, int length)
{
    if (start < 0 || length <= 0)
        return;
    QTextCursor cursor(&text);
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFont(font);
    cursor.setCharFormat(format);
}

void TextTools::modifyFont(QTextDocument& text, const QFont& font, const QString& substring)
{
    if (substring.isEmpty())
        return;
    const int start = static_cast<int>(text.toPlainText().indexOf(substring, 0, Qt::CaseSensitive));
    if (start < 0)
        return;
    modifyFont(text, font, start, static_cast<int>(substring.size()));
}
