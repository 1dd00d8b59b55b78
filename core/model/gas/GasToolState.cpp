#include "core/model/gas/GasToolState.h"

#include "core/records/FileOps.h"

#include <utility>

namespace moltrax {

std::expected<void, FileError> deleteCurrentReport(GasToolState &state)
{
    const auto report = std::exchange(state.currentReport, std::nullopt);
    // A report that is already gone is nothing to delete, and nothing to tell.
    if (!report || !fileExists(*report))
        return {};
    return deleteFile(*report);
}

} // namespace moltrax
