#pragma once

#include "core/records/FileError.h"
#include "core/records/RecordReader.h"
#include "core/records/Value.h"

#include <array>
#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

// The project file: one record line, in a short form of the 7 base fields (written by the main window) or a long
// form of those followed by the 48 custom fields (written by the customization window). Every reader takes the
// fields it needs from the front, so either form serves a reader of 7 fields.
inline constexpr std::size_t projectBaseFieldCount = 7;
inline constexpr std::size_t projectCustomFieldCount = 48;
inline constexpr std::size_t projectLongFieldCount = projectBaseFieldCount + projectCustomFieldCount;

// Field 8 of the project file is custom[0], field 55 custom[47]: engine, painting, frame, accessories, forks,
// wheels. Which box shows which field is the customization window's business.
inline constexpr std::size_t projectFirstCustomField = projectBaseFieldCount + 1;

// Every field of a project file as values the program works with.
struct ProjectRecord {
    std::string year;   // 1
    std::string make;   // 2
    std::string model;  // 3
    std::string bought; // 4, date purchased, free text
    std::string sold;   // 5, date sold, free text
    // 6: the full path of the project's picture; nullopt is "no value", written as nothing at all, which differs
    // from an empty text written as "".
    std::optional<std::string> picture;
    // 7: when the record was last written; no reader uses it. nullopt is "no value".
    std::optional<DateTime> written;
    // 8 to 55, in file order.
    std::array<std::string, projectCustomFieldCount> custom{};

    bool operator==(const ProjectRecord &) const = default;
};

enum class ProjectForm { Short, Long };

// The values of the record line: 7 for the short form, 55 for the long form.
std::vector<Value> projectFileValues(const ProjectRecord &record, ProjectForm form);
// The bytes of the record line, CR LF included.
std::string formatProjectFile(const ProjectRecord &record, ProjectForm form);
// Replaces the file with the one record line, or leaves it as it was and says why.
std::expected<void, FileError> writeProjectFile(const std::filesystem::path &name, const ProjectRecord &record,
                                                ProjectForm form);

// What a read from the front of a project file got. A read stops at the first field it cannot read (a short or
// damaged file): the fields before it hold what the file holds, the rest keep their empty start values.
struct ProjectFields {
    ProjectRecord record;
    std::size_t count = 0; // how many fields were read

    bool has(std::size_t field) const { return count >= field; } // field numbered from 1
};

// Reads up to `fields` fields (7 for the base fields, 55 for all) from the reader's position. A field that does
// not hold the kind its place expects is taken as its displayed text (a number, a date written where a text
// belongs), or as no value for field 7.
ProjectFields readProjectFields(RecordReader &reader, std::size_t fields);
// Opens the file and reads its first `fields` fields; a missing or unreadable file is an error.
std::expected<ProjectFields, FileError> readProjectFile(const std::filesystem::path &name, std::size_t fields);

// Fields 1 to 5 as Save New Project takes them from its entry boxes: spaces trimmed at both ends, "N/A" when that
// leaves nothing.
std::string projectEntryText(std::string_view typed);

// The project list file, appended to by each Save New Project; the history report looks in it for a motorcycle's
// project.
inline constexpr std::string_view projectListFileName = "metafiles.paj";

// One line of the project list file: fields 1 to 5 as written to the project file, the last picture choice of
// the run (nullopt: Add Picture has not run), and the moment of writing.
struct ProjectListLine {
    std::string year;
    std::string make;
    std::string model;
    std::string bought;
    std::string sold;
    std::optional<std::string> pictureChoice;
    std::optional<DateTime> written;

    bool operator==(const ProjectListLine &) const = default;
};

std::vector<Value> projectListValues(const ProjectListLine &line);
std::string formatProjectListLine(const ProjectListLine &line);
// Reads one line's 7 fields; nullopt when not one field is left. Missing fields at the end stay empty.
std::optional<ProjectListLine> readProjectListLine(RecordReader &reader);
// A relative name resolves against the working folder.
std::expected<void, FileError> appendProjectListLine(const std::filesystem::path &name, const ProjectListLine &line);
// Every line of the list, oldest first; a relative name resolves against the working folder.
std::expected<std::vector<ProjectListLine>, FileError> readProjectList(const std::filesystem::path &name);

// The picture list file, appended to for every picture added and never read by the program.
inline constexpr std::string_view pictureListFileName = "pictures.pig";

// One line of the picture list file: one text field, the picture's full path.
struct PictureListLine {
    std::string path;

    bool operator==(const PictureListLine &) const = default;
};

std::vector<Value> pictureListValues(const PictureListLine &line);
std::string formatPictureListLine(const PictureListLine &line);
std::optional<PictureListLine> readPictureListLine(RecordReader &reader);
std::expected<void, FileError> appendPictureListLine(const std::filesystem::path &name, const PictureListLine &line);

} // namespace moltrax
