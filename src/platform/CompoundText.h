#pragma once

#include <QByteArrayView>
#include <QString>

// COMPOUND_TEXT, the X11 text type that programs outside a UTF-8 locale, and Xlib for any text that is
// not all Latin-1, write window titles in: ISO 2022 with ASCII and the Latin-1 right half to start
// with, escape sequences that put another character set in the left (GL) or right (GR) half (the ISO
// 8859 right halves, Thai, JIS X 0201, the CJK double-byte sets), UTF-8 between ESC % G and ESC % @, and
// extended segments that name their own encoding (read when it is an ISO 8859 part, UTF-8 or ISO 10646).
namespace CompoundText {

// The text as the window shows it. A character no character set here can read becomes U+FFFD; escape
// sequences that change nothing shown (directions, unknown ones) are passed over.
QString decode(QByteArrayView bytes);

} // namespace CompoundText
