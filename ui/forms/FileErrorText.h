#pragma once

#include "core/records/FileError.h"

#include <QString>

namespace moltrax {

// What the user reads when a file could not be written or deleted: the action, the file and the reason.
// `done` completes "The file could not be ...", e.g. "saved", "created", "deleted".
QString fileErrorText(const QString &done, const FileError &error);

} // namespace moltrax
