#pragma once

#include "core/money/CurrencyManager.h"
#include "core/money/InvoiceRecord.h"
#include "projects/pdf/InvoiceDocument.h"

#include <QImage>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <optional>

namespace InvoiceTestSupport {

// What a test invoice carries besides its items.
struct InvoiceSetup {
    int itemCount = 3;
    quint64 discountType = InvoiceRecord::amountTypeNone;
    quint64 firstTaxType = InvoiceRecord::amountTypeNone;
    QString firstTaxName;
    quint64 secondTaxType = InvoiceRecord::amountTypeNone;
    QString languageCode = QStringLiteral("en_US");
    QString currencyCode = QStringLiteral("USD");
    bool useCurrencyCode = false;
    quint64 style = InvoiceRecord::styleBaseColours;
    QString notes = QStringLiteral("Thank you for your business.");
};

// A sealed invoice "2026-041" from Ada Studio to Client Ltd whose items are "Item 1", "Item 2"...,
// each 1 h 30 min at 40 (60.00 each); a discount is 10 %, taxes 7.5 %.
inline InvoiceRecord invoice(const InvoiceSetup& setup)
{
    InvoiceRecord record(12, false, 7, false);
    record.setupNumber(QStringLiteral("2026-041"), QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"));
    record.setupFromInfo(QStringLiteral("Ada Studio\nMain Street 1\n10115 Berlin"),
                         QStringLiteral("Client Ltd\nHarbour Road 7\n20457 Hamburg"), setup.notes);
    record.setupDiscountType(setup.discountType, Decimal(10));
    record.setupFirstTaxType(setup.firstTaxType, *Decimal::fromString(u"7.5"), setup.firstTaxName);
    record.setupSecondTaxType(setup.secondTaxType, *Decimal::fromString(u"7.5"), QString());
    QList<InvoiceItem> items;
    for (int index = 1; index <= setup.itemCount; ++index)
        items.append(InvoiceItem(QStringLiteral("Item %1").arg(index), 5400, Decimal(40), true));
    record.setupInvoicedRanges({}, items, InvoiceRecord::itemsModeManual);
    record.setupCurrencyCode(setup.currencyCode, false, setup.useCurrencyCode);
    record.setupLanguageCode(setup.languageCode, setup.style);
    record.seal();
    return record;
}

// A plain logo picture of the colour.
inline QImage logo(int width, int height, QColor colour = QColor(200, 30, 30))
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The text drawings of a page, in drawing order.
inline QList<InvoiceDrawing> texts(const InvoicePage& page)
{
    QList<InvoiceDrawing> found;
    for (const InvoiceDrawing& drawing : page.drawings) {
        if (drawing.kind == InvoiceDrawing::Kind::text)
            found.append(drawing);
    }
    return found;
}

// The first text drawing of a page with exactly this text; a failure and none when there is none.
inline std::optional<InvoiceDrawing> textDrawing(const InvoicePage& page, const QString& text)
{
    for (const InvoiceDrawing& drawing : page.drawings) {
        if (drawing.kind == InvoiceDrawing::Kind::text && drawing.text() == text)
            return drawing;
    }
    ADD_FAILURE() << "no text \"" << text.toStdString() << "\" on the page";
    return std::nullopt;
}

// The fill drawings of a page in one colour.
inline QList<InvoiceRect> fills(const InvoicePage& page, const QColor& colour)
{
    QList<InvoiceRect> found;
    for (const InvoiceDrawing& drawing : page.drawings) {
        if (drawing.kind == InvoiceDrawing::Kind::fill && drawing.colour == colour)
            found.append(drawing.rect);
    }
    return found;
}

} // namespace InvoiceTestSupport

inline void PrintTo(const InvoiceRect& rect, std::ostream* out)
{
    *out << '(' << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << ')';
}
