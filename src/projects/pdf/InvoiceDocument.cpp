/*
 * Records an invoice layout as plain data instead of painting it. Each primitive builds an
 * InvoiceDrawing and appends it to the current page, and beginPage and turnToPage choose which
 * page that is. The three label forms all go through addText, which gives the text the style's
 * text colour. renderLine reuses renderRect with the style's line colour. No text is measured or
 * wrapped here.
 */
#include "projects/pdf/InvoiceDocument.h"

#include <algorithm>

QString InvoiceDrawing::text() const
{
    QString joined;
    for (const InvoiceTextRun& run : runs)
        joined += run.text;
    return joined;
}

// m_pages(1) creates the empty page that m_currentPage 0 points at, so drawings can be added
// before any beginPage call.
InvoiceDocument::InvoiceDocument(const InvoiceBaseStyle& style) : m_style(style), m_pages(1) {}

void InvoiceDocument::beginPage()
{
    m_pages.append(InvoicePage());
    // New pages are always appended, so the current page becomes the last one.
    m_currentPage = pageCount() - 1;
}

void InvoiceDocument::turnToPage(int pageIndex)
{
    // Out-of-range indexes are clamped: -1 goes to page 0, and 5 in a three-page document goes to
    // page 2.
    m_currentPage = std::clamp(pageIndex, 0, pageCount() - 1);
}

void InvoiceDocument::addLabel(const QString& text, const QFont& font, const InvoiceRect& rect,
                               InvoiceAlignment alignment)
{
    addText({{text, font}}, rect, alignment, true);
}

void InvoiceDocument::addFirstLabel(const QString& firstText, const QFont& firstFont, const QString& secondText,
                                    const QFont& secondFont, const InvoiceRect& rect, InvoiceAlignment alignment)
{
    addText({{firstText, firstFont}, {secondText, secondFont}}, rect, alignment, true);
}

void InvoiceDocument::addMultilineLabel(const QString& text, const QFont& font, const InvoiceRect& rect,
                                        InvoiceAlignment alignment)
{
    addText({{text, font}}, rect, alignment, false);
}

void InvoiceDocument::renderImage(const QImage& image, const InvoiceRect& box)
{
    // A null or empty image draws nothing, which also keeps the divisions below from dividing by
    // zero.
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return;
    // The smaller ratio makes the image fit both sides: a 200×100 image in a 100×100 box scales by
    // 0.5 to 100×50.
    const qreal scale = std::min(box.width / image.width(), box.height / image.height());
    const qreal width = image.width() * scale;
    const qreal height = image.height() * scale;
    InvoiceDrawing drawing;
    drawing.kind = InvoiceDrawing::Kind::image;
    // Because y grows upwards, the image's y is the box's top minus the scaled height: a box at y
    // 600 with height 100 and an image 50 high give y 650.
    drawing.rect = {box.x, box.y + box.height - height, width, height};
    drawing.image = image;
    add(std::move(drawing));
}

void InvoiceDocument::renderRect(const InvoiceRect& rect, const QColor& colour)
{
    InvoiceDrawing drawing;
    drawing.kind = InvoiceDrawing::Kind::fill;
    drawing.rect = rect;
    drawing.colour = colour;
    add(std::move(drawing));
}

void InvoiceDocument::renderLine(const InvoiceRect& rect)
{
    renderRect(rect, m_style.tableLineColor());
}

void InvoiceDocument::addText(QList<InvoiceTextRun> runs, const InvoiceRect& rect, InvoiceAlignment alignment,
                              bool singleLine)
{
    InvoiceDrawing drawing;
    drawing.kind = InvoiceDrawing::Kind::text;
    drawing.rect = rect;
    drawing.colour = m_style.textColor();
    drawing.runs = std::move(runs);
    drawing.alignment = alignment;
    drawing.singleLine = singleLine;
    add(std::move(drawing));
}

void InvoiceDocument::add(InvoiceDrawing drawing)
{
    // Drawings are appended, so each page keeps them in the order the primitives were called.
    m_pages[m_currentPage].drawings.append(std::move(drawing));
}
