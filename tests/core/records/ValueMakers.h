#pragma once

#include "core/records/Value.h"
#include "support/files/Printers.h"

#include <string>

// Short names for the values the record tests write and expect.
namespace moltrax {

inline Value text(std::string s)
{
    return Value::text(std::move(s));
}

inline Value num(double n)
{
    return Value::number(n);
}

inline Value date(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return Value::dateTime({y, mo, d, h, mi, s});
}

} // namespace moltrax
