/*
 * Hashes a stream of bytes with SHA-256. add() cuts its input into 64-byte blocks and holds an
 * unfinished tail in `pending`, and block() mixes each full block into `state`. hex() sends its
 * padding through the same add(), so the last blocks take the ordinary path, and then prints
 * `state`. That padding stays in the state, so bytes added after hex() would not continue the
 * message.
 */
#include "core/model/costs/Sha256.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace moltrax {

namespace {

constexpr std::array<std::uint32_t, 64> roundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

} // namespace

Sha256::Sha256() : state{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19}
{
}

void Sha256::block(const unsigned char *data)
{
    std::array<std::uint32_t, 64> w{};
    // High byte first, whatever the machine's own byte order: 61 62 63 80 gives 0x61626380.
    for (std::size_t i = 0; i < 16; ++i)
        w[i] = std::uint32_t(data[4 * i]) << 24 | std::uint32_t(data[4 * i + 1]) << 16 |
               std::uint32_t(data[4 * i + 2]) << 8 | std::uint32_t(data[4 * i + 3]);
    for (std::size_t i = 16; i < 64; ++i) {
        const std::uint32_t s0 = std::rotr(w[i - 15], 7) ^ std::rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = std::rotr(w[i - 2], 17) ^ std::rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    // Copies, not references: `state` must keep its old value through the rounds, since their
    // result is added to it below.
    auto [a, b, c, d, e, f, g, h] = state;
    for (std::size_t i = 0; i < 64; ++i) {
        const std::uint32_t s1 = std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25);
        const std::uint32_t choice = (e & f) ^ (~e & g);
        const std::uint32_t t1 = h + s1 + choice + roundConstants[i] + w[i];
        const std::uint32_t s0 = std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22);
        const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = s0 + majority;
        // From h up to a, so that each value is read before it is overwritten: e needs the old d,
        // and a comes last.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    const std::array<std::uint32_t, 8> add = {a, b, c, d, e, f, g, h};
    for (std::size_t i = 0; i < 8; ++i)
        state[i] += add[i];
}

void Sha256::add(std::string_view bytes)
{
    length += bytes.size();
    auto data = reinterpret_cast<const unsigned char *>(bytes.data());
    std::size_t left = bytes.size();
    // The held tail comes before the new bytes. It is hashed as soon as it is full, so pendingSize
    // is 0 to 63 between calls.
    if (pendingSize > 0) {
        const std::size_t take = std::min(left, pending.size() - pendingSize);
        std::memcpy(pending.data() + pendingSize, data, take);
        pendingSize += take;
        data += take;
        left -= take;
        if (pendingSize < pending.size())
            return;
        block(pending.data());
        pendingSize = 0;
    }
    for (; left >= 64; data += 64, left -= 64)
        block(data);
    if (left > 0) {
        std::memcpy(pending.data(), data, left);
        pendingSize = left;
    }
}

std::string Sha256::hex()
{
    // Taken before the padding, because add() counts the padding bytes in `length` too.
    const std::uint64_t bits = length * 8;
    const unsigned char one = 0x80;
    add(std::string_view(reinterpret_cast<const char *>(&one), 1));
    const unsigned char zero = 0;
    // Leaves the block's last 8 bytes for the length. After a 3-byte message 0x80 makes 4, and 52
    // zeros follow; after 56 bytes it makes 57, so 7 zeros end that block and 56 more start
    // another.
    while (pendingSize != 56)
        add(std::string_view(reinterpret_cast<const char *>(&zero), 1));
    std::array<unsigned char, 8> size{};
    for (std::size_t i = 0; i < 8; ++i)
        size[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
    add(std::string_view(reinterpret_cast<const char *>(size.data()), size.size()));

    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(64);
    for (std::uint32_t word : state)
        for (int shift = 28; shift >= 0; shift -= 4)
            out += digits[(word >> shift) & 0xF];
    return out;
}

std::string sha256Hex(std::string_view bytes)
{
    Sha256 hash;
    hash.add(bytes);
    return hash.hex();
}

} // namespace moltrax
