#pragma once

#include "projects/pdf/InvoiceDocument.h"

#include <QList>

class CurrencyManager;
class InvoiceRecord;
class InvoiceResources;
class QImage;

// Where everything of an invoice goes on its US Letter pages: the logo, the parties, the title and
// the dates on the first page; the item table in pages of fixed row counts; the notes and the summary
// rows (subtotal, discount, taxes, total) under the last items; and, when there are several pages, a
// page number at the foot of each.
//
// Notes longer than their box (or than the room left above the page's bottom margin) go on
// over as many further pages as they need, so no line is ever lost below the page.
class InvoiceLayout {
public:
    // Summary rows above the total: the discount and each tax that is used, and then a subtotal row.
    // 0, 2, 3 or 4.
    static int summaryRowCount(const InvoiceRecord& invoice);
    // The item rows of each page of the table. The first page holds 12 rows, later ones 23; the last
    // page also holds the summary, or, when that does not fit, a page of its own follows (0 rows).
    static QList<int> pageRowCounts(int itemCount, int summaryRows);

    // The invoice's pages. Amounts are rounded and shown in the invoice's currency.
    static InvoiceDocument layOut(const InvoiceRecord& invoice, const InvoiceResources& resources,
                                  CurrencyManager& currencyManager, const QImage& logo);
};
