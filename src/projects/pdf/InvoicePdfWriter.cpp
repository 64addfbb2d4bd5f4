/*
 * Turns an InvoiceDocument into a PDF. write opens a QSaveFile; paint sets up a QPdfWriter on it
 * with Letter pages, no margins and 72 units per inch; and each page's drawings are dispatched by
 * kind to fills, images or text paragraphs. Layout y grows upward from the page's bottom while the
 * painter's grows downward, so every rectangle is flipped on the way.
 */
#include "projects/pdf/InvoicePdfWriter.h"

#include "core/Log.h"
#include "projects/pdf/InvoiceDocument.h"
#include "projects/pdf/InvoiceParagraph.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

// Layout points are PDF points.
constexpr int pointsPerInch = 72;

// The drawing's rectangle in the painter's coordinates, whose y runs downward from the page's top.
QRectF painterRect(const InvoiceRect& rect)
{
    // Example: a rectangle at y 700 with height 80 gets its painter top at pageHeight − 780.
    return QRectF(rect.x, InvoiceDocument::pageHeight - rect.y - rect.height, rect.width, rect.height);
}

} // namespace

bool InvoicePdfWriter::write(const InvoiceDocument& document, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        Log::error(QStringLiteral("Can't write the invoice %1: %2").arg(path, file.errorString()));
        return false;
    }
    // cancelWriting discards the partial output, so an earlier file at path stays as it was.
    if (!paint(document, file)) {
        Log::error(QStringLiteral("Can't draw the invoice %1").arg(path));
        file.cancelWriting();
        return false;
    }
    // Only commit puts the new file in place.
    if (!file.commit()) {
        Log::error(QStringLiteral("Can't write the invoice %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

bool InvoicePdfWriter::paint(const InvoiceDocument& document, QIODevice& device)
{
    QPdfWriter writer(&device);
    // At 72 dots per inch one device unit equals one layout point.
    writer.setResolution(pointsPerInch);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int page = 0; page < document.pageCount(); ++page) {
        // The painter starts on the first page; each further page is opened before its drawings.
        if (page > 0 && !writer.newPage()) {
            painter.end();
            return false;
        }
        for (const InvoiceDrawing& drawing : document.pages().at(page).drawings)
            draw(painter, drawing);
    }
    // end finishes the PDF, and its result reports whether painting succeeded.
    return painter.end();
}

void InvoicePdfWriter::draw(QPainter& painter, const InvoiceDrawing& drawing)
{
    switch (drawing.kind) {
    case InvoiceDrawing::Kind::fill:
        painter.fillRect(painterRect(drawing.rect), drawing.colour);
        break;
    case InvoiceDrawing::Kind::image:
        painter.drawImage(painterRect(drawing.rect), drawing.image);
        break;
    case InvoiceDrawing::Kind::text:
        renderParagraph(painter, drawing);
        break;
    }
}

void InvoicePdfWriter::renderParagraph(QPainter& painter, const InvoiceDrawing& drawing)
{
    const InvoiceParagraph paragraph(drawing.runs, drawing.rect.width, drawing.alignment, drawing.singleLine);
    const InvoiceRect& rect = drawing.rect;
    // A height of 0 or less means the text hangs down from y; otherwise y is the lower edge and
    // the text starts at y + height.
    const bool ownHeight = rect.height <= 0;
    const qreal top = InvoiceDocument::pageHeight - (ownHeight ? rect.y : rect.y + rect.height);
    const int lines = ownHeight ? paragraph.lineCount() : paragraph.linesFitting(rect.height);
    painter.setPen(QPen(drawing.colour, 1.0));
    paragraph.draw(painter, QPointF(rect.x, top), lines);
}
