/*
 * Converts project records, project list lines and picture list lines to and from rows of Values,
 * and reads or writes the files that hold them. Fields have no names in a row, only positions, so
 * each function that builds a row and the one that reads it back must keep the same order.
 * Building the values is kept apart from writing them, so the formatted text and the written file
 * come from the same row.
 */
#include "core/model/projects/ProjectFile.h"

#include "core/records/RecordWriter.h"

#include <algorithm>

namespace moltrax {

namespace {

// No text becomes an empty Value rather than an empty text, so that optionalTextOf can tell the
// two apart when reading.
Value optionalText(const std::optional<std::string> &text)
{
    return text ? Value::text(*text) : Value();
}

Value optionalDateTime(const std::optional<DateTime> &dateTime)
{
    return dateTime ? Value::dateTime(*dateTime) : Value();
}

// A text field as the reader got it: a number or a date standing where a text belongs is taken as it shows.
std::string textOf(const Value &value)
{
    return value.isText() ? value.asText() : displayText(value);
}

std::optional<std::string> optionalTextOf(const Value &value)
{
    if (value.isNone())
        return std::nullopt;
    return textOf(value);
}

// Anything that isn't a date and time counts as none, unlike the text fields, which accept other
// types as they show.
std::optional<DateTime> dateTimeOf(const Value &value)
{
    if (value.isDateTime())
        return value.asDateTime();
    return std::nullopt;
}

std::string lineOf(const std::vector<Value> &values)
{
    return RecordWriter::formatLine(values);
}

} // namespace

std::vector<Value> projectFileValues(const ProjectRecord &record, ProjectForm form)
{
    std::vector<Value> values{
        Value::text(record.year),         Value::text(record.make), Value::text(record.model),
        Value::text(record.bought),       Value::text(record.sold), optionalText(record.picture),
        optionalDateTime(record.written),
    };
    // The custom texts follow the seven base fields, in the order of the array; other forms end
    // after the base fields.
    if (form == ProjectForm::Long)
        for (const std::string &text : record.custom)
            values.push_back(Value::text(text));
    return values;
}

std::string formatProjectFile(const ProjectRecord &record, ProjectForm form)
{
    return lineOf(projectFileValues(record, form));
}

// The project is the file's only line, and writing replaces what the file held.
std::expected<void, FileError> writeProjectFile(const std::filesystem::path &name, const ProjectRecord &record,
                                                ProjectForm form)
{
    const std::vector<std::vector<Value>> lines{projectFileValues(record, form)};
    return replaceFile(name, lines);
}

ProjectFields readProjectFields(RecordReader &reader, std::size_t fields)
{
    ProjectFields result;
    ProjectRecord &r = result.record;
    // The cap keeps the index into `custom` within the long form, however many fields the caller
    // asks for.
    const std::size_t wanted = std::min(fields, projectLongFieldCount);
    for (std::size_t field = 1; field <= wanted; ++field) {
        // A line that ends early is no error: the fields not reached keep their defaults.
        const std::optional<Value> value = reader.readField();
        if (!value)
            break;
        switch (field) {
        case 1:
            r.year = textOf(*value);
            break;
        case 2:
            r.make = textOf(*value);
            break;
        case 3:
            r.model = textOf(*value);
            break;
        case 4:
            r.bought = textOf(*value);
            break;
        case 5:
            r.sold = textOf(*value);
            break;
        case 6:
            r.picture = optionalTextOf(*value);
            break;
        case 7:
            r.written = dateTimeOf(*value);
            break;
        default:
            // Fields count from 1, so the first one after the seven base fields, field 8, goes to
            // custom[8 - 1 - 7], which is custom[0].
            r.custom[field - 1 - projectBaseFieldCount] = textOf(*value);
            break;
        }
        // Set after the field is stored, so `count` is the number of fields really read, and a
        // caller can tell a short line from a full one.
        result.count = field;
    }
    return result;
}

std::expected<ProjectFields, FileError> readProjectFile(const std::filesystem::path &name, std::size_t fields)
{
    return readRecordFile(name, [fields](RecordReader &reader) { return readProjectFields(reader, fields); });
}

// Strips blanks at both ends but keeps those inside, and leaves tabs alone: "  Red bike " becomes
// "Red bike". An entry that is empty or all blanks becomes "N/A".
std::string projectEntryText(std::string_view typed)
{
    const auto first = typed.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return "N/A";
    const auto last = typed.find_last_not_of(' ');
    return std::string(typed.substr(first, last - first + 1));
}

std::vector<Value> projectListValues(const ProjectListLine &line)
{
    return {
        Value::text(line.year),         Value::text(line.make), Value::text(line.model),
        Value::text(line.bought),       Value::text(line.sold), optionalText(line.pictureChoice),
        optionalDateTime(line.written),
    };
}

std::string formatProjectListLine(const ProjectListLine &line)
{
    return lineOf(projectListValues(line));
}

// Reading no field at all marks the end of the list; a line with at least one field still gives an
// entry.
std::optional<ProjectListLine> readProjectListLine(RecordReader &reader)
{
    std::array<Value, 7> fields;
    if (reader.readFields(fields) == 0)
        return std::nullopt;
    return ProjectListLine{textOf(fields[0]), textOf(fields[1]),         textOf(fields[2]),    textOf(fields[3]),
                           textOf(fields[4]), optionalTextOf(fields[5]), dateTimeOf(fields[6])};
}

// Adds to the end of the list, where writeProjectFile replaces its whole file.
std::expected<void, FileError> appendProjectListLine(const std::filesystem::path &name, const ProjectListLine &line)
{
    return appendLine(name, projectListValues(line));
}

std::expected<std::vector<ProjectListLine>, FileError> readProjectList(const std::filesystem::path &name)
{
    return readRecordFile(name, [](RecordReader &reader) {
        std::vector<ProjectListLine> lines;
        // Entries keep the file's order, and an empty file gives an empty list, not an error.
        while (auto line = readProjectListLine(reader))
            lines.push_back(std::move(*line));
        return lines;
    });
}

std::vector<Value> pictureListValues(const PictureListLine &line)
{
    return {Value::text(line.path)};
}

std::string formatPictureListLine(const PictureListLine &line)
{
    return lineOf(pictureListValues(line));
}

// Only a missing field ends the list; a field holding an empty text still gives a line.
std::optional<PictureListLine> readPictureListLine(RecordReader &reader)
{
    const std::optional<Value> field = reader.readField();
    if (!field)
        return std::nullopt;
    return PictureListLine{textOf(*field)};
}

std::expected<void, FileError> appendPictureListLine(const std::filesystem::path &name, const PictureListLine &line)
{
    return appendLine(name, pictureListValues(line));
}

} // namespace moltrax
