/*
 * Brings fill-ups, services and expenses from a file into the Moltrax folder for one motorcycle,
 * and takes the last import back. An import goes through steps that each end it on failure: read
 * the folder, find the bike, parse the file, settle which of its vehicles is meant, preview,
 * commit. The commit comes last, after a dry run has returned, and stores what the preview worked
 * out.
 */
#include "app/cli/ImportCommand.h"

#include "app/cli/CommandSupport.h"
#include "app/cli/FuelCommand.h"
#include "core/model/common/AsciiText.h"
#include "core/model/history/ServiceHistoryFolder.h"
#include "core/model/imports/ColumnMapping.h"
#include "core/model/imports/ImportCommit.h"
#include "core/model/imports/ImportFolder.h"
#include "core/model/imports/ImportReader.h"
#include "core/records/RecordReader.h"
#include "ui/forms/MoneyText.h"
#include "ui/platform/MoltraxFolder.h"
#include "ui/platform/Text.h"

#include <QLocale>

#include <cstdio>

namespace moltrax {

namespace {

// "1 service", "2 services"
std::string counted(std::size_t n, const char *one, const char *many)
{
    // Zero takes the plural: "0 services".
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

void sayFileError(const char *what, const FileError &error)
{
    std::fprintf(stderr, "moltrax: %s %s: %s\n", what, shown(error.path).c_str(), error.reason.c_str());
}

// The file read by its format, or by the mapping remembered for its header.
std::expected<ImportedFile, std::string> readFile(const std::filesystem::path &folder, const std::string &text,
                                                  ImportReadOptions options)
{
    // The first try goes without a mapping. Its result stands if the file was read, or if the
    // error is one that mapping columns cannot cure.
    auto file = readImport(text, options);
    if (file || !file.error().canMap)
        return file ? std::expected<ImportedFile, std::string>(std::move(*file))
                    : std::unexpected(std::move(file.error().reason));
    const auto mappings = readImportMappings(folder / importMappingsFileName);
    if (mappings)
        if (const auto mapping = mappings->find(file.error().header)) {
            // `options` is this function's own copy, so the mapping does not reach the caller's.
            options.mapping = *mapping;
            if (auto mapped = readImport(text, options))
                return std::move(*mapped);
        }
    // Reached when the mappings cannot be read, none fits the header, or the file fails even with
    // one. The reason given is that of the first try, with the way to make a mapping.
    return std::unexpected(file.error().reason +
                           " Map its columns once in the fuel log's import window, and the command line reads files "
                           "with the same header by that mapping.");
}

} // namespace

int importHistory(const QString &file, const std::optional<QString> &vin, const std::optional<QString> &bikeName,
                  const std::optional<QString> &fromVehicle, bool dryRun)
{
    const std::filesystem::path folder = moltraxFolder();
    auto files = readImportFolder(folder);
    if (!files) {
        sayFileError("the Moltrax folder's file", files.error());
        return exitFailure;
    }
    // One of `vin` and `bikeName` must be given, as findBike reads the name when there is no VIN.
    const auto bike = findBike(folder, fuelBikes(files->history, files->fuel), vin, bikeName);
    if (!bike)
        return exitFailure;
    const auto text = readTextFile(toPath(file));
    if (!text) {
        std::fprintf(stderr, "moltrax: %s could not be read: %s\n", shown(file).c_str(), text.error().reason.c_str());
        return exitFailure;
    }
    // Kept apart from the bike's own units: the file is read in the bike's, with these as
    // fallback, while the import target below carries the locale's.
    const FuelUnits localeUnits = defaultFuelUnits(QLocale().name().toStdString());
    const FuelUnits units = files->units.unitsOf(*bike, localeUnits);
    ImportReadOptions options;
    options.distance = units.distance;
    options.volume = units.volume;
    // The file name without its folders; the target below carries the same text as the source of
    // the import.
    options.source = toPath(file).filename().string();
    auto imported = readFile(folder, *text, options);
    if (!imported) {
        std::fprintf(stderr, "moltrax: %s could not be imported: %s\n", shown(file).c_str(), imported.error().c_str());
        return exitFailure;
    }

    // Pairs each vehicle of the file with the bike it goes to, or with nullopt to leave it out.
    // With vehicles A and B and --from-vehicle b, A gets nullopt and B the bike.
    std::vector<VehicleChoice> choices;
    if (fromVehicle) {
        bool found = false;
        for (const ImportedVehicle &v : imported->vehicles) {
            // Case does not count, so vehicles whose names differ in case alone are all chosen and
            // go to the same bike.
            const bool chosen = ascii::folded(v.name) == ascii::folded(toStd(*fromVehicle));
            found = found || chosen;
            choices.push_back({v.name, chosen ? std::optional(*bike) : std::nullopt});
        }
        if (!found) {
            std::string names;
            for (const ImportedVehicle &v : imported->vehicles)
                names += (names.empty() ? "'" : ", '") + v.name + "'";
            std::fprintf(stderr, "moltrax: %s has no vehicle named '%s'; its vehicles are %s\n", shown(file).c_str(),
                         shown(*fromVehicle).c_str(), names.c_str());
            return exitFailure;
        }
    } else if (imported->vehicles.size() > 1) {
        // Without a choice the import stops rather than mix several vehicles into one bike; the
        // row counts help to tell them apart.
        std::string names;
        for (const ImportedVehicle &v : imported->vehicles)
            names += (names.empty() ? "'" : ", '") + v.name + "' (" + counted(v.rows(), "row", "rows") + ")";
        std::fprintf(stderr, "moltrax: %s holds several vehicles, %s: choose one with --from-vehicle NAME\n",
                     shown(file).c_str(), names.c_str());
        return exitFailure;
    } else {
        // At most one vehicle is left here, so there is nothing to ask.
        choices = suggestedChoices(*imported, {}, *bike);
    }

    // Preview and commit get the same target, so that what is stored follows the folder, units and
    // currency that were previewed.
    const ImportTarget target{folder, localeUnits, localeCurrency(), options.source};
    auto preview = previewImport(*imported, choices, target, *files);
    if (!preview) {
        sayFileError("the Moltrax folder's file", preview.error());
        return exitFailure;
    }
    // Must stay ahead of commitImport. The preview goes to standard output, where a script can
    // read it.
    if (dryRun) {
        std::fputs(previewText(*preview).c_str(), stdout);
        return exitSuccess;
    }
    // The commit reports what it added; what was skipped or unreadable is known from the preview
    // and counted here.
    std::size_t there = 0, unreadable = 0;
    for (const VehiclePreview &v : preview->vehicles) {
        // A vehicle without a bike was not chosen, so its rows are neither counted nor complained
        // of.
        if (!v.bike)
            continue;
        there += v.fillUpsThere + v.servicesThere + v.expensesThere;
        unreadable += v.unreadable.size();
        // Said before the commit, so it is heard even if that fails. Unreadable rows do not hold
        // back the others, nor change the exit status.
        for (const ImportProblem &problem : v.unreadable)
            std::fprintf(stderr, "moltrax: %s, line %zu: %s\n", shown(file).c_str(), problem.line,
                         problem.reason.c_str());
    }
    if (!imported->dateNotice.empty())
        std::fprintf(stderr, "moltrax: %s\n", imported->dateNotice.c_str());
    const auto added = commitImport(*preview, target);
    if (!added) {
        sayFileError("nothing was imported: the file", added.error());
        return exitFailure;
    }
    std::printf("Added to %s: %s, %s, %s. Already there, skipped: %zu. Rows that could not be read: %zu.\n",
                shown(QString::fromStdString(bike->name())).c_str(),
                counted(added->fillUps, "fill-up", "fill-ups").c_str(),
                counted(added->services, "service", "services").c_str(),
                counted(added->expenses, "expense", "expenses").c_str(), there, unreadable);
    return exitSuccess;
}

int undoImport()
{
    const std::filesystem::path folder = moltraxFolder();
    // Read ahead of the undo, after which the folder may no longer tell which file it was. A
    // failure here does not stop the undo.
    const auto last = readLastImport(folder);
    const auto undone = undoLastImport(folder);
    if (!undone) {
        std::fprintf(stderr, "moltrax: the last import was not undone: %s: %s\n", shown(undone.error().path).c_str(),
                     undone.error().reason.c_str());
        return exitFailure;
    }
    // `last` may be an error, or hold no import; either way the message says "a file" in place of
    // the name.
    std::printf("Undid the import of %s: removed %s, %s, %s.\n",
                last && *last ? shown(QString::fromStdString((*last)->source)).c_str() : "a file",
                counted(undone->fillUps, "fill-up", "fill-ups").c_str(),
                counted(undone->services, "service", "services").c_str(),
                counted(undone->expenses, "expense", "expenses").c_str());
    return exitSuccess;
}

} // namespace moltrax
