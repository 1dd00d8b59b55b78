/*
 * Deletes the current gas report through the tool's state and checks both the folder and the state
 * afterwards. The calls build on each other: the first deletes the file and clears the path, and
 * the later ones find nothing left to delete.
 */
#include "core/model/gas/GasToolState.h"
#include "support/files/Bytes.h"
#include "support/files/Printers.h"
#include "support/files/TempFolder.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace moltrax;

namespace {

TEST(GasToolState, DeleteReportDeletesTheCurrentReportOnce)
{
    TempFolder folder;
    const auto path = folder / "trip.gas";
    writeBytes(path, "x");
    writeBytes(folder / "other.gas", "y");

    GasToolState state{GasCalculation{"100", "9"}, path};
    EXPECT_TRUE(deleteCurrentReport(state));
    EXPECT_EQ(state.currentReport, std::nullopt);
    EXPECT_EQ(state.lastCalculation, (GasCalculation{"100", "9"})) << "Delete Report keeps the last calculation";
    EXPECT_EQ(folder.names(), std::set<std::string>{"other.gas"});

    // No current report, or one already gone: nothing is deleted and nothing is wrong.
    EXPECT_TRUE(deleteCurrentReport(state));
    // Puts back the path of the file deleted above. A file that is already gone counts as success,
    // and the path is cleared all the same.
    state.currentReport = path;
    EXPECT_TRUE(deleteCurrentReport(state));
    EXPECT_EQ(state.currentReport, std::nullopt);
    EXPECT_EQ(folder.names(), std::set<std::string>{"other.gas"});
}

} // namespace
