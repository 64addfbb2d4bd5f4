#pragma once

#include <QString>

namespace Log {

// The most characters (UTF-16 units) of one text from outside the program a log line carries.
inline constexpr qsizetype excerptLength = 300;

// What a line break of an outside text shows as in the log.
inline constexpr char16_t lineBreakMark = u'\u23CE';

// Text from outside the program (a window's title, a page's address, what a request says) as a log line
// carries it: on one line, each line break shown as lineBreakMark, and at most its first excerptLength
// characters, cut between two characters as a reader sees them, with a mark and its whole length where
// it was longer. Any program can choose such a text and make it as long as it likes; the log it goes to
// must neither grow with it nor take a line of its making for one of the program's own.
QString excerpt(const QString& outsideText);

} // namespace Log
