// Any bytes at all, read as a record file, a project file, the two list files and a service file. Nothing may
// crash, hang or leak, and whatever is read must come back unchanged once written and read again.
#include "PrivateFolder.h"

#include "core/model/projects/ProjectFile.h"
#include "core/model/service/ServiceFile.h"
#include "core/records/RecordReader.h"
#include "core/records/RecordWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace moltrax;
namespace fs = std::filesystem;

[[noreturn]] void changed(const char *what)
{
    std::fprintf(stderr, "written and read again, %s came back changed\n", what);
    std::abort();
}

// Numbers are written with at most 15 significant digits, so one read with more comes back rounded, and one
// within rounding of the largest double comes back as the text it shows: what the user sees stays the same.
bool sameField(const Value &read, const Value &reread)
{
    const bool roundedPastTheLargest = read.isNumber() && reread.isText();
    return (read.kind() == reread.kind() || roundedPastTheLargest) && displayText(read) == displayText(reread);
}

void checkFields(const std::string &bytes)
{
    auto reader = RecordReader::fromBytes(bytes);
    std::vector<Value> fields;
    while (auto field = reader.readField())
        fields.push_back(std::move(*field));
    // One field without a value makes an empty line, which holds no field at all.
    if (fields.empty() || (fields.size() == 1 && fields.front().isNone()))
        return;
    auto again = RecordReader::fromBytes(RecordWriter::formatLine(fields));
    for (const auto &field : fields) {
        const auto reread = again.readField();
        if (!reread || !sameField(field, *reread))
            changed("a field");
    }
    if (again.readField())
        changed("the number of fields");
}

void checkProjectFile(const std::string &bytes)
{
    auto reader = RecordReader::fromBytes(bytes);
    const ProjectFields read = readProjectFields(reader, projectLongFieldCount);

    auto longForm = RecordReader::fromBytes(formatProjectFile(read.record, ProjectForm::Long));
    const ProjectFields rereadLong = readProjectFields(longForm, projectLongFieldCount);
    if (rereadLong.count != projectLongFieldCount || rereadLong.record != read.record)
        changed("the long form of a project file");

    ProjectRecord base = read.record;
    base.custom = {};
    auto shortForm = RecordReader::fromBytes(formatProjectFile(read.record, ProjectForm::Short));
    const ProjectFields rereadShort = readProjectFields(shortForm, projectLongFieldCount);
    if (rereadShort.count != projectBaseFieldCount || rereadShort.record != base)
        changed("the short form of a project file");
}

template <class Line, class Read, class Format>
void checkListFile(const std::string &bytes, Read read, Format format, const char *what)
{
    auto reader = RecordReader::fromBytes(bytes);
    std::vector<Line> lines;
    std::string written;
    while (auto line = read(reader)) {
        written += format(*line);
        lines.push_back(std::move(*line));
    }
    auto again = RecordReader::fromBytes(written);
    for (const auto &line : lines)
        if (read(again) != line)
            changed(what);
    if (read(again))
        changed(what);
}

void checkServiceFile(const std::string &bytes)
{
    // The service file is read and written by name only.
    static const PrivateFolder folder;
    const fs::path input = folder.path / "input.mrs";
    const fs::path output = folder.path / "output.mrs";
    std::ofstream(input, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    auto read = readServiceFile(input);
    if (!read)
        std::abort(); // a file that exists and holds anything is always read
    if (!writeServiceFile(output, *read))
        std::abort();
    const auto reread = readServiceFile(output);
    // A box whose field did not read as 0 or 1 is written without a value, which reads back unticked.
    ServiceRecord expected = *read;
    for (auto *tick : {&expected.oilChange, &expected.airFilter, &expected.sparkPlugs, &expected.transmission,
                       &expected.regularService})
        if (!*tick)
            *tick = 0;
    if (!reread || *reread != expected)
        changed("a service file");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    checkFields(bytes);
    checkProjectFile(bytes);
    checkListFile<ProjectListLine>(bytes, readProjectListLine, formatProjectListLine, "the project list file");
    checkListFile<PictureListLine>(bytes, readPictureListLine, formatPictureListLine, "the picture list file");
    checkServiceFile(bytes);
    return 0;
}
