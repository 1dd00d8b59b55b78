/*
 * Checks SHA-256 against known digests, once through sha256Hex and then through Sha256, which
 * takes the message in pieces with add and gives the digest with hex. The result must depend on
 * the bytes alone, not on how they were divided.
 */
#include "core/model/costs/Sha256.h"

#include <gtest/gtest.h>

using namespace moltrax;

namespace {

// The test vectors of FIPS 180-4's examples and NIST's short and long messages.
TEST(Sha256, GivesTheStandardDigestsWhicheverPiecesItIsFed)
{
    struct Case {
        const char *name;
        std::string message;
        const char *digest;
    } cases[] = {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"896 bits",
         "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopq"
         "rstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {"a million a", std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        // 55 bytes leave just room for the length in the last block, 56 do not, 64 fill a block.
        {"55 bytes", std::string(55, 'x'), "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072"},
        {"56 bytes", std::string(56, 'x'), "04c26261370ee7541549d16dee320c723e3fd14671e66a099afe0a377c16888e"},
        {"64 bytes", std::string(64, 'x'), "7ce100971f64e7001e8fe5a51973ecdfe1ced42befe7ee8d5fd6219506b5393c"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(sha256Hex(c.message), c.digest) << c.name;
        // A block is 64 bytes. Pieces of 1 and 7 have to be gathered until a block is full, 64
        // fills one exactly, and 65 leaves a growing remainder to carry over.
        for (std::size_t piece : {1u, 7u, 64u, 65u}) {
            Sha256 hash;
            // substr shortens the last piece to what is left. For the empty message the loop does
            // not run, so hex must give the digest without any add.
            for (std::size_t at = 0; at < c.message.size(); at += piece)
                hash.add(std::string_view(c.message).substr(at, piece));
            EXPECT_EQ(hash.hex(), c.digest) << c.name << " in pieces of " << piece;
        }
    }
}

} // namespace
