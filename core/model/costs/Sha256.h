#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace moltrax {

// SHA-256 (FIPS 180-4), fed in pieces so a large file need not be whole in memory.
class Sha256 {
public:
    Sha256();
    void add(std::string_view bytes);
    // The digest as 64 lowercase hexadecimal digits; the object is spent afterwards.
    std::string hex();

private:
    void block(const unsigned char *data);

    std::array<std::uint32_t, 8> state;
    std::array<unsigned char, 64> pending{};
    std::size_t pendingSize = 0;
    std::uint64_t length = 0; // in bytes
};

// The digest of `bytes` in one go.
std::string sha256Hex(std::string_view bytes);

} // namespace moltrax
