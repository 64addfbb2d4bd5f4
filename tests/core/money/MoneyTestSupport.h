#pragma once

#include "LogCapture.h"
#include "core/money/Decimal.h"

#include <gtest/gtest.h>

// A decimal from plain text; text that does not parse fails the test and gives 0.
inline Decimal dec(const char* text)
{
    const std::optional<Decimal> value = Decimal::fromString(QString::fromLatin1(text));
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(Decimal());
}
