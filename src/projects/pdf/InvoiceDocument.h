#pragma once

#include "projects/pdf/InvoiceStyle.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>

// A rectangle on an invoice page in PDF points, with the origin at the bottom-left corner of the
// page and y growing upwards, as invoice layouts are usually given. A text rectangle of height 0
// is as high as its text, and its y is then the top of the text.
struct InvoiceRect {
    qreal x = 0;
    qreal y = 0;
    qreal width = 0;
    qreal height = 0;

    bool operator==(const InvoiceRect& other) const = default;
};

enum class InvoiceAlignment { left = 0, right = 1, center = 2 };

// A stretch of text in one font.
struct InvoiceTextRun {
    QString text;
    QFont font;

    bool operator==(const InvoiceTextRun& other) const = default;
};

// One thing drawn on a page: a text, a filled rectangle or the logo.
struct InvoiceDrawing {
    enum class Kind { text, fill, image };

    Kind kind = Kind::fill;
    InvoiceRect rect;
    // The colour of the text or of the fill.
    QColor colour;
    // A text: its runs, how they are aligned, and whether it is one truncated line or wraps.
    QList<InvoiceTextRun> runs;
    InvoiceAlignment alignment = InvoiceAlignment::left;
    bool singleLine = true;
    // The logo.
    QImage image;

    // The runs' texts joined.
    QString text() const;
};

struct InvoicePage {
    QList<InvoiceDrawing> drawings;
};

// The pages of one invoice as lists of drawings, in drawing order. The drawing primitives add to
// the current page; texts take the style's text colour and rules its line colour.
class InvoiceDocument {
public:
    // US Letter.
    static constexpr qreal pageWidth = 612;
    static constexpr qreal pageHeight = 792;

    // A document of one empty page.
    explicit InvoiceDocument(const InvoiceBaseStyle& style);

    const InvoiceBaseStyle& style() const { return m_style; }
    const QList<InvoicePage>& pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }
    // Adds an empty page and makes it the current one.
    void beginPage();
    // Makes an earlier page the current one again.
    void turnToPage(int pageIndex);

    // One text in one font on one line, cut with an ellipsis when too long.
    void addLabel(const QString& text, const QFont& font, const InvoiceRect& rect, InvoiceAlignment alignment);
    // Two texts joined on one line, the first in the first font and the second in the second.
    void addFirstLabel(const QString& firstText, const QFont& firstFont, const QString& secondText,
                       const QFont& secondFont, const InvoiceRect& rect, InvoiceAlignment alignment);
    // One text in one font, wrapped at words to the rectangle's width.
    void addMultilineLabel(const QString& text, const QFont& font, const InvoiceRect& rect, InvoiceAlignment alignment);
    // The image as large as the box allows with its proportions kept, at the box's top-left corner.
    void renderImage(const QImage& image, const InvoiceRect& box);
    void renderRect(const InvoiceRect& rect, const QColor& colour);
    // A rule: the rectangle filled with the style's line colour.
    void renderLine(const InvoiceRect& rect);

private:
    void addText(QList<InvoiceTextRun> runs, const InvoiceRect& rect, InvoiceAlignment alignment, bool singleLine);
    void add(InvoiceDrawing drawing);

    InvoiceBaseStyle m_style;
    QList<InvoicePage> m_pages;
    int m_currentPage = 0;
};
