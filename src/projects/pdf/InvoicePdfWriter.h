#pragma once

#include <QString>

class InvoiceDocument;
class QIODevice;
class QPainter;
struct InvoiceDrawing;

// Prints invoice pages into a PDF file of US Letter pages, one PDF point per layout point. The file
// is written whole or not at all: it appears (or replaces an earlier one) only once every page is in.
class InvoicePdfWriter {
public:
    // False, with a log line, when the file cannot be written; an earlier file at path stays as it was.
    static bool write(const InvoiceDocument& document, const QString& path);

private:
    static bool paint(const InvoiceDocument& document, QIODevice& device);
    static void draw(QPainter& painter, const InvoiceDrawing& drawing);
    // Lays out the drawing's text in its rectangle and draws it: a rectangle of height 0 takes the
    // text's own height below its y; a higher one holds only the lines that fit into it.
    static void renderParagraph(QPainter& painter, const InvoiceDrawing& drawing);
};
