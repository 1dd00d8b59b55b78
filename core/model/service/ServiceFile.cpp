/*
 * Carries a service record to and from its file as one line of seventeen values. Saving lays the
 * members out with serviceRecordValues and replaces the whole file; loading collects raw values
 * with readServiceFields and then converts them by position in serviceRecordFrom. Nothing in the
 * file names a field, so the order in those two functions must stay the same.
 */
#include "core/model/service/ServiceFile.h"

#include "core/records/RecordReader.h"
#include "core/records/RecordWriter.h"
#include "core/records/Value.h"

#include <array>
#include <vector>

namespace moltrax {

namespace {

// A field that was never set stands for an unticked box: a new, empty file unticks every box.
std::optional<std::int16_t> tickFrom(const Value &value)
{
    // This is not the mirror of tickValue: a nullopt tick goes out as no value, and no value comes
    // back as 0, an unticked box.
    if (value.isNone())
        return 0;
    return toInt16(value);
}

Value tickValue(const std::optional<std::int16_t> &tick)
{
    if (!tick)
        return {};
    return Value::number(*tick);
}

} // namespace

std::expected<void, FileError> createServiceFile(const std::filesystem::path &path)
{
    return replaceFile(path, {});
}

std::vector<Value> serviceRecordValues(const ServiceRecord &record)
{
    std::vector<Value> line;
    line.reserve(serviceFieldCount);
    for (const std::string *text :
         {&record.dealerAddress, &record.year, &record.make, &record.model, &record.vin, &record.licencePlate})
        line.push_back(Value::text(*text));
    // The ticks must follow exactly six texts to land at indexes 6 to 10, where
    // serviceFirstTickField and serviceRecordFrom expect them.
    for (const auto *tick :
         {&record.oilChange, &record.airFilter, &record.sparkPlugs, &record.transmission, &record.regularService})
        line.push_back(tickValue(*tick));
    for (const std::string *text :
         {&record.odometer, &record.date, &record.fax, &record.phone, &record.dealership, &record.notes})
        line.push_back(Value::text(*text));
    return line;
}

std::expected<void, FileError> writeServiceFile(const std::filesystem::path &path, const ServiceRecord &record)
{
    return replaceFile(path, std::vector<std::vector<Value>>{serviceRecordValues(record)});
}

std::expected<ServiceRecord, FileError> readServiceFile(const std::filesystem::path &path)
{
    return readRecordFile(path, [](RecordReader &reader) { return serviceRecordFrom(readServiceFields(reader)); });
}

ServiceFields readServiceFields(RecordReader &reader)
{
    // The same targets serve every line, so a line cut short keeps the previous line's fields after the cut.
    ServiceFields read;
    while (!reader.atEnd()) {
        read.lastLine = reader.readFields(read.fields);
        read.total += read.lastLine;
        // A short line ends the reading, even one that gave no field at all, so the loop cannot go
        // round without progress. With a full line followed by one of 5 fields, total is 22,
        // lastLine is 5, fields 0 to 4 come from the second line and 5 to 16 from the first.
        if (read.lastLine < serviceFieldCount)
            break;
    }
    return read;
}

ServiceRecord serviceRecordFrom(const ServiceFields &read)
{
    // The indexes repeat the order of serviceRecordValues. Texts go through displayText, so a
    // field stored as another kind still gives something to show; ticks go through tickFrom and
    // may end as nullopt.
    const auto &fields = read.fields;
    ServiceRecord record;
    record.dealerAddress = displayText(fields[0]);
    record.year = displayText(fields[1]);
    record.make = displayText(fields[2]);
    record.model = displayText(fields[3]);
    record.vin = displayText(fields[4]);
    record.licencePlate = displayText(fields[5]);
    record.oilChange = tickFrom(fields[6]);
    record.airFilter = tickFrom(fields[7]);
    record.sparkPlugs = tickFrom(fields[8]);
    record.transmission = tickFrom(fields[9]);
    record.regularService = tickFrom(fields[10]);
    record.odometer = displayText(fields[11]);
    record.date = displayText(fields[12]);
    record.fax = displayText(fields[13]);
    record.phone = displayText(fields[14]);
    record.dealership = displayText(fields[15]);
    record.notes = displayText(fields[16]);
    return record;
}

} // namespace moltrax
