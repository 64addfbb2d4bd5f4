/*
 * Gathers what one export needs beyond the invoice's data. The texts come from a JSON resource
 * keyed by language code, falling back to fallbackLanguageCode when the invoice's language has
 * none. Fonts are made at fixed pixel sizes, and the colour style comes from the invoice's style
 * setting. A file that cannot be read or parsed is logged and treated as having no languages.
 */
#include "projects/pdf/InvoiceResources.h"

#include "core/Log.h"
#include "core/money/InvoiceRecord.h"
#include "projects/pdf/InvoiceFonts.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString textsPath = QStringLiteral(":/invoice/InvoiceStrings.json");

// Each call reads and parses the file afresh; any failure is logged and gives an empty object.
QJsonObject readTextsFile()
{
    QFile file(textsPath);
    if (!file.open(QIODevice::ReadOnly)) {
        Log::error(QStringLiteral("Can't read the invoice texts %1").arg(textsPath));
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject()) {
        Log::error(QStringLiteral("Can't parse the invoice texts: %1").arg(error.errorString()));
        return {};
    }
    return document.object();
}

} // namespace

InvoiceResources::InvoiceResources(const InvoiceRecord& invoice)
    : m_languageCode(invoice.languageCode()), m_style(styleForInvoice(invoice))
{
    std::optional<QHash<QString, QString>> texts = translationsForLanguageCode(m_languageCode);
    if (!texts) {
        Log::error(QStringLiteral("No invoice texts for the language %1; the invoice is printed in English")
                       .arg(m_languageCode));
        texts = translationsForLanguageCode(QString::fromLatin1(fallbackLanguageCode));
    }
    // If the fallback language is missing too, the texts stay empty and every lookup finds
    // nothing.
    m_texts = texts.value_or(QHash<QString, QString>());

    // The families are registered before any font is made, so the faces below can resolve to them.
    InvoiceFonts::makeAvailable();
    m_bigHeaderFont = InvoiceFonts::font(true, 27);
    m_infoHeaderFont = InvoiceFonts::font(true, 16);
    m_infoTextFont = InvoiceFonts::font(false, 13);
    m_tableTitleFont = InvoiceFonts::font(true, 13);
    m_tableTitleSmallFont = InvoiceFonts::font(true, 11);
    m_tableItemsFont = InvoiceFonts::font(false, 12);
    m_tableFinalFont = InvoiceFonts::font(true, 14);
}

std::optional<QHash<QString, QString>> InvoiceResources::translationsForLanguageCode(const QString& languageCode)
{
    const QJsonValue entry = readTextsFile().value(languageCode);
    if (!entry.isObject())
        return std::nullopt;
    QHash<QString, QString> texts;
    const QJsonObject object = entry.toObject();
    // Values that are not strings become empty strings.
    for (auto it = object.begin(); it != object.end(); ++it)
        texts.insert(it.key(), it.value().toString());
    return texts;
}

QString InvoiceResources::taxNameForLanguageCode(const QString& languageCode)
{
    const std::optional<QHash<QString, QString>> texts = translationsForLanguageCode(languageCode);
    // Empty when the language has no texts or no "tax" entry.
    return texts ? texts->value(QStringLiteral("tax")) : QString();
}

InvoiceBaseStyle InvoiceResources::styleForInvoice(const InvoiceRecord& invoice)
{
    // Any style other than styleGrayscale gets the base colours.
    if (invoice.style() == InvoiceRecord::styleGrayscale)
        return InvoiceGrayscaleStyle();
    return InvoiceBaseStyle();
}
