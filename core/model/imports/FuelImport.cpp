/*
 * Reads another tracker's export for one bike and sorts its fill-ups into those to add, duplicates
 * and rows refused, without writing anything. readImport parses the text, fillUpsToAdd compares
 * the rows with the log, and importFuelCsv joins the problems both report into one preview.
 */
#include "core/model/imports/FuelImport.h"

#include "core/model/imports/FillUpMerge.h"
#include "core/model/imports/ImportReader.h"

#include <algorithm>

namespace moltrax {

FuelImportOptions importOptionsFor(const FuelUnits &units)
{
    // Filled by position, so the values must stay in the order of the struct's fields.
    return {units.distance, units.volume, std::nullopt, {}};
}

std::expected<FuelImportPreview, std::string> importFuelCsv(std::string_view text, std::span<const FillUp> existing,
                                                            const FuelImportOptions &options)
{
    ImportReadOptions read;
    read.dateOrder = options.dateOrder;
    read.distance = options.distance;
    read.volume = options.volume;
    read.source = options.source;
    auto file = readImport(text, read);
    if (!file)
        return std::unexpected(std::move(file.error().reason));
    FuelImportPreview preview;
    preview.separator = file->separator;
    preview.decimalMark = file->decimalMark;
    preview.dateOrder = file->dateOrder;
    preview.dateNotice = file->dateNotice;
    std::vector<FillUp> rows;
    std::vector<std::size_t> lines;
    std::vector<ImportProblem> problems;
    // Fill-ups of every vehicle are pooled; rows and lines stay parallel, so index k means the
    // same row in both.
    for (ImportedVehicle &vehicle : file->vehicles) {
        for (ImportedFillUp &f : vehicle.fillUps) {
            rows.push_back(std::move(f.fillUp));
            lines.push_back(f.line);
        }
        for (ImportProblem &p : vehicle.unreadable)
            if (p.kind == ImportKind::FillUp)
                problems.push_back(std::move(p));
    }
    for (const std::size_t k : fillUpsToAdd(rows, lines, existing, preview.duplicates, problems))
        preview.toAdd.push_back(std::move(rows[k]));
    // fillUpsToAdd appends its refusals after the unreadable rows.
    std::ranges::stable_sort(problems, {}, &ImportProblem::line);
    for (ImportProblem &p : problems)
        preview.unreadable.push_back({p.line, std::move(p.reason)});
    return preview;
}

} // namespace moltrax
