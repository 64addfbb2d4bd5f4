#pragma once

#include <QValidator>

// Completes free typing of a time of day or a number of hours to hours:minutes ("9" -> "09:00",
// "930" -> "09:30", "10030" -> "100:30"). The result stays text; hours are not capped, minutes are
// capped at 59. While typing only the length is checked; the text is completed when editing ends.
class HoursFormatter : public QValidator {
    Q_OBJECT
public:
    static constexpr int maxPartialLength = 6;

    explicit HoursFormatter(QObject* parent = nullptr);

    // The result for every input that cannot be read.
    static QString defaultValue() { return QStringLiteral("00:00"); }
    static QString formatString(const QString& text);
    static bool isPartialStringValid(const QString& partial);

    // Too long: refused with a beep. Already complete: acceptable. Otherwise completed by fixup().
    State validate(QString& input, int& position) const override;
    void fixup(QString& input) const override;
};
