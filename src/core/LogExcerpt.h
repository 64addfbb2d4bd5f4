#pragma once

#include <QString>

namespace Log {

// The most characters of one text from outside the program a log line carries.
inline constexpr qsizetype excerptLength = 300;

// Text from outside the program (a window's title, a page's address, what a request says) as a log line
// carries it: its first excerptLength characters, and a mark with its whole length where it was longer.
// Any program can choose such a text and make it as long as it likes; the log it goes to must not grow
// with it.
QString excerpt(const QString& outsideText);

} // namespace Log
