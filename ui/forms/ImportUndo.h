#pragma once

#include "core/model/imports/ImportCommit.h"

#include <QString>

#include <filesystem>

namespace moltrax {

class Platform;

// "3 fill-ups, 1 service and 2 expenses"; "nothing" when all are 0.
QString importCountsText(const ImportCounts &counts);

// Whether there is an import to undo. A record of it that cannot be read counts as one, so that undo says why.
bool hasLastImport(const std::filesystem::path &folder);

// "Undo Last Import" of the windows that show what an import adds: says what it will remove and asks, then
// removes exactly the last import; says so when there is none, or why nothing was removed. True when it was
// removed, so that the window reads its files again.
bool undoLastImportAsked(Platform &platform, const std::filesystem::path &folder, const QString &title);

} // namespace moltrax
