/*
 * Connects the Model's invoice engine to PDF output. Each export builds fresh InvoiceResources for
 * the invoice, has InvoiceLayout compose the pages, and hands them to InvoicePdfWriter.
 */
#include "projects/pdf/InvoiceGenerator.h"

#include "core/Log.h"
#include "core/money/InvoiceRecord.h"
#include "projects/pdf/InvoiceDocument.h"
#include "projects/pdf/InvoiceLayout.h"
#include "projects/pdf/InvoicePdfWriter.h"
#include "projects/pdf/InvoiceResources.h"

#include <QImage>

InvoiceGenerator::InvoiceGenerator(CurrencyManager& currencyManager) : m_currencyManager(currencyManager) {}

std::unique_ptr<InvoiceEngine> InvoiceGenerator::create(CurrencyManager& currencyManager)
{
    return std::make_unique<InvoiceGenerator>(currencyManager);
}

bool InvoiceGenerator::exportInvoice(const InvoiceRecord& invoice, const QImage& logo, const QString& path)
{
    // The writer logs its own failures, so a false result returns without a second log line;
    // success alone is logged here.
    if (!InvoicePdfWriter::write(layOutInvoice(invoice, logo), path))
        return false;
    Log::info(QStringLiteral("Invoice %1 exported to %2").arg(invoice.number(), path));
    return true;
}

InvoiceDocument InvoiceGenerator::layOutInvoice(const InvoiceRecord& invoice, const QImage& logo)
{
    const InvoiceResources resources(invoice);
    return InvoiceLayout::layOut(invoice, resources, m_currencyManager, logo);
}
