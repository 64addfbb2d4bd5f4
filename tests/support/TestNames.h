#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

// Names for the cases of table tests. GoogleTest accepts only letters, digits and underscores, and
// ctest keeps its timings and its list of failures by name, so a case's name must be readable and the
// same on every run, never made of the parameter's raw bytes.
namespace TestNames {

// Any text as a name: letters, digits and underscores stay, a slash becomes an underscore, a minus
// sign "Minus", a point "Point", a blank "Blank", a comma "Comma", a plus sign "Plus", any other byte
// "_" and its value in hex; the empty text is "Empty".
inline std::string from(std::string_view text)
{
    if (text.empty())
        return "Empty";
    std::string name;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || c == '_') {
            name += c;
        } else if (c == '-') {
            name += "Minus";
        } else if (c == '.') {
            name += "Point";
        } else if (c == ' ') {
            name += "Blank";
        } else if (c == ',') {
            name += "Comma";
        } else if (c == '+') {
            name += "Plus";
        } else if (c == '/') {
            name += '_';
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "_%02X", byte);
            name += hex;
        }
    }
    return name;
}

inline std::string from(long long number)
{
    return from(std::to_string(number));
}

// The name function of a table whose cases carry their own `name`.
struct ByName {
    template <typename Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return from(std::string_view(info.param.name));
    }
};

// The same for cases whose `name` means something else and whose own name is their `label`.
struct ByLabel {
    template <typename Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return from(std::string_view(info.param.label));
    }
};

} // namespace TestNames
