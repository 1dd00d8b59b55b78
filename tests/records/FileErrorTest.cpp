/*
 * Pins the text describe() gives: the path, a colon and a space, then the reason.
 */
#include "core/records/FileError.h"

#include <gtest/gtest.h>

namespace moltrax {
namespace {

TEST(FileError, DescribeNamesTheFileAndTheReason)
{
    EXPECT_EQ(describe({"/x/y.mtx", "Permission denied"}), "/x/y.mtx: Permission denied");
}

} // namespace
} // namespace moltrax
