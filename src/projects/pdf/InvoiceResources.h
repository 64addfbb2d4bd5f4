#pragma once

#include "projects/pdf/InvoiceStyle.h"

#include <QFont>
#include <QHash>
#include <QString>

#include <optional>

class InvoiceRecord;

// What one export draws with: the printed texts of the invoice's language, its colour style and
// the seven fonts. Made afresh for every export; the texts file is read each time.
class InvoiceResources {
public:
    // Printed when the invoice's language has no entry in the texts file.
    static constexpr const char* fallbackLanguageCode = "en_US";

    explicit InvoiceResources(const InvoiceRecord& invoice);

    // The entry of a language code in the invoice texts file (key -> text); none when it has none.
    static std::optional<QHash<QString, QString>> translationsForLanguageCode(const QString& languageCode);
    // The language's word for a tax, the default label of a tax line; empty for an unknown language.
    static QString taxNameForLanguageCode(const QString& languageCode);
    static InvoiceBaseStyle styleForInvoice(const InvoiceRecord& invoice);

    const QString& languageCode() const { return m_languageCode; }
    const QHash<QString, QString>& texts() const { return m_texts; }
    // The text under a key; texts carry their own trailing blank or colon.
    QString text(const QString& key) const { return m_texts.value(key); }
    const InvoiceBaseStyle& style() const { return m_style; }

    const QFont& bigHeaderFont() const { return m_bigHeaderFont; }
    const QFont& infoHeaderFont() const { return m_infoHeaderFont; }
    const QFont& infoTextFont() const { return m_infoTextFont; }
    const QFont& tableTitleFont() const { return m_tableTitleFont; }
    const QFont& tableTitleSmallFont() const { return m_tableTitleSmallFont; }
    const QFont& tableItemsFont() const { return m_tableItemsFont; }
    const QFont& tableFinalFont() const { return m_tableFinalFont; }

private:
    QString m_languageCode;
    QHash<QString, QString> m_texts;
    InvoiceBaseStyle m_style;
    QFont m_bigHeaderFont;
    QFont m_infoHeaderFont;
    QFont m_infoTextFont;
    QFont m_tableTitleFont;
    QFont m_tableTitleSmallFont;
    QFont m_tableItemsFont;
    QFont m_tableFinalFont;
};
