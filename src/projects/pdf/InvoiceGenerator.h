#pragma once

#include "tracking/ModelEngines.h"

#include <memory>

class CurrencyManager;
class InvoiceDocument;

// Turns one invoice into a PDF file of US Letter pages, in the invoice's language, colour style and
// currency. One generator lives as long as the Model; every export reads the texts and makes its
// fonts afresh, and keeps nothing afterwards.
class InvoiceGenerator final : public InvoiceEngine {
public:
    // The longest sender and recipient blocks and notes the invoice editor lets the user type.
    static constexpr qint64 senderAndRecipientLineLimit = 5;
    static constexpr qint64 noteLineLimit = 8;

    explicit InvoiceGenerator(CurrencyManager& currencyManager);
    // The generator the application gives the Model.
    static std::unique_ptr<InvoiceEngine> create(CurrencyManager& currencyManager);

    qint64 maxLines() const override { return senderAndRecipientLineLimit; }
    qint64 maxNoteLines() const override { return noteLineLimit; }
    bool exportInvoice(const InvoiceRecord& invoice, const QImage& logo, const QString& path) override;

    // The pages exportInvoice prints.
    InvoiceDocument layOutInvoice(const InvoiceRecord& invoice, const QImage& logo);

private:
    CurrencyManager& m_currencyManager;
};
