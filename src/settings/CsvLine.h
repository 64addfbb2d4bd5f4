#pragma once

#include <QString>
#include <QStringList>

// One line of an RFC 4180 file: every field in double quotes with its own double quotes doubled,
// fields separated by commas, the line ended by one line feed. Texts that come from outside (window
// and page titles, application, category and project names) go in through text(): one that begins
// with = + - @, a tab or a carriage return gets an apostrophe in front, so a spreadsheet shows it
// instead of running it as a formula. Values the program formats itself go in through value().
class CsvLine {
public:
    CsvLine& text(const QString& text);
    CsvLine& value(const QString& value);

    QString toString() const;

    // The field as written for a text from outside.
    static QString textField(const QString& text);
    static QString quoted(const QString& field);

private:
    QStringList m_fields;
};
