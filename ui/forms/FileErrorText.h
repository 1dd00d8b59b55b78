#pragma once

#include "core/records/FileError.h"
#include "ui/platform/Platform.h"

#include <QString>

#include <expected>
#include <filesystem>
#include <utility>

namespace moltrax {

// What the user reads when a file could not be written or deleted: the action, the file and the reason.
// `done` completes "The file could not be ...", e.g. "saved", "created", "deleted".
QString fileErrorText(const QString &done, const FileError &error);

// A file's name as a message shows it: a line break, a control character or a byte that is no text is spelt out.
QString shownPath(const std::filesystem::path &path);

// A file read into its place, or its place left empty and, with `say`, the reason told; whether it could be read.
template <typename Value, typename Read>
bool readInto(Value &into, std::expected<Read, FileError> read, Platform &platform, bool say = true)
{
    into = {};
    if (read) {
        into = std::move(*read);
        return true;
    }
    if (say)
        platform.message(fileErrorText(QStringLiteral("read"), read.error()));
    return false;
}

} // namespace moltrax
