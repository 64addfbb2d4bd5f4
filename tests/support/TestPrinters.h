/*
 * GoogleTest prints a value in a failure message through a PrintTo overload for its type; these
 * show strings and byte arrays quoted, string lists bracketed and comma-joined, and rectangles as
 * position and size.
 */
#pragma once

// Readable failure messages for Qt values in GoogleTest assertions.
#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& value, std::ostream* out)
{
    *out << '"' << value.toStdString() << '"';
}

inline void PrintTo(const QByteArray& value, std::ostream* out)
{
    *out << '"' << value.toStdString() << '"';
}

inline void PrintTo(const QStringList& value, std::ostream* out)
{
    *out << '[' << value.join(QStringLiteral(", ")).toStdString() << ']';
}

// As "x,y widthxheight".
inline void PrintTo(const QRect& value, std::ostream* out)
{
    *out << value.x() << ',' << value.y() << ' ' << value.width() << 'x' << value.height();
}
