#include "core/model/gas/GasReport.h"

#include "core/records/RecordReader.h"
#include "core/records/RecordWriter.h"

#include <iterator>

namespace moltrax {

namespace {

Value text(std::string_view text)
{
    return Value::text(std::string(text));
}

} // namespace

std::vector<std::vector<Value>> gasReportLines(const GasReport &report)
{
    // No Calculate yet: both fields have no value, so two separators stand side by side.
    const auto &calculation = report.calculation;
    const Value distance = calculation ? Value::text(calculation->distanceText) : Value();
    const Value mileage = calculation ? Value::text(calculation->mileageText) : Value();
    return {
        {text(gasReportTitle), text(" " + report.date)},
        {text(gasReportSpacer)},
        {text(gasReportLead), distance, text(gasReportMilesIs)},
        {mileage, text(gasReportUnit)},
        {text(report.firstOdometer)},
        {text(report.secondOdometer)},
        {text(report.gallons)},
    };
}

std::expected<void, FileError> writeGasReport(const std::filesystem::path &name, const GasReport &report)
{
    return replaceFile(name, gasReportLines(report));
}

std::expected<GasReportFields, FileError> readGasReport(const std::filesystem::path &name)
{
    auto reader = RecordReader::open(name);
    if (!reader)
        return std::unexpected(reader.error());

    GasReportFields report;
    std::string *const targets[] = {&report.title,         &report.date,           &report.spacer,  &report.lead,
                                    &report.distance,      &report.milesIs,        &report.mileage, &report.unit,
                                    &report.firstOdometer, &report.secondOdometer, &report.gallons};
    // One group at a time, stored as it is read, so a group cut short keeps the earlier values after the cut.
    while (!reader->atEnd()) {
        std::size_t read = 0;
        for (std::string *target : targets) {
            auto field = reader->readField();
            if (!field)
                break;
            *target = displayText(*field);
            ++read;
        }
        if (read < std::size(targets))
            break;
    }
    return report;
}

} // namespace moltrax
