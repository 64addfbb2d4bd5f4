#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Reads CSV text as RFC 4180 defines it, independently of the writer under test: records end at a
// line feed (or CR LF) outside quotes; a field is either plain or enclosed in double quotes, inside
// which a doubled quote stands for one quote and commas and line breaks are text. None for text
// that breaks those rules (a quote inside a plain field, text after a closing quote, an unclosed
// quote).
class Rfc4180Reader {
public:
    static std::optional<QList<QStringList>> read(const QString& text)
    {
        QList<QStringList> records;
        QStringList record;
        QString field;
        bool quoted = false;
        bool afterClosingQuote = false;
        bool fieldStarted = false;
        const auto endField = [&] {
            record.append(field);
            field.clear();
            quoted = false;
            afterClosingQuote = false;
            fieldStarted = false;
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (quoted) {
                if (c != QLatin1Char('"')) {
                    field.append(c);
                } else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field.append(c);
                    ++i;
                } else {
                    quoted = false;
                    afterClosingQuote = true;
                }
                continue;
            }
            if (c == QLatin1Char(',')) {
                endField();
            } else if (c == QLatin1Char('\n') ||
                       (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))) {
                if (c == QLatin1Char('\r'))
                    ++i;
                endField();
                records.append(record);
                record.clear();
            } else if (afterClosingQuote) {
                return std::nullopt;
            } else if (c == QLatin1Char('"')) {
                if (fieldStarted)
                    return std::nullopt;
                quoted = true;
                fieldStarted = true;
            } else {
                field.append(c);
                fieldStarted = true;
            }
        }
        if (quoted)
            return std::nullopt;
        if (fieldStarted || afterClosingQuote || !record.isEmpty()) {
            endField();
            records.append(record);
        }
        return records;
    }
};
