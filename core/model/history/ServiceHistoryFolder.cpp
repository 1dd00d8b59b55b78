#include "core/model/history/ServiceHistoryFolder.h"

#include "core/model/common/AsciiText.h"
#include "core/model/service/ServiceFile.h"
#include "core/model/service/ServiceWork.h"
#include "core/records/PrintableText.h"
#include "core/records/RecordReader.h"
#include "core/records/Value.h"

#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace moltrax {

namespace {

// Far beyond any service a person types; such a file is not read at all.
constexpr std::uintmax_t largestServiceFile = 16u * 1024 * 1024;

std::string inQuotes(std::string_view text)
{
    // Built by appending: GCC 12 at -O3 warns, wrongly, of overlapping copies in "\"" + text + "\"".
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    quoted.append(text);
    quoted.push_back('"');
    return quoted;
}

std::string_view tickFieldName(std::size_t field)
{
    return serviceWorkName(allServiceWork[field - serviceFirstTickField]);
}

// Why the file cannot stand in a history, or nullopt when it holds a whole service. Every service file the
// program writes holds seventeen fields a record line, its five ticks numbers.
std::optional<std::string> serviceFileProblem(const ServiceFields &read)
{
    if (read.total == 0)
        return std::string("it holds no service yet: it was created but never saved");
    if (read.lastLine != serviceFieldCount || read.total % serviceFieldCount != 0)
        return "the record is damaged or cut short: it holds " + std::to_string(read.total) +
               " fields where a service has " + std::to_string(serviceFieldCount);
    for (std::size_t field = serviceFirstTickField; field < serviceFirstTickField + allServiceWork.size(); ++field) {
        const Value &tick = read.fields[field];
        const auto number = toInt16(tick);
        if (!tick.isNone() && (!number || *number < 0 || *number > 2)) {
            std::string name(tickFieldName(field));
            name[0] = ascii::lower(name[0]);
            return "the record is damaged: its " + name + " field holds " + inQuotes(printableName(displayText(tick))) +
                   " where a tick belongs";
        }
    }
    return std::nullopt;
}

bool isServiceFileName(const std::filesystem::path &name)
{
    return ascii::folded(name.extension().string()) == serviceFileExtension;
}

} // namespace

std::expected<ServiceHistory, FileError> readServiceHistory(const std::filesystem::path &folder)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return std::unexpected(FileError{folder, error.message()});
    std::vector<NamedService> services;
    std::vector<UnreadServiceFile> unread;
    // Incremented with an error code: a folder that changes while it is listed must not throw.
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::path path = entries->path();
        if (!isServiceFileName(path.filename()))
            continue;
        std::string name = path.filename().string();
        const auto status = std::filesystem::status(path, error);
        if (error) {
            unread.push_back({std::move(name), error.message()});
            continue;
        }
        if (std::filesystem::is_directory(status)) {
            unread.push_back({std::move(name), "it is a folder, not a service file"});
            continue;
        }
        // Never open a pipe or a device: reading one could wait for ever.
        if (!std::filesystem::is_regular_file(status)) {
            unread.push_back({std::move(name), "it is not a regular file"});
            continue;
        }
        if (std::filesystem::file_size(path, error) > largestServiceFile && !error) {
            unread.push_back({std::move(name), "it is far too large to be a service file"});
            continue;
        }
        // One read gives both the check and the record.
        const auto read = readRecordFile(path, readServiceFields);
        if (!read) {
            unread.push_back({std::move(name), read.error().reason});
            continue;
        }
        if (auto problem = serviceFileProblem(*read)) {
            unread.push_back({std::move(name), std::move(*problem)});
            continue;
        }
        services.push_back({std::move(name), serviceRecordFrom(*read)});
    }
    return buildServiceHistory(std::move(services), std::move(unread));
}

} // namespace moltrax
