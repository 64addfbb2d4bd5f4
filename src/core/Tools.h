#pragma once

#include "core/Alert.h"
#include "core/RgbaColor.h"

#include <QList>
#include <QPointF>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <utility>

// Small helpers every part of the program reaches for: text matching, a random number, colours as
// hexadecimal text, folder and file checks, the standard alerts, digests and line handling.
// A null QString stands for a missing text.
class Tools {
public:
    // Text matching, literal and case-sensitive; an empty part is never contained.
    static bool stringIsEqualToAny(const QString& text, const QStringList& candidates);
    static bool stringContainsAny(const QString& text, const QStringList& parts);
    static bool stringEndsWith(const QString& text, const QString& suffix);
    static double distanceBetween(const QPointF& a, const QPointF& b);

    // Random values.
    // A uniform integer in [from, to), or to when both are equal, or from when to is below from.
    static qint64 getRandomIntegerFrom(qint64 from, qint64 to);
    // Truncates (does not round) to that many decimals.
    static float round(float value, int decimals);

    // Files and folders.
    // True when a folder is there or could be made (with every missing parent); a file in the way
    // or a failure logs and gives false.
    static bool directoryExistsOrCreated(const QString& path);
    // The most bytes a file name may take on the file systems in use (UTF-8).
    static constexpr qsizetype maxFileNameBytes = 255;
    // A file name made from a text (an invoice number, a title) that every file system and desktop
    // save panel takes: each run of the characters / \ : * ? " < > |, control characters and halves of
    // a surrogate pair without their other half becomes one "-"; leading dots (which hide a file) and
    // blanks, and trailing dots and blanks, are dropped. The fallback when nothing is left. The
    // extension (".pdf") follows; a text too long for a file name is cut so that the whole name takes
    // at most maxFileNameBytes in UTF-8, between two characters as a reader sees them (TextCut).
    static QString fileNameFrom(const QString& text, const QString& fallback, const QString& extension = QString());

    // Alerts. Protective alerts put the action first and the cancel button second; Escape and Return
    // both choose cancel, so the action needs a click.
    static Alert createProtectiveAlert(const QString& message, const QString& description, const QString& actionText,
                                       const QString& cancelText);
    static Alert createDeletionAlert(const QString& message, const QString& description);
    // A notice with one Close button, which Return and Escape both press; critical for a failure.
    static Alert createNoticeAlert(const QString& message, const QString& description,
                                   AlertStyle style = AlertStyle::informational);
    // Save, cancel, don't save; Return saves and Escape cancels.
    static Alert createSavingAlert(const QString& message, const QString& description);

    // Colours as "#RRGGBB".
    static QString hexStringFromColor(const RgbaColor& color);
    // Reads "#rrggbb" in either case, the number sign optional; a text with fewer than six
    // characters logs and gives opaque black.
    static RgbaColor colorWithHexString(const QString& text);
    // One component from part of a hex text: a part of another length than 2 is doubled ("F" reads
    // as "FF"); a part that is not hexadecimal reads as 0.
    static double colorComponentFrom(const QString& text, int start, int length);

    // MD5 of the text's UTF-8 bytes up to a first zero byte, as 32 lower-case hex digits.
    static QString md5FromString(const QString& text);
    // The machine's identity, none when the system has none.
    static std::optional<QString> getSystemUUID();

    // Lines. Line breaks are \n, \r, \r\n (one break), vertical tab, form feed, U+0085, U+2028, U+2029.
    static bool isLineBreak(QChar c);
    static QStringList linesOf(const QString& text);
    // The first count lines joined by "\n" when the text has more; the text itself otherwise.
    static QString stringByTrimmingToLineCount(const QString& text, int count);
};
