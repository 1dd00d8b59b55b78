/*
 * Pins the order of the table that ties custom fields to their boxes by spot checks, then walks it
 * for repeated names and multi-line boxes.
 */
#include "ui/custom/CustomBindings.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <vector>

using namespace moltrax;

TEST(CustomBindings, CustomFieldsAreTheCustomizationBoxesInFileOrder)
{
    // The table starts at field 8, so field 22 is entry 14; a smaller number would wrap round.
    auto boxOfField = [](std::size_t field) { return std::string_view(customBindings[field - 8].box); };
    EXPECT_EQ(boxOfField(8), "txtYeard");
    EXPECT_EQ(boxOfField(22), "txtShifting");   // last of the engine
    EXPECT_EQ(boxOfField(23), "txtMolding");    // first of the painting
    EXPECT_EQ(boxOfField(34), "txtHandlebars"); // first of the accessories
    EXPECT_EQ(boxOfField(49), "txtForksType");
    EXPECT_EQ(boxOfField(51), "txtWheelMake");
    EXPECT_EQ(boxOfField(55), "txtBrakes");
    std::set<std::string_view> names;
    std::vector<std::string_view> multiLine;
    for (const CustomBinding &binding : customBindings) {
        names.insert(binding.box);
        if (binding.multiLine)
            multiLine.push_back(binding.box);
    }
    // Fields 8 to 55 make 48; the set drops repeats, so a duplicate would leave fewer.
    EXPECT_EQ(names.size(), 48u) << "a box name is listed twice";
    EXPECT_EQ(multiLine,
              (std::vector<std::string_view>{"txtSpecialPaint", "txtModifications", "txtForksBuilder", "txtBrakes"}));
}
