#pragma once

#include "core/records/FileError.h"

#include <QString>

#include <filesystem>

namespace moltrax {

// What the user reads when a file could not be written or deleted: the action, the file and the reason.
// `done` completes "The file could not be ...", e.g. "saved", "created", "deleted".
QString fileErrorText(const QString &done, const FileError &error);

// A file's name as a message shows it: a line break, a control character or a byte that is no text is spelt out.
QString shownPath(const std::filesystem::path &path);

} // namespace moltrax
