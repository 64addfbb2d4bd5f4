#pragma once

#include "projects/pdf/InvoiceDocument.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <memory>

class QPainter;
class QTextLayout;

// A text laid out the way an invoice prints it in a given width: either one line that ends in an
// ellipsis when it is too long, or lines wrapped at words (inside a word only when the word alone is
// wider than the line). Lines stack from the top, each as high as the largest font on it, and each
// is aligned on its own.
class InvoiceParagraph {
public:
    InvoiceParagraph(const QList<InvoiceTextRun>& runs, qreal width, InvoiceAlignment alignment, bool singleLine);
    ~InvoiceParagraph();
    InvoiceParagraph(const InvoiceParagraph&) = delete;
    InvoiceParagraph& operator=(const InvoiceParagraph&) = delete;

    // The text as laid out: line breaks of a wrapped text become line separators, those of a single
    // line blanks, and a line cut short ends in an ellipsis.
    const QString& text() const { return m_text; }
    int lineCount() const;
    // The height of the first `lines` lines; of every line when `lines` is negative.
    qreal height(int lines = -1) const;
    // How many lines, counted from the first, fit into the height.
    int linesFitting(qreal height) const;
    // Where in text() a line begins; the text's length for a line past the last.
    int textStartOfLine(int line) const;
    // The widest line's width, without trailing blanks.
    qreal naturalWidth() const;
    // Draws the first `lines` lines with the top-left corner of the paragraph at topLeft (the
    // painter's own coordinates, y downward), in the painter's pen colour.
    void draw(QPainter& painter, const QPointF& topLeft, int lines) const;

private:
    void layOut(const QList<InvoiceTextRun>& runs);

    qreal m_width;
    InvoiceAlignment m_alignment;
    bool m_singleLine;
    QString m_text;
    std::unique_ptr<QTextLayout> m_layout;
};
