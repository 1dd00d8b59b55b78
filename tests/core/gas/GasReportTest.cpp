/*
 * Checks the gas report file in both directions: the exact bytes written for a set of boxes, and
 * the fields read back from whole, repeated, cut and empty files. Writing takes a GasReport, whose
 * calculation may be absent, while reading gives a GasReportFields of plain texts. The last test
 * covers failures, which come back as a FileError with the path and the system's reason.
 */
#include "core/model/gas/GasReport.h"
#include "core/model/gas/GasCalculation.h"
#include "support/files/Bytes.h"
#include "support/files/FileSizeLimit.h"
#include "support/files/Printers.h"
#include "support/files/SampleRecords.h"
#include "support/files/TempFolder.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace moltrax;

namespace {

// No calculation yet: the second member stays empty until Calculate has run.
const GasReport initialBoxes{"8/11/2012", std::nullopt, "65000", "65100", "10.38"};

TEST(GasReport, WrittenByteForByteBeforeAndAfterCalculate)
{
    TempFolder folder;
    const auto path = folder / "trip.gas";

    ASSERT_TRUE(writeGasReport(path, initialBoxes));
    EXPECT_EQ(readBytes(path), uncalculatedGasReport);

    GasReport calculated = initialBoxes;
    // Only the calculation changes between the two writes, and the second write replaces the first
    // report instead of adding to it.
    calculated.calculation = calculateGasMileage("65000", "65100", "10.38", ".");
    ASSERT_TRUE(writeGasReport(path, calculated));
    EXPECT_EQ(readBytes(path), calculatedGasReport);
}

TEST(GasReport, ClearedBoxesAreWrittenAsEmptyTextsBesideTheEarlierResult)
{
    TempFolder folder;
    const auto path = folder / "trip.gas";
    // The result 100 and 9 is written as given and not worked out again from the boxes, which are
    // empty here.
    ASSERT_TRUE(writeGasReport(path, {"8/11/2012", GasCalculation{"100", "9"}, "", "", ""}));
    EXPECT_EQ(readBytes(path), gasReportHeadLines +
                                   "\"The calculated average miles per gallon of gas for \",\"100\",\" miles is\"\r\n"
                                   "\"9\",\"mpg\"\r\n"
                                   "\"\"\r\n\"\"\r\n\"\"\r\n");
}

TEST(GasReport, OpenReadsTheLastGroupOfElevenFields)
{
    const std::string &uncalculated = uncalculatedGasReport;
    // Members not set here keep their default values, so the comparison also covers the fixed
    // texts of the report. The date starts with a space because that space is part of the quoted
    // field in the file.
    GasReportFields calculated;
    calculated.date = " 8/11/2012";
    calculated.distance = "100";
    calculated.milesIs = " miles is";
    calculated.mileage = "9";
    calculated.firstOdometer = "65000";
    calculated.secondOdometer = "65100";
    calculated.gallons = "10.38";
    // Before any Calculate the two results are read as empty texts, while the boxes are already
    // filled.
    GasReportFields notCalculated = calculated;
    notCalculated.distance = "";
    notCalculated.mileage = "";
    // The first group of a file cut short in its fourth line keeps the fresh values after the cut.
    GasReportFields cutShort;
    cutShort.date = " 8/11/2012";
    cutShort.distance = "100";
    cutShort.milesIs = " miles is";
    cutShort.mileage = "9";

    struct Case {
        const char *name;
        std::string bytes;
        GasReportFields fields;
    };
    TempFolder written;
    ASSERT_TRUE(
        writeGasReport(written / "trip.gas", {"8/11/2012", GasCalculation{"100", "9"}, "65000", "65100", "10.38"}));
    const std::string calculatedBytes = readBytes(written / "trip.gas");
    // With two whole reports in a file the later one wins. A second report that is cut short does
    // not replace any field of the whole one before it, but a first report that is cut short still
    // gives the fields it has. An empty file gives the defaults and is not an error.
    const Case cases[] = {
        {"after Calculate", calculatedBytes, calculated},
        {"before any Calculate", uncalculated, notCalculated},
        {"two reports", uncalculated + calculatedBytes, calculated},
        {"second report cut short", calculatedBytes + gasReportHeadLines, calculated},
        {"cut short in its first report", calculatedBytes.substr(0, calculatedBytes.find("\"mpg\"")), cutShort},
        {"empty file", "", GasReportFields{}},
    };
    for (const Case &c : cases) {
        TempFolder folder;
        writeBytes(folder / "report", c.bytes); // no ".gas": the name is taken as it stands
        EXPECT_EQ(readGasReport(folder / "report"), c.fields) << c.name;
    }
}

TEST(GasReport, FailuresNameTheFileAndLeaveTheOldOneWhole)
{
    TempFolder folder;
    const auto path = folder / "trip.gas";
    const auto missing = readGasReport(path);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), (FileError{path, "No such file or directory"}));

    EXPECT_EQ(writeGasReport(folder / "nowhere" / "trip.gas", initialBoxes),
              std::unexpected(FileError{folder / "nowhere" / "trip.gas", "No such file or directory"}));

    ASSERT_TRUE(writeGasReport(path, initialBoxes));
    const std::string old = readBytes(path);
    {
        // Half the old size is too little for the new report, so the write fails partway with
        // "File too large". The limit lasts only for this block.
        FileSizeLimit limit(old.size() / 2);
        EXPECT_EQ(writeGasReport(path, {"8/11/2012", GasCalculation{"100", "9"}, "1", "2", "3"}),
                  std::unexpected(FileError{path, "File too large"}));
    }
    // The failed write must not touch the earlier report, so a user who runs out of space still
    // has it.
    EXPECT_EQ(readBytes(path), old);
    // No partial or temporary file may stay behind in the folder either.
    EXPECT_EQ(folder.names(), std::set<std::string>{"trip.gas"});
}

} // namespace
