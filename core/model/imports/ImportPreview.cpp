/*
 * Works out what an import would add to the Moltrax folder, writing nothing itself.
 * suggestedChoices pairs the file's vehicles with motorcycles; previewImport takes those pairs,
 * converts the rows into the motorcycle's units, drops what the folder already holds and collects
 * the rest ready to write; previewText puts the result into words. The overload that takes an
 * ImportFolder does the comparing, so a caller that has read the files itself gets the same
 * answer. Rows it accepts join the sets they are compared with, so repeats within one file are
 * found too.
 */
#include "core/model/imports/ImportPreview.h"

#include "core/model/common/AsciiText.h"
#include "core/model/common/BoxNumber.h"
#include "core/model/fuel/FuelUnitsFile.h"
#include "core/model/history/ServiceHistoryFolder.h"
#include "core/model/imports/FillUpMerge.h"
#include "core/model/imports/ImportFolder.h"
#include "core/model/imports/ImportText.h"
#include "core/model/service/ServiceDate.h"
#include "core/model/service/TypedFileName.h"
#include "core/records/FileOps.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace moltrax {

namespace {

// Splits at whatever is not a letter, so "Oil+filter 5W-40" gives "oil", "filter" and "w". Bytes
// from 0x80 up count as letters, which keeps a UTF-8 word such as "ölwechsel" in one piece; the
// cast is needed because char may be signed.
std::vector<std::string> wordsOf(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (ascii::isLetter(c) || static_cast<unsigned char>(c) >= 0x80) {
            word += ascii::lower(c);
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            // A moved-from string holds an unspecified value, so it is emptied before the next
            // word is built.
            word.clear();
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

// Matches the start of a word, so "transmis" takes both "transmission" and "transmissão". A prefix
// added to a list also takes the longer words that begin with it.
bool has(const std::vector<std::string> &words, std::initializer_list<std::string_view> prefixes)
{
    return std::ranges::any_of(words, [&](const std::string &w) {
        return std::ranges::any_of(prefixes, [&](std::string_view p) { return w.starts_with(p); });
    });
}

// Order and distance do not matter: "filter, air" and "air intake filter" both pass for "air" and
// "filter".
bool both(const std::vector<std::string> &words, std::string_view a, std::string_view b)
{
    return has(words, {a}) && has(words, {b});
}

// The service manager's five jobs, ticked where the tracker's words say them.
void tickJobs(std::string_view text, ServiceRecord &record)
{
    const auto w = wordsOf(text);
    // A job the words do not mention becomes 0, not an empty value. The jobs are judged
    // independently, so "Oil service" ticks both oilChange and regularService.
    const auto tick = [](bool done) { return std::optional<std::int16_t>(done ? 1 : 0); };
    record.oilChange =
        tick((has(w, {"oil", "öl", "óleo", "aceite"}) && !has(w, {"filterless"})) || has(w, {"ölwechsel"}));
    record.airFilter = tick(both(w, "air", "filter") || has(w, {"luftfilter"}) || (both(w, "filtro", "ar")) ||
                            both(w, "filtro", "aire"));
    record.sparkPlugs = tick(has(w, {"spark", "zündkerze", "vela", "bujía", "bujia"}));
    record.transmission = tick(has(w, {"transmis", "gearbox", "getriebe"}));
    record.regularService = tick(has(w, {"service", "inspection", "inspektion", "wartung", "maintenance", "revis",
                                         "manuten", "mantenim", "servicio", "serviço"}));
}

// Rounds to a tenth, which drops the long tail a unit conversion leaves: 12345.67 becomes 12345.7.
std::string numberText(double value)
{
    return formatBoxNumber(std::round(value * 10) / 10, ".");
}

// The motorcycle's model, or its name where it has none, as the start of a file name.
std::string fileStem(const FuelBike &bike)
{
    std::string stem(ascii::trimmed(bike.model));
    if (stem.empty())
        stem = ascii::trimmed(bike.name());
    // Slashes would turn part of the model into a folder, so "XL/1200" becomes "XL-1200". The cast
    // keeps UTF-8 bytes, negative where char is signed, from passing for control characters.
    std::string clean;
    for (const char c : stem)
        clean += (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) ? '-' : c;
    return clean.empty() ? std::string("Service") : clean;
}

// "Road King 2024-03-01.mrs", or "Road King 2024-03-01 (2).mrs" where that is taken.
std::string serviceFileName(const FuelBike &bike, std::chrono::year_month_day date, std::set<std::string> &taken)
{
    const std::string base = fileStem(bike) + " " + isoDate(date);
    for (int n = 1;; ++n) {
        const std::string name = n == 1 ? base : base + " (" + std::to_string(n) + ")";
        const std::string file = name + std::string(serviceFileExtension);
        if (typedFileNameProblem(name, serviceFileExtension)) {
            if (n > 1)
                return "Service " + isoDate(date) + " (" + std::to_string(n) + ")" + std::string(serviceFileExtension);
            continue;
        }
        if (taken.contains(file))
            continue;
        // The file does not exist yet, so the name is remembered here. A second service of the
        // same model and day then gets " (2)", even when it belongs to another vehicle of the
        // file.
        taken.insert(file);
        return file;
    }
}

// "1 fill-up", "2 fill-ups"
std::string counted(std::size_t n, std::string_view one, std::string_view many)
{
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// An amount that minorUnitsOf has no value for becomes 0 in the same currency, so the caller sees
// no error from here.
Money moneyOf(double amount, const std::string &currency)
{
    return {minorUnitsOf(amount, currency).value_or(0), currency};
}

bool sameBike(const FuelBike &a, const FuelBike &b)
{
    return a.key() == b.key();
}

} // namespace

// Returns one choice for each vehicle, in the file's order; a choice without a motorcycle makes
// previewImport skip that vehicle. Where the file has a single vehicle and only is given, only is
// taken without comparing names.
std::vector<VehicleChoice> suggestedChoices(const ImportedFile &file, std::span<const FuelBike> bikes,
                                            const std::optional<FuelBike> &only)
{
    std::vector<VehicleChoice> choices;
    for (const ImportedVehicle &vehicle : file.vehicles) {
        VehicleChoice choice{vehicle.name, std::nullopt};
        if (file.vehicles.size() == 1 && only) {
            choice.bike = only;
        } else {
            const std::string wanted = ascii::folded(vehicle.name);
            // Without the check on wanted, a nameless vehicle would match a motorcycle whose model
            // is empty. The loop runs to its end, so of several matches the last one in bikes is
            // suggested.
            for (const FuelBike &bike : bikes)
                if (!wanted.empty() && (ascii::folded(bike.name()) == wanted || ascii::folded(bike.model) == wanted ||
                                        (!bike.vin.empty() && ascii::folded(bike.vin) == wanted)))
                    choice.bike = bike;
        }
        choices.push_back(std::move(choice));
    }
    return choices;
}

// Counts new records, not rows of the file; the cost line that comes with a service is not counted
// separately.
std::size_t ImportPreview::toAdd() const
{
    std::size_t count = 0;
    for (const VehiclePreview &vehicle : vehicles)
        count += vehicle.fillUps.size() + vehicle.services.size() + vehicle.expenses.size();
    return count;
}

// Failing to read the folder's files is the one error returned, since the overload it hands over
// to reports bad rows inside the preview.
std::expected<ImportPreview, FileError> previewImport(const ImportedFile &file, std::span<const VehicleChoice> choices,
                                                      const ImportTarget &target)
{
    auto folder = readImportFolder(target.folder);
    if (!folder)
        return std::unexpected(folder.error());
    return previewImport(file, choices, target, *folder);
}

std::expected<ImportPreview, FileError> previewImport(const ImportedFile &file, std::span<const VehicleChoice> choices,
                                                      const ImportTarget &target, const ImportFolder &folder)
{
    ImportPreview preview;
    preview.file = file;
    preview.choices.assign(choices.begin(), choices.end());
    preview.source = target.source;
    // The currency the file names wins over the target's, and holds for service costs and expenses
    // alike.
    const std::string currency = file.currency.empty() ? target.currency : file.currency;
    // Every name in the folder, read once: a service file is never written over any of them.
    std::set<std::string> taken;
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(target.folder, ec))
        taken.insert(entry.path().filename().string());
    for (const ImportedVehicle &vehicle : file.vehicles) {
        VehiclePreview &v = preview.vehicles.emplace_back();
        v.fileVehicle = vehicle.name;
        // Counted before the choice is looked up, so a skipped vehicle still shows its size.
        // Unreadable rows are included: 10 fill-ups read and 2 unreadable make 12 rows.
        for (const ImportProblem &p : vehicle.unreadable)
            ++(p.kind == ImportKind::FillUp    ? v.fillUpRows
               : p.kind == ImportKind::Service ? v.serviceRows
                                               : v.expenseRows);
        v.fillUpRows += vehicle.fillUps.size();
        v.serviceRows += vehicle.services.size();
        v.expenseRows += vehicle.expenses.size();
        // A vehicle without a choice is treated like one whose choice has no motorcycle: v.bike
        // stays empty, which previewText prints as "skipped".
        const auto choice = std::ranges::find(choices, vehicle.name, &VehicleChoice::fileVehicle);
        if (choice == choices.end() || !choice->bike)
            continue;
        const FuelBike &bike = *choice->bike;
        v.bike = bike;
        v.unreadable = vehicle.unreadable;
        const FuelUnits units = folder.units.unitsOf(bike, target.fallbackUnits);
        // A value already in the motorcycle's unit is returned untouched, so it picks up no
        // rounding error from a trip through kilometres. Otherwise 100 miles become 160.9344 for a
        // motorcycle kept in kilometres.
        const auto distance = [&](double value, DistanceUnit unit) {
            return unit == units.distance ? value : fromKilometres(kilometres(value, unit), units.distance);
        };

        // Fill-ups: converted into the motorcycle's units, never relabelled.
        std::vector<FillUp> rows;
        // Runs parallel to rows: lines[i] is the file's line of rows[i], so the two must be filled
        // together.
        std::vector<std::size_t> lines;
        rows.reserve(vehicle.fillUps.size());
        lines.reserve(vehicle.fillUps.size());
        for (const ImportedFillUp &f : vehicle.fillUps) {
            FillUp converted = f.fillUp;
            converted.odometer = distance(f.fillUp.odometer, f.fillUp.distanceUnit);
            converted.distanceUnit = units.distance;
            if (f.fillUp.volumeUnit != units.volume)
                converted.quantity = fromLitres(litres(f.fillUp.quantity, f.fillUp.volumeUnit), units.volume);
            converted.volumeUnit = units.volume;
            // A source already set on the fill-up is kept; target.source just fills the gap.
            if (converted.source.empty())
                converted.source = target.source;
            rows.push_back(std::move(converted));
            lines.push_back(f.line);
        }
        // A motorcycle with no fuel log yet is compared with an empty span. The span points into
        // folder, which must outlive the comparison.
        const BikeFuelLog *log = folder.fuel.find(bike);
        const std::span<const FillUp> existing =
            log ? std::span<const FillUp>(log->fillUps) : std::span<const FillUp>();
        // The result holds indexes into rows, and each chosen row is moved out, so an index must
        // not occur twice.
        for (const std::size_t k : fillUpsToAdd(rows, lines, existing, v.fillUpsThere, v.unreadable))
            v.fillUps.push_back(std::move(rows[k]));

        // Services: a service of the motorcycle on that day at that reading (or of no reading) is there already.
        std::map<std::chrono::sys_days, std::vector<std::optional<long long>>> known;
        // Services without a date cannot be matched to a day and are left out. Readings are kept
        // as whole numbers, so a fraction lost in conversion or rounding does not make two
        // services differ.
        for (const MotorcycleHistory &m : folder.history.motorcycles)
            if (sameBike(FuelBike::of(m), bike))
                for (const HistoryService &s : m.services)
                    if (s.date)
                        known[*s.date].push_back(s.odometer ? std::optional(std::llround(*s.odometer)) : std::nullopt);
        for (const ImportedService &s : vehicle.services) {
            // Kept as a plain double: g++ 12 warns falsely about an optional one here.
            const bool hasOdometer = s.odometer.has_value();
            const double odometer = hasOdometer ? distance(*s.odometer, s.distanceUnit) : 0;
            const std::optional<long long> reading = hasOdometer ? std::optional(std::llround(odometer)) : std::nullopt;
            std::vector<std::optional<long long>> &thatDay = known[s.date];
            // A missing reading on either side matches whatever else is on that day. With 12000
            // known, a row of 12000.4 rounds to 12000 and is there already, one of 12010 is added,
            // and one without a reading counts as there.
            if (std::ranges::any_of(
                    thatDay, [&](const std::optional<long long> &k) { return !k || !reading || *k == *reading; })) {
                ++v.servicesThere;
                continue;
            }
            // Entered into known through the reference, so a repeat of this row further down the
            // file is found as well.
            thatDay.push_back(reading);
            ServiceToAdd add;
            add.line = s.line;
            add.fileName = serviceFileName(bike, s.date, taken);
            ServiceRecord &r = add.record;
            r.year = bike.year;
            r.make = bike.make;
            r.model = bike.model;
            r.vin = bike.vin;
            r.date = isoDate(s.date);
            r.odometer = hasOdometer ? numberText(odometer) : std::string();
            r.dealership = s.shop;
            r.notes = s.description;
            // Description and notes go on separate lines; the line break is left out when there is
            // no description to stand before it.
            if (!s.notes.empty())
                r.notes += (r.notes.empty() ? "" : "\r\n") + s.notes;
            // The space keeps the last word of the description and the first of the notes from
            // running together into one.
            tickJobs(s.description + " " + s.notes, r);
            // The whole cost becomes a single line, tied to its service by the file name. A
            // missing or zero cost gets no line.
            if (s.cost && *s.cost > 0)
                add.costs.push_back({add.fileName, ServiceCostKind::Other,
                                     s.description.empty() ? std::string("Service") : s.description,
                                     moneyOf(*s.cost, currency)});
            v.services.push_back(std::move(add));
        }

        // Expenses: the same day, category and amount of the motorcycle's is there already.
        std::set<std::tuple<long, std::string, std::int64_t, std::string>> knownExpenses;
        // Amounts are compared in whole minor units, which avoids comparing doubles, and 20.00 EUR
        // differs from 20.00 USD. Description and odometer are not part of the key, so expenses
        // that differ in those alone count as the same.
        const auto expenseKey = [](const Expense &e) {
            return std::tuple{std::chrono::sys_days(e.date).time_since_epoch().count(), e.category, e.amount.minor,
                              e.amount.currency};
        };
        for (const Expense &e : folder.expenses.expenses)
            if (sameBike(e.bike, bike))
                knownExpenses.insert(expenseKey(e));
        for (const ImportedExpense &e : vehicle.expenses) {
            Expense add;
            add.bike = bike;
            add.date = e.date;
            add.category = e.category;
            add.description = e.description.empty() ? std::string(categoryName(e.category)) : e.description;
            add.amount = moneyOf(e.amount, currency);
            if (e.odometer)
                add.odometer = distance(*e.odometer, e.distanceUnit);
            add.distanceUnit = units.distance;
            // Checked before the key is stored, so a refused row cannot make a later good one look
            // like a repeat.
            if (auto fault = expenseFault(add)) {
                v.unreadable.push_back({e.line, ImportKind::Expense, std::move(*fault)});
                continue;
            }
            // The insert tests and remembers in one step: it fails for an expense of the folder
            // and for an equal row earlier in the file.
            if (!knownExpenses.insert(expenseKey(add)).second) {
                ++v.expensesThere;
                continue;
            }
            v.expenses.push_back(std::move(add));
        }
        // The problems come from the file's reader first and then from the passes above, so they
        // are put back into line order; stable, so those of one line keep their order.
        std::ranges::stable_sort(v.unreadable, {}, &ImportProblem::line);
    }
    return preview;
}

std::string previewText(const ImportPreview &preview)
{
    const ImportedFile &file = preview.file;
    std::string out = "Format: " + std::string(formatName(file.format)) + ".\n";
    // A tab would be invisible between quotes, so it is spelled out; other separators are quoted
    // as they are.
    out += "Separator " + (file.separator == '\t' ? std::string("tab") : "\"" + std::string(1, file.separator) + "\"") +
           ", decimal mark \"" + std::string(1, file.decimalMark) + "\", dates read as " +
           std::string(orderName(file.dateOrder)) + ".\n";
    if (file.statedDistance || file.statedVolume) {
        out += "Units the file states:";
        if (file.statedDistance)
            out += " " + std::string(unitSymbol(*file.statedDistance));
        if (file.statedVolume)
            out += " " + std::string(unitSymbol(*file.statedVolume));
        out += ".\n";
    }
    if (!file.dateNotice.empty())
        out += file.dateNotice + "\n";
    for (const VehiclePreview &v : preview.vehicles) {
        const std::string name =
            v.fileVehicle.empty() ? std::string("The file's vehicle") : "\"" + v.fileVehicle + "\"";
        out += "\n" + name + " (" + counted(v.fillUpRows, "fill-up", "fill-ups") + ", " +
               counted(v.serviceRows, "service", "services") + ", " + counted(v.expenseRows, "expense", "expenses") +
               "): ";
        // The row counts are already printed by now, so a skipped vehicle shows what it holds but
        // neither results nor problems.
        if (!v.bike) {
            out += "skipped.\n";
            continue;
        }
        out += "into " + v.bike->name() + ".\n";
        const auto kind = [&](std::string_view what, std::size_t add, std::size_t there) {
            out += "  " + std::string(what) + ": " + std::to_string(add) + " to add, " + std::to_string(there) +
                   " already there.\n";
        };
        kind("Fill-ups", v.fillUps.size(), v.fillUpsThere);
        kind("Services", v.services.size(), v.servicesThere);
        kind("Expenses", v.expenses.size(), v.expensesThere);
        for (const ImportProblem &p : v.unreadable)
            out += "  Line " + std::to_string(p.line) + " (" + std::string(kindName(p.kind)) + "): " + p.reason + "\n";
    }
    // Problems the file keeps outside its vehicles come last, unindented and without a kind.
    for (const ImportProblem &p : file.unreadable)
        out += "Line " + std::to_string(p.line) + ": " + p.reason + "\n";
    return out;
}

} // namespace moltrax
