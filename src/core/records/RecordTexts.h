#pragma once

#include <QString>

// Shown wherever a record has no name of its own.
inline QString noNameText()
{
    return QStringLiteral("<NO NAME>");
}
