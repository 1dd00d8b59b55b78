/*
 * Checks that an error message joins path and reason, with line breaks and stray bytes in the path
 * written as escapes.
 */
#include "core/records/FileError.h"

#include <gtest/gtest.h>

namespace moltrax {
namespace {

TEST(FileError, DescribeNamesTheFileAndTheReason)
{
    EXPECT_EQ(describe({"/x/y.mtx", "Permission denied"}), "/x/y.mtx: Permission denied");
    EXPECT_EQ(describe({"/x/a\nb\xE9.mtx", "Permission denied"}), "/x/a\\nb\\xE9.mtx: Permission denied")
        << "a name that would break the message is spelt out";
}

} // namespace
} // namespace moltrax
