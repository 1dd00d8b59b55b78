#include "core/model/GasReport.h"

#include "core/records/RecordReader.h"
#include "core/records/RecordWriter.h"

#include <array>

namespace moltrax {

namespace {

Value text(std::string_view text)
{
    return Value::text(std::string(text));
}

// No Calculate yet: the field has no value, so two separators stand side by side.
Value calculated(const std::optional<GasCalculation> &calculation, std::string GasCalculation::*member)
{
    if (!calculation)
        return {};
    return Value::text((*calculation).*member);
}

} // namespace

std::vector<std::vector<Value>> gasReportLines(const GasReport &report)
{
    return {
        {text(gasReportTitle), text(" " + report.date)},
        {text(gasReportSpacer)},
        {text(gasReportLead), calculated(report.calculation, &GasCalculation::distanceText), text(gasReportMilesIs)},
        {calculated(report.calculation, &GasCalculation::mileageText), text(gasReportUnit)},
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
