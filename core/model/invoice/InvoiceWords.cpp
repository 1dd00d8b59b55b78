#include "core/model/invoice/InvoiceWords.h"

#include <algorithm>
#include <climits>

namespace moltrax {

WordBox unitedBox(const WordBox &a, const WordBox &b)
{
    if (a.w <= 0 || a.h <= 0)
        return b;
    if (b.w <= 0 || b.h <= 0)
        return a;
    // In 64 bits and clamped: a reader's boxes are small, but nothing here may overflow on any input.
    const long long left = std::min(a.x, b.x);
    const long long top = std::min(a.y, b.y);
    const long long right = std::max(static_cast<long long>(a.x) + a.w, static_cast<long long>(b.x) + b.w);
    const long long bottom = std::max(static_cast<long long>(a.y) + a.h, static_cast<long long>(b.y) + b.h);
    const auto clamped = [](long long value) { return static_cast<int>(std::min<long long>(value, INT_MAX)); };
    return {static_cast<int>(left), static_cast<int>(top), clamped(right - left), clamped(bottom - top)};
}

} // namespace moltrax
