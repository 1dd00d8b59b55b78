#pragma once

#include <array>
#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

// Where each of our files' columns stands in its header row, in any order, so that a column another program added
// is kept out of the way; the first name the header lacks otherwise.
template <std::size_t N>
std::expected<std::array<std::size_t, N>, std::string_view> findColumns(const std::vector<std::string> &header,
                                                                        const std::array<std::string_view, N> &names)
{
    std::array<std::size_t, N> at{};
    for (std::size_t k = 0; k < N; ++k) {
        std::size_t i = 0;
        while (i < header.size() && header[i] != names[k])
            ++i;
        if (i == header.size())
            return std::unexpected(names[k]);
        at[k] = i;
    }
    return at;
}

// The row's fields in the order of `names`, an empty text for a field the row is short of.
template <std::size_t N>
std::array<std::string, N> fieldsAt(const std::vector<std::string> &fields, const std::array<std::size_t, N> &at)
{
    std::array<std::string, N> row;
    for (std::size_t k = 0; k < N; ++k)
        if (at[k] < fields.size())
            row[k] = fields[at[k]];
    return row;
}

} // namespace moltrax
