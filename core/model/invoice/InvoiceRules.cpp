/*
 * Reads the fields of an invoice from the words a reader found on its pages. sheetOf turns the
 * words into rows and labels once; the read functions then search that sheet, mostly through
 * findIn and valueOfLabel, and pass a hit's word range to fieldOf, which adds box, page and
 * confidence. readInvoiceFields fixes the order: VIN, plate, make and model come first because
 * matchedBike needs them, and the date and odometer are then checked against that motorcycle.
 * readOneField runs the same kind of search on the words of a single marked box.
 */
#include "core/model/invoice/InvoiceFields.h"

#include "core/model/common/AsciiText.h"
#include "core/model/invoice/InvoiceLabels.h"
#include "core/model/invoice/InvoiceLayout.h"
#include "core/model/invoice/InvoiceText.h"

#include <algorithm>
#include <array>
#include <functional>
#include <ranges>

namespace moltrax {

namespace {

using namespace invoicetext;
using std::chrono::year_month_day;

// A run of words on one row: `from` is the first, `to` one past the last.
struct Span {
    std::size_t row = 0;
    std::size_t from = 0;
    std::size_t to = 0;
};

// A value together with the words it was read from, kept until fieldOf turns the pair into a
// ReadField.
template <typename Value> struct Hit {
    Value value;
    Span span;
};

// The rows with their labels, read once.
struct Sheet {
    std::vector<InvoiceRow> rows;
    // labels[r] belongs to rows[r], so the two lists keep the same length; readOneField empties
    // the inner lists and leaves them in place.
    std::vector<std::vector<FoundLabel>> labels;
};

// Box and confidence come from the words of the span, so a caller that lengthens the span has to
// do so before this call. The cap lowers the confidence of values found on weaker evidence, and
// `doubtful` is set from the capped figure without a text in `doubt`: words at 96 under a cap of
// 75 give 75.
template <typename Value> ReadField<Value> fieldOf(const Sheet &sheet, const Hit<Value> &hit, int confidenceCap = 100)
{
    const InvoiceRow &row = sheet.rows[hit.span.row];
    ReadField<Value> field;
    field.value = hit.value;
    field.box = row.box(hit.span.from, hit.span.to);
    field.page = row.page;
    field.confidence = std::min(row.confidence(hit.span.from, hit.span.to), confidenceCap);
    field.doubtful = field.confidence < doubtfulConfidence;
    return field;
}

// The first reason stays: a later call marks the field again but does not replace the text, so the
// order of the checks decides which text is kept.
template <typename Value> void doubt(ReadField<Value> &field, std::string why)
{
    field.doubtful = true;
    if (field.doubt.empty())
        field.doubt = std::move(why);
}

// The templates below deduce Value from this type, and a bare lambda would not fit. Callers
// therefore store their lambda in a Reader or name the type, as in
// firstLabelledValue<std::string>.
template <typename Value> using Reader = std::function<std::optional<Value>(const std::string &)>;

// The first (or, from the right, the last) run of up to `longest` words in [from, to) that reads as a value: each
// run is tried joined by blanks and, for values a reader splits ("12, 345", "1HD1 KB41"), without them.
// A value never runs from one column into the next.
template <typename Value>
std::optional<Hit<Value>> findIn(const Sheet &sheet, std::size_t r, std::size_t from, std::size_t to,
                                 const Reader<Value> &read, bool fromRight = false, std::size_t longest = 4,
                                 bool glued = true)
{
    const InvoiceRow &row = sheet.rows[r];
    // An end past the row is cut here, so callers may pass a loose one; an empty range gives no
    // hit.
    to = std::min(to, row.words.size());
    if (from >= to)
        return std::nullopt;
    const std::size_t count = to - from;
    // From the right, the start moves left, but a run still extends to the right of its start. For
    // "2 24.50 49.00" the run "49.00" is tried first; if that fails, "24.50 49.00" comes before
    // "24.50" alone.
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t start = fromRight ? to - 1 - step : from + step;
        const std::size_t partEnd = std::min(to, row.partOf(start).second);
        // Longer runs go first, so a phone number printed in three groups is tried whole before
        // its first group is tried alone.
        for (std::size_t length = std::min(longest, partEnd - start); length > 0; --length) {
            // A number before a "%" is a rate, not a value.
            if (start + length < row.words.size() && row.words[start + length].text.starts_with("%"))
                continue;
            // Blanks first, then glued: "12," and "345" are offered as "12, 345" and then as
            // "12,345". The span is the same in both cases.
            std::string spaced = row.text(start, start + length);
            if (auto value = read(spaced))
                return Hit<Value>{*value, {r, start, start + length}};
            if (glued && length > 1) {
                std::string joined;
                for (std::size_t k = start; k < start + length; ++k)
                    joined += row.words[k].text;
                if (auto value = read(joined))
                    return Hit<Value>{*value, {r, start, start + length}};
            }
        }
    }
    return std::nullopt;
}

// Where the value of a label stands: after it on its row up to the next label, or else under it on the next two
// rows of the page, in its column.
template <typename Value>
std::optional<Hit<Value>> valueOfLabel(const Sheet &sheet, std::size_t r, std::size_t labelIndex,
                                       const Reader<Value> &read, bool fromRight = false, std::size_t longest = 4)
{
    const InvoiceRow &row = sheet.rows[r];
    const auto &labels = sheet.labels[r];
    const FoundLabel &label = labels[labelIndex];
    // The value has to end where the next label begins, or "Make Honda Model CB500X" would offer
    // the model's words to the make.
    const std::size_t end = labelIndex + 1 < labels.size() ? labels[labelIndex + 1].from : row.words.size();
    if (auto hit = findIn(sheet, r, label.to, end, read, fromRight, longest))
        return hit;
    const WordBox labelBox = row.box(label.from, label.to);
    // The column under the label, for forms that print the value below. With height 20 and a label
    // at x 100, 60 wide, a word counts if its centre lies from 60 to 360; a further label on the
    // row ends the column half a height before that label.
    const int left = labelBox.x - row.height * 2;
    const int right = labelIndex + 1 < labels.size() ? row.words[labels[labelIndex + 1].from].box.x - row.height / 2
                                                     : labelBox.x + labelBox.w + row.height * 10;
    // The distance is measured from the label's own row for both rows below, so the second one has
    // to begin within three letter heights as well.
    for (std::size_t below = r + 1; below < sheet.rows.size() && below <= r + 2; ++below) {
        const InvoiceRow &next = sheet.rows[below];
        if (next.page != row.page || next.top - row.bottom > row.height * 3)
            break;
        // The range runs from the first to the last word centred in the column. It starts out
        // reversed, so a row with no such word fails the test from < to.
        std::size_t from = next.words.size();
        std::size_t to = 0;
        for (std::size_t i = 0; i < next.words.size(); ++i) {
            const int centre = next.words[i].box.x + next.words[i].box.w / 2;
            if (centre >= left && centre <= right) {
                from = std::min(from, i);
                to = i + 1;
            }
        }
        if (from < to) {
            // Stop at a label of the row below: its value is its own.
            for (const FoundLabel &other : sheet.labels[below])
                if (other.from >= from && other.from < to && other.from > from)
                    to = other.from;
            if (auto hit = findIn(sheet, below, from, to, read, fromRight, longest))
                return hit;
        }
    }
    return std::nullopt;
}

// Every label of a kind, top to bottom: row and index among the row's labels.
std::vector<std::pair<std::size_t, std::size_t>> labelled(const Sheet &sheet, InvoiceLabel kind)
{
    std::vector<std::pair<std::size_t, std::size_t>> result;
    for (std::size_t r = 0; r < sheet.rows.size(); ++r)
        for (std::size_t i = 0; i < sheet.labels[r].size(); ++i)
            if (sheet.labels[r][i].label == kind)
                result.emplace_back(r, i);
    return result;
}

// Tries the labels of the kind from the top and takes the first that leads to a readable value. A
// label with nothing readable beside or under it is passed over, so the same word in a heading
// does not end the search.
template <typename Value>
std::optional<Hit<Value>> firstLabelledValue(const Sheet &sheet, InvoiceLabel kind, const Reader<Value> &read,
                                             bool fromRight = false, std::size_t longest = 4)
{
    for (const auto &[r, i] : labelled(sheet, kind))
        if (auto hit = valueOfLabel(sheet, r, i, read, fromRight, longest))
            return hit;
    return std::nullopt;
}

// Strips these signs from both ends; a full stop goes from the right end alone, so "Main St."
// loses it while a leading one stays. Signs inside the text are kept, and text made up of such
// signs comes out empty.
std::string trimmedPunctuation(std::string_view text)
{
    const auto edge = [](char c) {
        return ascii::isBlank(c) || c == ':' || c == ',' || c == ';' || c == '*' || c == '=' || c == '-' || c == '_' ||
               c == '|' || c == '~' || c == '#';
    };
    while (!text.empty() && edge(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && (edge(text.back()) || text.back() == '.'))
        text.remove_suffix(1);
    return std::string(text);
}

// Plain text: whatever the words say, trimmed of the punctuation round a label's value.
std::optional<std::string> readText(const std::string &text)
{
    std::string trimmed = trimmedPunctuation(text);
    // A lone sign that leaves no compact text is no value, which lets the search go on to the next
    // words.
    if (compact(trimmed).empty())
        return std::nullopt;
    return trimmed;
}

// ---- The motorcycle ----

constexpr std::array<std::string_view, 40> knownMakes = {
    "Honda",  "Yamaha",  "Kawasaki",   "Suzuki",  "Harley-Davidson", "Ducati",    "BMW",       "Triumph",
    "KTM",    "Aprilia", "Moto Guzzi", "Indian",  "Royal Enfield",   "Husqvarna", "MV Agusta", "Victory",
    "Buell",  "Benelli", "Can-Am",     "Zero",    "Vespa",           "Piaggio",   "Kymco",     "SYM",
    "CFMoto", "Beta",    "GasGas",     "Sherco",  "Norton",          "BSA",       "Ural",      "Husaberg",
    "Bimota", "Cagiva",  "Hyosung",    "Laverda", "Moto Morini",     "Benelli",   "Harley",    "H-D"};

// The make a word or two spell, in its usual form, from the makes Moltrax knows first.
std::optional<std::string> makeOf(std::string_view text, const InvoiceContext &context)
{
    const std::string read = compact(text);
    // One character is too little to name a make.
    if (read.size() < 2)
        return std::nullopt;
    // The known motorcycles are asked first so that their stored spelling wins over the printed
    // one.
    for (const KnownMotorcycle &bike : context.motorcycles)
        if (!bike.make.empty() && labelIs(read, compact(bike.make)))
            return bike.make;
    // The list confirms the make but does not respell it: what comes back is the text as read,
    // trimmed.
    for (std::string_view make : knownMakes)
        if (labelIs(read, compact(make)))
            return trimmedPunctuation(text);
    return std::nullopt;
}

// A value read, in the spelling of the motorcycle it matches.
std::string matched(const std::string &read, std::string KnownMotorcycle::*part, const InvoiceContext &context)
{
    // `part` chooses which member is compared, the model or the plate. The first motorcycle that
    // labelIs accepts gives its spelling; without one the text comes back unchanged. Stored values
    // that are empty are passed over.
    const std::string folded = compact(read);
    for (const KnownMotorcycle &bike : context.motorcycles) {
        const std::string &known = bike.*part;
        if (!known.empty() && labelIs(folded, compact(known)))
            return known;
    }
    return read;
}

// The parts found so far. A part stays empty until something is read for it, so gaps can be filled
// from a second source.
struct Vehicle {
    std::optional<ReadField<std::string>> year, make, model, plate;
};

// "2019 Honda CB500X", "Honda CB500X 2019", "HONDA CB 500 X": a year and a make, the model after the make.
bool readVehicleLine(const Sheet &sheet, std::size_t r, std::size_t from, std::size_t to, const InvoiceContext &context,
                     Vehicle &vehicle)
{
    // The make is what counts: without one the function returns false and leaves `vehicle`
    // untouched. Year and model stay optional on success, so a caller that needs the year has to
    // test for it.
    const InvoiceRow &row = sheet.rows[r];
    to = std::min(to, row.words.size());
    std::optional<std::size_t> yearAt;
    std::optional<std::pair<std::size_t, std::size_t>> makeAt;
    std::string make;
    // The first year and the first make count. A word taken as the year is not tried as a make,
    // and the walk goes on after the make because the year may stand behind it.
    for (std::size_t i = from; i < to; ++i) {
        if (!yearAt && readModelYear(row.words[i].text, context.today)) {
            yearAt = i;
            continue;
        }
        if (makeAt)
            continue;
        // Two words before one, so "Royal Enfield" is tested as a pair before "Royal" alone.
        for (std::size_t length = std::min<std::size_t>(2, to - i); length > 0; --length) {
            if (auto found = makeOf(row.text(i, i + length), context)) {
                makeAt = {i, i + length};
                make = *found;
                break;
            }
        }
    }
    if (!makeAt)
        return false;
    vehicle.make = fieldOf(sheet, Hit<std::string>{make, {r, makeAt->first, makeAt->second}});
    if (yearAt)
        vehicle.year = fieldOf(sheet, Hit<std::string>{row.words[*yearAt].text, {r, *yearAt, *yearAt + 1}});
    // In "Honda CB500X 2019" the make ends at 1 and the year is word 2, so the model is word 1. A
    // year before the make leaves the end alone.
    std::size_t modelEnd = to;
    if (yearAt && *yearAt > makeAt->second)
        modelEnd = *yearAt;
    // A label behind the make ends the model too, as in "Honda CB500X VIN ...", and the nearest
    // one decides.
    for (const FoundLabel &label : sheet.labels[r])
        if (label.from >= makeAt->second && label.from < modelEnd)
            modelEnd = label.from;
    // The model ends at a wide gap: another column follows.
    const auto part = row.partOf(makeAt->first);
    modelEnd = std::min(modelEnd, part.second);
    if (modelEnd > makeAt->second) {
        if (auto model = readText(row.text(makeAt->second, modelEnd)))
            vehicle.model = fieldOf(sheet, Hit<std::string>{matched(*model, &KnownMotorcycle::model, context),
                                                            {r, makeAt->second, modelEnd}});
    }
    // Stores the year in the form readModelYear gives it. The same word passed the same call
    // above, so the optional holds a value here.
    if (vehicle.year)
        vehicle.year->value = std::to_string(*readModelYear(vehicle.year->value, context.today));
    return true;
}

// Labelled year, make, model and plate are read first. Without a labelled make the search turns to
// a line that names the whole vehicle, and what that finds does not replace a labelled model or
// year.
Vehicle readVehicle(const Sheet &sheet, const InvoiceContext &context)
{
    Vehicle vehicle;
    const Reader<std::string> year = [&](const std::string &text) -> std::optional<std::string> {
        if (auto found = readModelYear(text, context.today))
            return std::to_string(*found);
        return std::nullopt;
    };
    if (auto hit = firstLabelledValue(sheet, InvoiceLabel::Year, year, false, 1))
        vehicle.year = fieldOf(sheet, *hit);
    // One word is asked for, since readText accepts nearly whatever stands there and a longer run
    // would swallow the words behind the make.
    if (auto hit = firstLabelledValue<std::string>(sheet, InvoiceLabel::Make, readText, false, 1)) {
        // A make of two words ("Moto Guzzi", "Royal Enfield") is read whole where it is one.
        const InvoiceRow &row = sheet.rows[hit->span.row];
        // The next word is added if the two together read as a make and stand in one column. The
        // size test comes first, so that span.to names a real word when partOf is asked about it.
        if (hit->span.to < row.words.size() && makeOf(row.text(hit->span.from, hit->span.to + 1), context) &&
            row.partOf(hit->span.from) == row.partOf(hit->span.to))
            hit->span.to += 1;
        const std::string read = trimmedPunctuation(row.text(hit->span.from, hit->span.to));
        // A make that makeOf does not know is kept as printed.
        hit->value = makeOf(read, context).value_or(read);
        vehicle.make = fieldOf(sheet, *hit);
    }
    for (const auto &[r, i] : labelled(sheet, InvoiceLabel::Model)) {
        // The model runs to the next label or the end of its column.
        const InvoiceRow &row = sheet.rows[r];
        const FoundLabel &label = sheet.labels[r][i];
        const Reader<std::string> model = [](const std::string &text) { return readText(text); };
        // One word is enough to find where the model begins; the steps below then carry the span
        // to its end.
        auto hit = valueOfLabel(sheet, r, i, model, false, 1);
        if (!hit)
            continue;
        const InvoiceRow &at = sheet.rows[hit->span.row];
        // The model ends at its column, at the next label on the row where the value stands, or,
        // on the label's own row, at the label after it. For "Model CB 500 X Color Red" the hit is
        // "CB" and the span grows to "CB 500 X".
        std::size_t end = at.partOf(hit->span.from).second;
        for (const FoundLabel &other : sheet.labels[hit->span.row])
            if (other.from > hit->span.from && other.from < end)
                end = other.from;
        if (hit->span.row == r && i + 1 < sheet.labels[r].size())
            end = std::min(end, sheet.labels[r][i + 1].from);
        (void)label;
        (void)row;
        // Keeps at least the word that was found, even if a label would end the span before it.
        hit->span.to = std::max(hit->span.to, end);
        hit->value = matched(readText(at.text(hit->span.from, hit->span.to)).value_or(hit->value),
                             &KnownMotorcycle::model, context);
        vehicle.model = fieldOf(sheet, *hit);
        break;
    }
    // Takes two to ten compact characters with at most one blank: the first and the last blank
    // found are then the same, or there is none. An unreadable text has no letters and fails the
    // size test before `read` is used.
    const Reader<std::string> plate = [](const std::string &text) -> std::optional<std::string> {
        auto read = readText(text);
        const std::string letters = read ? compact(*read) : std::string();
        if (letters.size() < 2 || letters.size() > 10 || read->find(' ') != read->rfind(' '))
            return std::nullopt;
        // An O beside a digit is a 0: plates that have both seldom put a letter O among the digits.
        std::string &plate = *read;
        // Runs left to right on the corrected text, so an O beside a changed one follows: "1OO"
        // becomes "10O" and then "100".
        for (std::size_t i = 0; i < plate.size(); ++i)
            if (plate[i] == 'O' &&
                ((i > 0 && ascii::isDigit(plate[i - 1])) || (i + 1 < plate.size() && ascii::isDigit(plate[i + 1]))))
                plate[i] = '0';
        return read;
    };
    if (auto hit = firstLabelledValue(sheet, InvoiceLabel::Plate, plate, false, 2)) {
        hit->value = matched(hit->value, &KnownMotorcycle::plate, context);
        vehicle.plate = fieldOf(sheet, *hit);
    }
    if (!vehicle.make) {
        Vehicle line;
        // The words after the label are tried first, then the whole next row, for a heading with
        // the vehicle printed under it. The first make found ends the loop.
        for (const auto &[r, i] : labelled(sheet, InvoiceLabel::Vehicle)) {
            const auto &labels = sheet.labels[r];
            const std::size_t end = i + 1 < labels.size() ? labels[i + 1].from : sheet.rows[r].words.size();
            if (readVehicleLine(sheet, r, labels[i].to, end, context, line) ||
                (r + 1 < sheet.rows.size() &&
                 readVehicleLine(sheet, r + 1, 0, sheet.rows[r + 1].words.size(), context, line)))
                break;
        }
        // Unlabelled, a year beside a make names the bike wherever it stands.
        for (std::size_t r = 0; !line.make && r < sheet.rows.size(); ++r) {
            // A fresh candidate for each row, taken only with both make and year; a make alone
            // could stand in a shop's name or a part's description.
            Vehicle candidate;
            if (readVehicleLine(sheet, r, 0, sheet.rows[r].words.size(), context, candidate) && candidate.year)
                line = candidate;
        }
        if (line.make) {
            vehicle.make = line.make;
            if (!vehicle.model)
                vehicle.model = line.model;
            if (!vehicle.year)
                vehicle.year = line.year;
        }
    }
    return vehicle;
}

std::optional<ReadField<std::string>> readVinField(const Sheet &sheet, const InvoiceContext &context)
{
    const Reader<VinReading> vin = [](const std::string &text) { return readVin(text); };
    // Up to five words, as a reader may break the VIN into groups.
    auto hit = firstLabelledValue(sheet, InvoiceLabel::Vin, vin, false, 5);
    if (!hit) {
        // Unlabelled, only a VIN whose check digit matches is taken for one.
        for (std::size_t r = 0; r < sheet.rows.size() && !hit; ++r) {
            // findIn gives the first run of the row that reads as a VIN; unless its check digit
            // matches, the search moves on to the next row.
            auto found = findIn(sheet, r, 0, sheet.rows[r].words.size(), vin, false, 5);
            if (found && found->value.checked)
                hit = found;
        }
    }
    if (!hit)
        return std::nullopt;
    ReadField<std::string> field = fieldOf(sheet, Hit<std::string>{hit->value.vin, hit->span});
    // A VIN of a motorcycle Moltrax knows, read with a slip or two, is that one.
    for (const KnownMotorcycle &bike : context.motorcycles) {
        // The comparison below reads 17 characters of both, so stored VINs of another length are
        // left out.
        if (bike.vin.size() != 17)
            continue;
        const auto differences = std::ranges::count_if(std::views::iota(std::size_t{0}, std::size_t{17}),
                                                       [&](std::size_t i) { return bike.vin[i] != field.value[i]; });
        // Up to two differing characters count as misreading, and the stored VIN replaces the
        // text. Returning here skips the cap and the doubt about the check digit, since the value
        // is now the stored one and not the reading.
        if (differences <= 2) {
            field.value = bike.vin;
            return field;
        }
    }
    // A VIN that needed repair is held to 80 at most, whatever the confidence of its words.
    if (hit->value.repaired)
        field.confidence = std::min(field.confidence, 80);
    // An unchecked VIN gets here by way of a label, as the unlabelled search above refuses those.
    if (!hit->value.checked && vinNeedsCheckDigit(field.value))
        doubt(field, "The VIN's check digit does not match.");
    return field;
}

// ---- Dates, phones, odometer ----

const KnownMotorcycle *matchedBike(const InvoiceFields &fields, const InvoiceContext &context)
{
    // Empty text matches nothing, so a motorcycle stored without a VIN or plate is not paired with
    // an empty reading.
    const auto same = [](const std::string &a, const std::string &b) {
        return !a.empty() && !b.empty() && compact(a) == compact(b);
    };
    // Three passes in order of strength: a VIN match on a later motorcycle beats a plate match on
    // an earlier one. Make and model come last, and the year has to agree only if one was read.
    for (const KnownMotorcycle &bike : context.motorcycles)
        if (fields.vin && same(bike.vin, fields.vin->value))
            return &bike;
    for (const KnownMotorcycle &bike : context.motorcycles)
        if (fields.plate && same(bike.plate, fields.plate->value))
            return &bike;
    for (const KnownMotorcycle &bike : context.motorcycles)
        if (fields.make && fields.model && same(bike.make, fields.make->value) &&
            same(bike.model, fields.model->value) && (!fields.year || same(bike.year, fields.year->value)))
            return &bike;
    // With a single motorcycle on record it is taken even when nothing on the invoice matched;
    // otherwise no match means null, and the checks against a motorcycle are skipped. The pointer
    // leads into `context`, which has to outlive its use.
    return context.motorcycles.size() == 1 ? &context.motorcycles.front() : nullptr;
}

std::string dayText(year_month_day day)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                  static_cast<unsigned>(day.day()));
    return text;
}

std::optional<ReadField<year_month_day>> readDateField(const Sheet &sheet, const InvoiceContext &context,
                                                       const KnownMotorcycle *bike)
{
    // The date as read, and the second reading with day and month exchanged where readDate reports
    // one.
    struct Read {
        year_month_day chosen;
        std::optional<year_month_day> other;
    };
    const Reader<Read> date = [&](const std::string &text) -> std::optional<Read> {
        Read read;
        auto found = readDate(text, context.dayOrder, context.today, &read.other);
        if (!found)
            return std::nullopt;
        read.chosen = *found;
        return read;
    };
    auto hit = firstLabelledValue(sheet, InvoiceLabel::Date, date, false, 4);
    int cap = 100;
    if (!hit) {
        // Without a labelled date the first readable one is taken, but rows with a due-date label
        // are skipped whole, since the date on them may be the payment's. A date found this way is
        // held to a confidence of 90.
        for (std::size_t r = 0; r < sheet.rows.size() && !hit; ++r) {
            bool due = false;
            for (const FoundLabel &label : sheet.labels[r])
                due = due || label.label == InvoiceLabel::DueDate;
            if (!due)
                hit = findIn(sheet, r, 0, sheet.rows[r].words.size(), date, false, 4);
        }
        cap = 90;
    }
    if (!hit)
        return std::nullopt;
    // Not after today, and not before the motorcycle's first record where one is known. Both
    // limits are themselves allowed, so an invoice of today passes.
    const auto fits = [&](year_month_day day) {
        return std::chrono::sys_days(day) <= std::chrono::sys_days(context.today) &&
               (!bike || !bike->firstRecord || std::chrono::sys_days(day) >= std::chrono::sys_days(*bike->firstRecord));
    };
    year_month_day day = hit->value.chosen;
    // Day and month the other way round, where only that order makes a date the checks accept.
    if (!fits(day) && hit->value.other && fits(*hit->value.other)) {
        // With today in mid June, a reading of 5 July fails; the exchanged reading, 7 May, passes
        // if it is not before the first record. It is then used with a confidence of 75 at most.
        day = *hit->value.other;
        cap = std::min(cap, 75);
    }
    ReadField<year_month_day> field = fieldOf(sheet, Hit<year_month_day>{day, hit->span}, cap);
    // A date that fits in neither order is kept as first read and marked, not dropped, so it can
    // still be confirmed or corrected.
    if (std::chrono::sys_days(day) > std::chrono::sys_days(context.today))
        doubt(field, "The date is in the future.");
    else if (bike && bike->firstRecord && std::chrono::sys_days(day) < std::chrono::sys_days(*bike->firstRecord))
        doubt(field, "The date is before the motorcycle's first record, " + dayText(*bike->firstRecord) + ".");
    return field;
}

std::optional<ReadField<std::string>> readPhoneField(const Sheet &sheet, InvoiceLabel kind)
{
    const Reader<std::string> phone = [](const std::string &text) { return readPhone(text); };
    if (auto hit = firstLabelledValue(sheet, kind, phone, false, 5))
        return fieldOf(sheet, *hit);
    // A fax number is taken only with its label.
    if (kind != InvoiceLabel::Phone)
        return std::nullopt;
    // Unlabelled, the first number shaped like a phone's in the top third of the first page, not a fax's.
    for (std::size_t r = 0; r < sheet.rows.size() && sheet.rows[r].page == 0; ++r) {
        // The whole row is passed over if it holds one of these labels, because its digits may
        // belong to a fax, an order, a VIN or the customer.
        bool otherLabel = false;
        for (const FoundLabel &label : sheet.labels[r])
            otherLabel = otherLabel || label.label == InvoiceLabel::Fax || label.label == InvoiceLabel::Invoice ||
                         label.label == InvoiceLabel::Vin || label.label == InvoiceLabel::Customer;
        if (otherLabel)
            continue;
        if (auto hit = findIn(sheet, r, 0, sheet.rows[r].words.size(), phone, false, 5))
            return fieldOf(sheet, *hit, 90);
        // The bound is a row index, not a height: the search ends with the first row above index
        // 12 that was searched without a find.
        if (r > 12)
            break;
    }
    return std::nullopt;
}

// Reads both figures, then checks them against the motorcycle and against each other. Readings
// that fail a check are kept and marked, so the figure on the paper is not lost.
void readOdometers(const Sheet &sheet, InvoiceFields &fields, const KnownMotorcycle *bike)
{
    const Reader<std::int64_t> reading = [](const std::string &text) { return readReading(text); };
    if (auto hit = firstLabelledValue(sheet, InvoiceLabel::OdometerIn, reading, false, 3))
        fields.odometer = fieldOf(sheet, *hit);
    if (auto hit = firstLabelledValue(sheet, InvoiceLabel::OdometerOut, reading, false, 3))
        fields.odometerOut = fieldOf(sheet, *hit);
    // With an out reading alone, that becomes the reading and the out field is emptied, so
    // `odometer` is set whenever either was read and the checks below have one place to look.
    if (!fields.odometer && fields.odometerOut) {
        fields.odometer = fields.odometerOut;
        fields.odometerOut.reset();
    }
    // An equal reading passes; the doubt begins below the last one recorded.
    if (fields.odometer && bike && bike->lastOdometer && fields.odometer->value < *bike->lastOdometer)
        doubt(*fields.odometer,
              "The odometer reading is below the last one recorded, " + std::to_string(*bike->lastOdometer) + ".");
    if (fields.odometer && fields.odometerOut && fields.odometerOut->value < fields.odometer->value)
        doubt(*fields.odometerOut, "The odometer reading out is below the reading in.");
}

// A table's head: "Description  Qty  Price  Amount".
struct TableHead {
    // Left empty by heads that name the column otherwise, such as "Labor" or "Part"; readLine then
    // does without the column's position.
    std::optional<WordBox> description;
    std::optional<WordBox> quantity;
};

// A head needs a word for the item and one for the money: "Description Amount" passes, and "Total"
// alone fails. Boxes are stored on the way, so that readLine can tell later by position which
// number belongs to which column.
std::optional<TableHead> tableHead(const InvoiceRow &row)
{
    TableHead head;
    bool item = false;
    bool money = false;
    for (const LaidWord &word : row.words) {
        const std::string &w = word.compact;
        // A head names its columns; a row with an amount is a line.
        if (readAmount(word.text, true))
            return std::nullopt;
        if (w == "description" || w == "desc" || w == "item" || w == "items" || w == "operation" ||
            w == "partdescription" || w == "details") {
            item = true;
            head.description = word.box;
        } else if (w == "part" || w == "parts" || w == "labor" || w == "labour" || w == "service" || w == "work") {
            item = true;
        } else if (w == "qty" || w == "quantity" || w == "qt" || w == "hrs" || w == "hours" || w == "units") {
            head.quantity = word.box;
            // A quantity column after an item word counts as well, so "Description Qty" is a head
            // while "Qty" on its own is not.
            money = money || item;
        } else if (w == "amount" || w == "total" || w == "price" || w == "ext" || w == "extended" || w == "rate" ||
                   w == "cost" || w == "charge" || w == "each" || w == "unitprice") {
            money = true;
        }
    }
    if (!item || !money)
        return std::nullopt;
    return head;
}

// ---- The shop and its address ----

bool looksLikeStreet(const InvoiceRow &row, std::size_t from, std::size_t to)
{
    static constexpr std::array<std::string_view, 26> streetWords = {
        "st",      "street", "ave",   "avenue", "rd",    "road",    "blvd",  "boulevard", "ln",
        "lane",    "dr",     "drive", "way",    "hwy",   "highway", "suite", "unit",      "pkwy",
        "parkway", "ct",     "court", "pl",     "place", "box",     "route", "industrial"};
    const std::string first = row.words[from].compact;
    // Two ways to pass, both with at least two words: a first word that starts with a digit and
    // has up to six characters, or a street word anywhere. The number test is loose and accepts
    // "2019 Honda" too, so this suits a search near the letterhead and not the body of the
    // invoice. The range may not be empty.
    const bool number = !first.empty() && ascii::isDigit(row.words[from].text.front()) && first.size() <= 6;
    bool street = false;
    for (std::size_t i = from; i < to; ++i)
        street = street || std::ranges::find(streetWords, row.words[i].compact) != streetWords.end();
    return (number && to - from >= 2) || (street && to - from >= 2);
}

bool looksLikeTown(const InvoiceRow &row, std::size_t from, std::size_t to)
{
    // "Springfield, IL 62701", "Leeds LS1 4AB", "75011 Paris": a place with a postal code.
    const std::string last = row.words[to - 1].compact;
    const std::string first = row.words[from].compact;
    const auto digits = [](const std::string &text) {
        return !text.empty() && std::ranges::all_of(text, ascii::isDigit);
    };
    // Four, five or nine digits at the end, with a word before them: "Springfield, IL 62701"
    // passes with five.
    const bool zipAtEnd = (last.size() == 5 || last.size() == 9 || last.size() == 4) && digits(last);
    const bool zipAtStart = (first.size() == 4 || first.size() == 5) && digits(first) && to - from >= 2;
    // For "Leeds LS1 4AB": there are three words, the last has three characters and begins with a
    // digit, and the one before begins with a letter and holds a digit.
    const bool ukPostcode = to - from >= 3 && row.words[to - 1].text.size() == 3 &&
                            ascii::isDigit(row.words[to - 1].text[0]) && ascii::isLetter(row.words[to - 2].text[0]) &&
                            std::ranges::any_of(row.words[to - 2].text, ascii::isDigit);
    return (zipAtEnd && to - from >= 2) || zipAtStart || ukPostcode;
}

bool isShopCandidate(const Sheet &sheet, std::size_t r, std::size_t from, std::size_t to)
{
    const InvoiceRow &row = sheet.rows[r];
    // A shop may well be called "... Motorcycles" or "... Bike Works": only a label that starts the line, or one of
    // the letterhead's own, makes it something else.
    for (const FoundLabel &label : sheet.labels[r]) {
        // Labels in other columns of the row do not count against this one.
        if (label.from < from || label.from >= to)
            continue;
        switch (label.label) {
        case InvoiceLabel::Phone:
        case InvoiceLabel::Fax:
        case InvoiceLabel::Date:
        case InvoiceLabel::DueDate:
        case InvoiceLabel::Invoice:
        case InvoiceLabel::Contact:
        case InvoiceLabel::Customer:
            return false;
        default:
            if (label.from == from)
                return false;
        }
    }
    int letters = 0;
    int digits = 0;
    for (std::size_t i = from; i < to; ++i) {
        const std::string &text = row.words[i].text;
        if (text.find('@') != std::string::npos || text.find("www") != std::string::npos ||
            text.find(".com") != std::string::npos)
            return false;
        for (char c : row.words[i].compact)
            (ascii::isDigit(c) ? digits : letters) += 1;
        static constexpr std::array<std::string_view, 10> notNames = {
            "invoice", "receipt", "estimate", "statement", "quote", "bill", "page", "thank", "copy", "original"};
        if (std::ranges::find(notNames, row.words[i].compact) != notNames.end())
            return false;
    }
    // Needs three letters, and at most one digit to two letters: "Bike 42" passes with 4 letters
    // and 2 digits, "Bay 123" fails with 3 and 3.
    if (letters < 3 || digits * 2 > letters)
        return false;
    // A tagline of trade words alone ("Sales - Service - Parts", "Authorized Dealer") names no shop.
    static constexpr std::array<std::string_view, 16> tradeWords = {
        "sales",      "service", "services", "parts",      "repair",      "repairs",     "and", "authorized",
        "authorised", "dealer",  "since",    "motorcycle", "motorcycles", "accessories", "the", "your"};
    // Numbers are left out of the question, so "Sales Service Since 1985" still counts as trade
    // words alone.
    bool onlyTrade = true;
    for (std::size_t i = from; i < to; ++i)
        if (!row.words[i].compact.empty() && !std::ranges::all_of(row.words[i].compact, ascii::isDigit) &&
            std::ranges::find(tradeWords, row.words[i].compact) == tradeWords.end())
            onlyTrade = false;
    if (onlyTrade)
        return false;
    if (looksLikeStreet(row, from, to) || looksLikeTown(row, from, to))
        return false;
    const Reader<std::string> phone = [](const std::string &text) { return readPhone(text); };
    // A part that holds a phone number is contact data, not a name.
    return !findIn(sheet, r, from, to, phone, false, 5);
}

// Declared here because readShop calls it before its definition.
void readAddress(const Sheet &sheet, std::size_t first, const WordBox &name, InvoiceFields &fields);

void readShop(const Sheet &sheet, InvoiceFields &fields)
{
    struct Candidate {
        std::size_t row, from, to;
        int height;
    };
    std::optional<Candidate> best;
    // The letterhead stands above the customer, the motorcycle and the table: a name below those is the rider's.
    std::size_t end = std::min<std::size_t>(sheet.rows.size(), 10);
    // Looks at ten rows at most. Setting `end` to r also stops the loop, so the rows before the
    // first customer, vehicle or table row are what counts as letterhead below.
    for (std::size_t r = 0; r < end; ++r) {
        const auto &starts = sheet.rows[r].partStarts;
        const bool below = std::ranges::any_of(sheet.labels[r], [&](const FoundLabel &label) {
            // Only a label that starts its column: "... Motorcycles" may be the shop's own name.
            if (label.from != 0 && std::ranges::find(starts, label.from) == starts.end())
                return false;
            switch (label.label) {
            case InvoiceLabel::Customer:
            case InvoiceLabel::Vin:
            case InvoiceLabel::Year:
            case InvoiceLabel::Make:
            case InvoiceLabel::Model:
            case InvoiceLabel::Vehicle:
            case InvoiceLabel::Plate:
            case InvoiceLabel::OdometerIn:
            case InvoiceLabel::OdometerOut:
                return true;
            default:
                return false;
            }
        });
        if (below || tableHead(sheet.rows[r]))
            end = r;
    }
    // Each column of a letterhead row is judged by itself, so a name on the left is not spoilt by
    // an invoice number on the right.
    for (std::size_t r = 0; r < end && sheet.rows[r].page == 0; ++r) {
        const InvoiceRow &row = sheet.rows[r];
        for (std::size_t from = 0; from < row.words.size();) {
            const auto [start, end] = row.partOf(from);
            if (isShopCandidate(sheet, r, start, end)) {
                std::vector<int> heights;
                for (std::size_t i = start; i < end; ++i)
                    heights.push_back(row.words[i].box.h);
                std::ranges::sort(heights);
                // The middle height of the words is compared in whole numbers: against a best of
                // 30, a height of 33 is not enough (330 against 330) and 34 is.
                const int height = heights[heights.size() / 2];
                // Larger type by a tenth wins; otherwise the higher line.
                if (!best || height * 10 > best->height * 11)
                    best = Candidate{r, start, end, height};
            }
            from = end;
        }
    }
    // `first` is the row where the address search begins: the one below the name, or, without a
    // name, the street's own row. `name` gives the column to follow.
    std::size_t first = 0;
    WordBox name;
    if (best) {
        const InvoiceRow &row = sheet.rows[best->row];
        fields.shop = fieldOf(sheet, Hit<std::string>{trimmedPunctuation(row.text(best->from, best->to)),
                                                      {best->row, best->from, best->to}});
        first = best->row + 1;
        name = row.box(best->from, best->to);
    } else {
        // The name not read: the address is still the first street in the letterhead.
        for (; first < end && !name.w; ++first) {
            const InvoiceRow &row = sheet.rows[first];
            for (std::size_t from = 0; from < row.words.size() && !name.w;) {
                const auto [start, stop] = row.partOf(from);
                if (looksLikeStreet(row, start, stop) && sheet.labels[first].empty())
                    name = row.box(start, stop);
                from = stop;
            }
        }
        // A laid word is at least 1 wide, so a width of 0 means no street was found.
        if (!name.w)
            return;
        // The loop's increment ran once more after the street was found; this steps back to its
        // row.
        --first;
    }
    readAddress(sheet, first, name, fields);
}

// The address: the lines from `first` on in the column of `name`, a tagline allowed before them.
void readAddress(const Sheet &sheet, std::size_t first, const WordBox &name, InvoiceFields &fields)
{
    std::vector<std::string> lines;
    ReadField<std::string> address;
    const int page = first < sheet.rows.size() ? sheet.rows[first].page : 0;
    // Six rows at most from `first`, and three address lines. Rows that are neither street nor
    // town are skipped until the first line is found, and after that they end the address.
    for (std::size_t r = first; r < sheet.rows.size() && r <= first + 5 && lines.size() < 3; ++r) {
        const InvoiceRow &next = sheet.rows[r];
        if (next.page != page)
            break;
        std::optional<std::pair<std::size_t, std::size_t>> part;
        // The first part that overlaps the name's width is followed, which keeps a separate column
        // of invoice data at the right out of the address. A row without such a part is skipped
        // and does not end the address.
        for (std::size_t from = 0; from < next.words.size();) {
            const auto span = next.partOf(from);
            const WordBox box = next.box(span.first, span.second);
            if (box.x < name.x + name.w && name.x < box.x + box.w) {
                part = span;
                break;
            }
            from = span.second;
        }
        if (!part)
            continue;
        auto [from, to] = *part;
        // A label in the line ends the address part of it: "12 Main St  Tel: 555 ...".
        for (const FoundLabel &label : sheet.labels[r])
            if (label.from >= from && label.from < to)
                to = label.from;
        // The part begins with a label, so nothing of it is address. That ends an address already
        // begun, while before the first line it is merely passed over.
        if (from == to) {
            if (!lines.empty())
                break;
            continue;
        }
        if (looksLikeStreet(next, from, to) || looksLikeTown(next, from, to)) {
            lines.push_back(trimmedPunctuation(next.text(from, to)));
            // The empty value does not matter; fieldOf is used for the box, page and confidence of
            // the words.
            const ReadField<std::string> line = fieldOf(sheet, Hit<std::string>{{}, {r, from, to}});
            address.box = unitedBox(address.box, line.box);
            // The first line's confidence has to be taken over as it is, and the lowest is kept
            // from then on; one badly read line thus marks the whole address.
            address.confidence = lines.size() == 1 ? line.confidence : std::min(address.confidence, line.confidence);
            address.page = line.page;
        } else if (!lines.empty()) {
            break;
        }
    }
    if (lines.empty())
        return;
    for (const std::string &line : lines)
        address.value += (address.value.empty() ? "" : ", ") + line;
    address.doubtful = address.confidence < doubtfulConfidence;
    fields.address = address;
}

// ---- Lines, jobs and the totals ----

std::optional<ServiceCostKind> sectionOf(const std::string &compactWord)
{
    // Compares the whole compact text, so a heading with further words may give nothing here;
    // readLinesAndTotals then tries its first word.
    if (compactWord == "parts" || compactWord == "part" || compactWord == "materials" ||
        compactWord == "partsmaterials" || compactWord == "partno" || compactWord == "partnumber")
        return ServiceCostKind::Parts;
    if (compactWord == "labor" || compactWord == "labour" || compactWord == "services" ||
        compactWord == "laborservices" || compactWord == "work" || compactWord == "workperformed" ||
        compactWord == "operations")
        return ServiceCostKind::Labour;
    if (compactWord == "sublet" || compactWord == "misc" || compactWord == "miscellaneous" || compactWord == "fees" ||
        compactWord == "other" || compactWord == "sundries")
        return ServiceCostKind::Other;
    return std::nullopt;
}

bool isUnitWord(const LaidWord &word)
{
    static constexpr std::array<std::string_view, 12> units = {"ea",  "each", "hr", "hrs",   "h",   "x",
                                                               "qty", "pcs",  "pc", "hours", "usd", "qt"};
    // Signs are tested on the printed text, because compact text need not keep them.
    return word.text == "@" || word.text == "=" || word.text == "$" || word.text == "x" ||
           std::ranges::find(units, word.compact) != units.end();
}

struct LineReading {
    InvoiceLine line;
    Span span;
};

// Reads a row from the right: the amount, then numbers and units, and what remains on the left is
// the description. It gives nothing without an amount or with fewer than two letters of
// description, which is how headings and rows of bare figures fall out. The head, where there is
// one, settles by position what the words leave open.
std::optional<LineReading> readLine(const Sheet &sheet, std::size_t r, const std::optional<TableHead> &head)
{
    const InvoiceRow &row = sheet.rows[r];
    if (row.words.size() < 2)
        return std::nullopt;
    const std::size_t last = row.words.size() - 1;
    // The amount: the last word, or the last two where the reader split "$ 12.50" or "12. 50".
    std::size_t amountFrom = last;
    auto amount = readAmount(row.words[last].text, true);
    if (!amount && last >= 1) {
        amount = readAmount(row.words[last - 1].text + row.words[last].text, true);
        // "35 96": the decimal point lost between the two, where the cents are two digits alone.
        const std::string &cents = row.words[last].text;
        const bool together = std::ranges::find(row.partStarts, last) == row.partStarts.end();
        // For "35" and "96": the last word is exactly two digits, the one before is up to five
        // digits, and no column gap lies between them, so "35.96" is read. Across a gap they could
        // be two figures, such as a quantity and a price.
        if (!amount && together && cents.size() == 2 && ascii::isDigit(cents[0]) && ascii::isDigit(cents[1]) &&
            std::ranges::all_of(row.words[last - 1].text, ascii::isDigit) && row.words[last - 1].text.size() <= 5)
            amount = readAmount(row.words[last - 1].text + "." + cents, true);
        // The amount takes both words, so the description and the numbers have to end before them.
        amountFrom = last - 1;
    }
    if (!amount)
        return std::nullopt;
    // Peel numbers and unit words off the right; a number glued to the description's words belongs to it ("Chain
    // 520"), unless a unit word follows it ("1.5 hrs").
    std::vector<std::pair<std::size_t, InvoiceDecimal>> numbers;
    std::size_t end = amountFrom;
    bool unitAfter = false;
    // New numbers go in at the front, so the list keeps the printed order although the walk runs
    // from the right: the first is the candidate for the quantity and the last for the unit price.
    while (end > 0) {
        const std::size_t i = end - 1;
        const LaidWord &word = row.words[i];
        if (isUnitWord(word)) {
            unitAfter = true;
            end = i;
            continue;
        }
        const bool startsPart = std::ranges::find(row.partStarts, i) != row.partStarts.end();
        auto number = readAmount(word.text, false);
        if (!number)
            number = readQuantity(word.text);
        // A quantity of 1 alone in its column, read as a letter.
        if (!number && startsPart && (word.text == "l" || word.text == "I" || word.text == "i" || word.text == "|"))
            number = InvoiceDecimal{1, 0};
        if (!number)
            break;
        const bool letterBefore = i > 0 && !row.words[i - 1].compact.empty() &&
                                  ascii::isLetter(row.words[i - 1].compact.back()) && !isUnitWord(row.words[i - 1]);
        // Without a table head, the 520 of "Chain 520 45.00" follows a letter and stays with the
        // description, while the 1.5 of "Labor 1.5 hrs 150.00" is peeled off because the unit was
        // passed just before.
        if (letterBefore && !startsPart && !unitAfter && !head)
            break;
        // With a head, position decides: for a description heading at x 100, 150 wide, a number
        // beginning left of 400 stays in the description unless it opens a column or has a unit
        // after it.
        if (head && head->description && word.box.x < head->description->x + head->description->w * 2 && !startsPart &&
            !unitAfter)
            break;
        numbers.insert(numbers.begin(), {i, *number});
        unitAfter = false;
        end = i;
    }
    std::size_t begin = 0;
    // A column left of the description's (a part number) is no part of it.
    if (head && head->description)
        while (begin < end && row.words[begin].box.x + row.words[begin].box.w < head->description->x - row.height)
            ++begin;
    while (begin < end &&
           (row.words[begin].text == "-" || row.words[begin].text == "*" || row.words[begin].text == "\xE2\x80\xA2"))
        ++begin;
    // A receipt's "2 x SPARK PLUG": the quantity before the description.
    std::optional<InvoiceDecimal> leadingQuantity;
    // The assignment inside the condition both tests that the first word reads as a quantity and
    // keeps the value. "2 x SPARK PLUG" moves `begin` by two, and "2x SPARK PLUG" moves it by one
    // in the branch below. The comparisons with `end` make sure a word remains for the
    // description.
    if (begin + 2 < end && (row.words[begin + 1].compact == "x" || row.words[begin + 1].text == "@") &&
        (leadingQuantity = readQuantity(row.words[begin].text)))
        begin += 2;
    else if (begin + 1 < end && row.words[begin].text.size() >= 2 &&
             (row.words[begin].text.back() == 'x' || row.words[begin].text.back() == 'X') &&
             (leadingQuantity = readQuantity(row.words[begin].text)))
        begin += 1;
    std::string description = trimmedPunctuation(row.text(begin, end));
    int letters = 0;
    for (char c : compact(description))
        letters += ascii::isLetter(c) ? 1 : 0;
    if (letters < 2)
        return std::nullopt;
    LineReading reading;
    reading.line.description = description;
    reading.line.amount = *amount;
    std::optional<InvoiceDecimal> quantity;
    // A figure that readQuantity refuses is no quantity, except for the letter or bar that the
    // loop above took for a 1; for that one the stored number is used.
    const auto quantityAt = [&](std::size_t at, const InvoiceDecimal &number) -> std::optional<InvoiceDecimal> {
        if (auto read = readQuantity(row.words[at].text))
            return read;
        return ascii::isLetter(row.words[at].text.front()) || row.words[at].text == "|" ? std::optional(number)
                                                                                        : std::nullopt;
    };
    // The number's centre has to fall in the head's quantity column, widened by one letter height
    // on each side, as figures are seldom set exactly under their heading.
    if (head && head->quantity) {
        for (const auto &[at, number] : numbers) {
            const WordBox &box = row.words[at].box;
            const int centre = box.x + box.w / 2;
            if (centre >= head->quantity->x - row.height &&
                centre <= head->quantity->x + head->quantity->w + row.height)
                quantity = quantityAt(at, number);
        }
    } else if (!numbers.empty()) {
        // Without a quantity column the leftmost number is the candidate. In "Brake pads  2  24.50
        // 49.00" two numbers were peeled off and the 2 is taken; a single 24.50, with two decimals
        // and no unit behind it, is left out as a price.
        const auto &[at, first] = numbers.front();
        const bool followedByUnit = at + 1 < row.words.size() && isUnitWord(row.words[at + 1]);
        if (numbers.size() >= 2 || first.decimals <= 1 || followedByUnit)
            quantity = quantityAt(at, first);
    }
    // A table with a quantity column whose figure the reader lost (a lone "1" often goes): the amount over the
    // unit price, where that comes out in whole or tenths.
    if (!quantity && head && head->quantity && !numbers.empty()) {
        // Both are in hundredths, and the amount is taken ten times so that tenths come out whole.
        // Amount 37.50 and unit 25.00: 37500 divides by 2500 and gives 15 tenths, kept as 1.5;
        // amount 50.00 gives 20 tenths, kept as 2. An uneven result leaves the quantity empty, and
        // the test for a positive unit comes before the division.
        const InvoiceDecimal unit = withDecimals(numbers.back().second, 2);
        const InvoiceDecimal total = withDecimals(*amount, 2);
        if (unit.units > 0 && total.units > 0 && (total.units * 10) % unit.units == 0) {
            const std::int64_t tenths = total.units * 10 / unit.units;
            quantity = tenths % 10 == 0 ? InvoiceDecimal{tenths / 10, 0} : InvoiceDecimal{tenths, 1};
        }
    }
    // A quantity from the columns goes before one printed in front of the description.
    reading.line.quantity = quantity ? quantity : leadingQuantity;
    // Span, box and confidence run from the description to the end of the row, so a poorly read
    // amount lowers the line's confidence too.
    reading.span = {r, begin, row.words.size()};
    reading.line.box = row.box(begin, row.words.size());
    reading.line.page = row.page;
    reading.line.confidence = row.confidence(begin, row.words.size());
    return reading;
}

ServiceCostKind kindByWords(const std::string &description)
{
    // Letters are lowered and everything else becomes a blank, with one more blank at each end, so
    // the search for " oil " meets whole words and not "foil".
    std::string words;
    for (char c : description)
        words += ascii::isLetter(c) ? ascii::lower(c) : ' ';
    words = " " + words + " ";
    const auto has = [&](std::initializer_list<std::string_view> list) {
        return std::ranges::any_of(list, [&](std::string_view word) {
            return words.find(" " + std::string(word) + " ") != std::string::npos;
        });
    };
    // The order of the three lists decides: "Oil change" holds both oil and change and comes out
    // as Labour, because that list is asked before Parts. Charges such as shipping or disposal go
    // before both. Text with none of the words ends as Other.
    if (has({"supplies", "supply", "fee", "fees", "disposal", "environmental", "hazmat", "shipping", "freight", "misc",
             "sundries", "discount", "storage", "towing", "tow", "pickup", "delivery"}))
        return ServiceCostKind::Other;
    if (has({"labor",    "labour",     "hrs",         "hr",      "hours",        "hour",  "diagnosis", "diagnostic",
             "diagnose", "inspection", "inspect",     "install", "installation", "mount", "mounting",  "balance",
             "adjust",   "adjustment", "service",     "tune",    "check",        "test",  "clean",     "cleaning",
             "setup",    "sync",       "synchronize", "bleed",   "flush",        "lube",  "road",      "rebuild",
             "remove",   "replace",    "change",      "fit",     "fitted",       "repair"}))
        return ServiceCostKind::Labour;
    if (has({"filter",  "oil",   "plug",    "plugs",  "tire",   "tyre",  "pad",     "pads",  "chain",   "sprocket",
             "battery", "cable", "gasket",  "bulb",   "kit",    "fluid", "coolant", "belt",  "bearing", "bearings",
             "seal",    "seals", "hose",    "lever",  "mirror", "grip",  "grips",   "part",  "parts",   "element",
             "shoe",    "shoes", "rotor",   "disc",   "tube",   "valve", "washer",  "bolt",  "clutch",  "spring",
             "lamp",    "fuse",  "sealant", "grease", "ngk",    "qt",    "quart",   "litre", "liter"}))
        return ServiceCostKind::Parts;
    return ServiceCostKind::Other;
}

// Rows that open with a label are fields and not lines of work. Paid and Other labels do not bar a
// row, because a line can begin with such a word: "change" and "engine" are both in the label
// table.
bool startsWithFieldLabel(const std::vector<FoundLabel> &labels)
{
    if (labels.empty() || labels.front().from != 0)
        return false;
    switch (labels.front().label) {
    case InvoiceLabel::Paid:
    case InvoiceLabel::Other:
        return false;
    default:
        return true;
    }
}

// Goes over the sheet twice. The first pass collects subtotal, taxes and total and notes where
// they begin; the second needs that row, as it reads the lines above it. The sums are compared
// last, when both sides are known.
void readLinesAndTotals(const Sheet &sheet, InvoiceFields &fields)
{
    const Reader<InvoiceDecimal> amount = [](const std::string &text) { return readAmount(text, true); };
    std::optional<std::size_t> totalsFrom;
    struct TotalHit {
        Hit<InvoiceDecimal> hit;
        int rank;
    };
    std::optional<TotalHit> total;
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        const auto &labels = sheet.labels[r];
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const InvoiceLabel label = labels[i].label;
            const bool totalLike = label == InvoiceLabel::Subtotal || label == InvoiceLabel::Tax || isTotalLabel(label);
            // A total's label begins its line or its column; "balance" inside a line's words is work done.
            const auto &starts = sheet.rows[r].partStarts;
            if (!totalLike || (labels[i].from != 0 && std::ranges::find(starts, labels[i].from) == starts.end()))
                continue;
            const std::size_t end = i + 1 < labels.size() ? labels[i + 1].from : sheet.rows[r].words.size();
            // Searched from the right and on the label's row alone, so a figure printed between
            // the label and the amount is passed over and an amount from the row below is not
            // borrowed.
            auto hit = findIn(sheet, r, labels[i].to, end, amount, true, 2);
            if (!hit)
                continue;
            // The lines end at the first subtotal or total that has an amount. A tax does not end
            // them, and neither does the "Amount" of a table's head, which has no figure beside
            // it.
            if (!totalsFrom && label != InvoiceLabel::Tax)
                totalsFrom = r;
            if (label == InvoiceLabel::Subtotal && !fields.subtotal) {
                fields.subtotal = fieldOf(sheet, *hit);
            } else if (label == InvoiceLabel::Tax) {
                // Several taxes add up ("GST", "PST").
                if (!fields.tax)
                    fields.tax = fieldOf(sheet, *hit);
                else {
                    // Both are brought to the finer scale before adding: 5.00 and 7.5 become 500
                    // and 750 hundredths and give 12.50.
                    const int digits = std::max(fields.tax->value.decimals, hit->value.decimals);
                    fields.tax->value = {
                        withDecimals(fields.tax->value, digits).units + withDecimals(hit->value, digits).units, digits};
                    fields.tax->box = unitedBox(fields.tax->box, sheet.rows[r].box(hit->span.from, hit->span.to));
                }
            } else if (isTotalLabel(label)) {
                // With "Total 108.00" printed above "Balance 0.00", rank 2 stays ahead of rank 1
                // and the total is 108.00. A "Total Due" further down would still replace it with
                // rank 3.
                const int rank = label == InvoiceLabel::TotalDue ? 3 : label == InvoiceLabel::Total ? 2 : 1;
                // The strongest label wins; among equals the first, before payments change the balance.
                if (!total || rank > total->rank)
                    total = TotalHit{*hit, rank};
            }
        }
    }
    if (total)
        fields.total = fieldOf(sheet, total->hit);

    // The lines: rows ending in an amount above the totals, after a table's head where there is one.
    std::optional<ServiceCostKind> section;
    std::optional<TableHead> head;
    bool seenHead = false;
    std::vector<LineReading> lines;
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        if (totalsFrom && r >= *totalsFrom)
            break;
        const InvoiceRow &row = sheet.rows[r];
        // Later heads replace the column positions but keep the lines read so far, so a table that
        // goes on over the page stays whole.
        if (auto found = tableHead(row)) {
            if (!seenHead)
                lines.clear(); // what came before the table's head was the letterhead's
            seenHead = true;
            head = found;
            // A head that names its kind ("Part No", "Labor") sets it; "Description" keeps the heading's above.
            if (auto kind = sectionOf(row.words.front().compact))
                section = kind;
            continue;
        }
        const auto &labels = sheet.labels[r];
        if (startsWithFieldLabel(labels))
            continue;
        auto line = readLine(sheet, r, head);
        if (!line) {
            // A heading of a few words sets the kind of the lines under it.
            if (row.words.size() <= 3)
                if (auto kind = sectionOf(compact(row.text())))
                    section = kind;
            // The first word is asked after the whole heading and wins if both name a kind.
            if (row.words.size() <= 3)
                if (auto kind = sectionOf(row.words.front().compact))
                    section = kind;
            continue;
        }
        // The heading's kind replaces what the words say only if that is Labour or Parts: "Brake
        // pads" under "Labor" becomes Labour, while "Shop supplies" under "Parts" stays Other.
        const ServiceCostKind byWords = kindByWords(line->line.description);
        line->line.kind = byWords == ServiceCostKind::Other || !section ? byWords : *section;
        lines.push_back(*line);
    }
    for (LineReading &line : lines)
        fields.lines.push_back(line.line);

    // The checks: the total against subtotal and tax, and against the lines.
    const auto sum = [](std::initializer_list<std::optional<InvoiceDecimal>> parts) {
        std::int64_t units = 0;
        for (const auto &part : parts)
            if (part)
                units += withDecimals(*part, 2).units;
        return units;
    };
    std::optional<InvoiceDecimal> lineSum;
    if (!fields.lines.empty()) {
        std::int64_t units = 0;
        for (const InvoiceLine &line : fields.lines)
            units += withDecimals(line.amount, 2).units;
        lineSum = InvoiceDecimal{units, 2};
    }
    const std::optional<InvoiceDecimal> tax = fields.tax ? std::optional(fields.tax->value) : std::nullopt;
    if (fields.total) {
        const std::int64_t read = withDecimals(fields.total->value, 2).units;
        // Subtotal 100.00 and tax 8.00 give 10000 + 800, which has to equal a total of 10800. The
        // lines may match with or without the tax, as prices can include it, and either proof is
        // enough to leave the total undoubted.
        const bool bySubtotal = fields.subtotal && sum({fields.subtotal->value, tax}) == read;
        const bool byLines = lineSum && (sum({lineSum, tax}) == read || sum({lineSum}) == read);
        if (fields.subtotal && !bySubtotal && !byLines)
            doubt(*fields.total,
                  fields.tax ? "The total is not the subtotal plus the tax." : "The total is not the subtotal.");
        else if (!fields.subtotal && lineSum && !byLines)
            doubt(*fields.total, fields.tax ? "The total is not the sum of the lines plus the tax."
                                            : "The total is not the sum of the lines.");
    } else if (fields.subtotal) {
        // No total read: the subtotal plus the tax, for the rider to confirm.
        ReadField<InvoiceDecimal> made = *fields.subtotal;
        // Box, page and confidence stay those of the subtotal, since no words on the page show
        // this figure.
        made.value = {sum({fields.subtotal->value, tax}), 2};
        doubt(made, "No total was found; this is the subtotal plus the tax.");
        fields.total = made;
    }
    // Comes after the total was made up, so the doubt about the subtotal stays with the subtotal
    // and is not copied along.
    if (fields.subtotal && lineSum && sum({fields.subtotal->value}) != lineSum->units)
        doubt(*fields.subtotal, "The subtotal is not the sum of the lines.");
}

// Decides from the wording which service jobs the invoice shows. The descriptions of the lines are
// searched, or the text of the rows if no line was read. A job found on several lines is listed
// once, in the order of allServiceWork.
void tickJobs(const Sheet &sheet, InvoiceFields &fields)
{
    std::vector<std::string> texts;
    for (const InvoiceLine &line : fields.lines)
        texts.push_back(line.description);
    if (texts.empty())
        for (const InvoiceRow &row : sheet.rows)
            texts.push_back(row.text());
    // The index is a place in allServiceWork, which the last loop relies on: the two need the same
    // order, and allServiceWork may have no more than five entries.
    bool done[5] = {};
    for (const std::string &text : texts) {
        std::string words;
        for (char c : text)
            words += ascii::isLetter(c) || ascii::isDigit(c) ? ascii::lower(c) : ' ';
        // Digits misread inside words ("fi1ter", "0il") are put right before the words are looked for.
        for (std::size_t i = 0; i < words.size(); ++i) {
            // A digit without a letter beside it is left alone, so the 10 of "10 mm" stays.
            // Changes take effect at once: in "a00" the first zero becomes an o, and that makes
            // the second one change.
            const bool letterBefore = i > 0 && ascii::isLetter(words[i - 1]);
            const bool letterAfter = i + 1 < words.size() && ascii::isLetter(words[i + 1]);
            if (letterBefore || letterAfter) {
                if (words[i] == '1')
                    words[i] = 'l';
                else if (words[i] == '0')
                    words[i] = 'o';
            }
        }
        // Runs of blanks shrink to one and the text gets a blank at both ends, so " oil " is also
        // found as the first or last word.
        std::string spaced = " ";
        for (char c : words)
            if (c != ' ' || spaced.back() != ' ')
                spaced += c;
        spaced += ' ';
        // Words the reader ran together ("airfilterelement") still hold a phrase of several words.
        std::string squeezed;
        for (char c : spaced)
            if (c != ' ')
                squeezed += c;
        // Looks for whole words first. A phrase of several words is then looked for without
        // blanks, so "airfilterelement" holds "air filter"; a single word gets no such second try,
        // because a short one like "plug" would turn up inside longer words.
        const auto has = [&](std::string_view phrase) {
            if (spaced.find(" " + std::string(phrase) + " ") != std::string::npos)
                return true;
            if (phrase.find(' ') == std::string_view::npos)
                return false;
            std::string joined;
            for (char c : phrase)
                if (c != ' ')
                    joined += c;
            return squeezed.find(joined) != std::string::npos;
        };
        // Matches the beginning of a word, so "gear" also finds "gearbox".
        const auto hasStart = [&](std::string_view start) {
            return spaced.find(" " + std::string(start)) != std::string::npos;
        };
        // For "Fork oil change" this is true, and the oil change does not count for entry 0; "oil
        // filter" and "engine oil" count in spite of it.
        const bool gear = hasStart("gear") || hasStart("transmission") || has("trans") || hasStart("primary") ||
                          has("final drive") || hasStart("fork") || hasStart("brake") || has("shaft drive");
        // Oil on a line that speaks of a gearbox, fork or brake is that oil, not the engine's.
        if (has("engine oil") || has("motor oil") || has("oil filter") || has("oil and filter") ||
            (!gear && (has("oil change") || has("change oil") || has("oil service") || hasStart("oil "))))
            done[0] = true;
        // A filter element is the air filter's, unless the line says oil ("are filter element" read for "air").
        if (has("air filter") || has("air cleaner") || has("air element") || has("airfilter") ||
            (has("filter element") && !hasStart("oil")))
            done[1] = true;
        // A drain plug is no spark plug.
        if (has("spark plug") || has("spark plugs") || has("sparkplug") || has("sparkplugs") || hasStart("ngk") ||
            ((has("plugs") || has("plug")) && !has("drain") && !has("oil") && !has("fill")))
            done[2] = true;
        if (hasStart("transmission") || hasStart("gearbox") || has("gear box") || has("gear oil") || has("trans oil") ||
            has("trans fluid"))
            done[3] = true;
        if (has("regular service") || has("scheduled service") || has("scheduled maintenance") ||
            has("periodic maintenance") || has("mile service") || has("km service") || has("annual service") ||
            has("major service") || has("minor service") || has("routine service") || has("interval service") ||
            has("maintenance service") || has("service interval") || has("periodic service") ||
            has("routine maintenance") || has("tune up"))
            done[4] = true;
    }
    for (std::size_t i = 0; i < allServiceWork.size(); ++i)
        if (done[i])
            fields.jobs.push_back(allServiceWork[i]);
}

Sheet sheetOf(const InvoiceWords &words)
{
    Sheet sheet;
    sheet.rows = invoiceRows(words);
    for (const InvoiceRow &row : sheet.rows)
        sheet.labels.push_back(labelsOf(row));
    return sheet;
}

} // namespace

InvoiceFields readInvoiceFields(const InvoiceWords &words, const InvoiceContext &context)
{
    const Sheet sheet = sheetOf(words);
    InvoiceFields fields;
    readShop(sheet, fields);
    fields.phone = readPhoneField(sheet, InvoiceLabel::Phone);
    fields.fax = readPhoneField(sheet, InvoiceLabel::Fax);
    // If both fields hold the same number from the same place on the page, the fax keeps it and
    // the phone is emptied, so one printed number does not fill two fields.
    if (fields.phone && fields.fax && fields.phone->value == fields.fax->value && fields.phone->box == fields.fax->box)
        fields.phone.reset();
    fields.vin = readVinField(sheet, context);
    Vehicle vehicle = readVehicle(sheet, context);
    fields.year = vehicle.year;
    fields.make = vehicle.make;
    fields.model = vehicle.model;
    fields.plate = vehicle.plate;
    // Placed after the VIN and the vehicle, which it reads, and before the date and the odometer,
    // which take the result; null leaves out their checks against a motorcycle.
    const KnownMotorcycle *bike = matchedBike(fields, context);
    fields.date = readDateField(sheet, context, bike);
    readOdometers(sheet, fields, bike);
    readLinesAndTotals(sheet, fields);
    tickJobs(sheet, fields);
    return fields;
}

// Reads again what stands in a box marked for one field, and fills that field alone. `page` tells
// which page the words come from; a negative one counts as 0.
InvoiceFields readOneField(InvoiceFieldKind kind, const std::vector<InvoiceWord> &words, int page,
                           const InvoiceContext &context)
{
    InvoiceWords one;
    // Empty pages before the last give no rows, but they make the rows' page number equal `page`:
    // for page 2 there are three pages, and the words go on the last.
    one.pages.resize(static_cast<std::size_t>(std::max(page, 0)) + 1);
    one.pages.back().words = words;
    Sheet sheet = sheetOf(one);
    // The rider's box holds the field alone: labels in it say nothing here.
    for (auto &labels : sheet.labels)
        labels.clear();
    InvoiceFields fields;
    // Stops at the first row with a readable value and tries runs of up to six words. With
    // `fromRight`, the search within that row begins at its end.
    const auto first = [&]<typename Value>(const Reader<Value> &read,
                                           bool fromRight = false) -> std::optional<ReadField<Value>> {
        for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
            const std::size_t from = 0;
            if (auto hit = findIn(sheet, r, from, sheet.rows[r].words.size(), read, fromRight, 6))
                return fieldOf(sheet, *hit);
        }
        return std::nullopt;
    };
    // Joins the text of the rows with the separator, skipping rows that readText refuses.
    // Confidence starts at 100 because the lowest of the rows is kept; if nothing was readable
    // there is no field, not an empty one.
    const auto allText = [&](std::string_view separator) -> std::optional<ReadField<std::string>> {
        ReadField<std::string> field;
        field.confidence = 100;
        for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
            const InvoiceRow &row = sheet.rows[r];
            auto text = readText(row.text());
            if (!text)
                continue;
            field.value += (field.value.empty() ? "" : std::string(separator)) + *text;
            field.box = unitedBox(field.box, row.box(0, row.words.size()));
            field.confidence = std::min(field.confidence, row.confidence(0, row.words.size()));
            field.page = row.page;
        }
        if (field.value.empty())
            return std::nullopt;
        field.doubtful = field.confidence < doubtfulConfidence;
        return field;
    };
    const Reader<std::string> phone = [](const std::string &text) { return readPhone(text); };
    const Reader<InvoiceDecimal> amount = [](const std::string &text) { return readAmount(text, false); };
    const Reader<std::int64_t> reading = [](const std::string &text) { return readReading(text); };
    switch (kind) {
    case InvoiceFieldKind::Shop:
        fields.shop = allText(" ");
        break;
    case InvoiceFieldKind::Address:
        fields.address = allText(", ");
        break;
    case InvoiceFieldKind::Phone:
        fields.phone = first(phone);
        break;
    case InvoiceFieldKind::Fax:
        fields.fax = first(phone);
        break;
    case InvoiceFieldKind::Date:
        // No VIN or plate was read here to choose a motorcycle by, so a single known one is used,
        // and with several the date is not checked against a first record. With the labels gone,
        // readDateField takes its unlabelled path and holds the confidence to 90.
        fields.date =
            readDateField(sheet, context, context.motorcycles.size() == 1 ? &context.motorcycles[0] : nullptr);
        break;
    case InvoiceFieldKind::Vin:
        // Without labels, readVinField accepts a VIN only if its check digit matches.
        fields.vin = readVinField(sheet, context);
        break;
    case InvoiceFieldKind::Plate:
        // The box is taken whole, without the limits on length and blanks that readVehicle sets
        // for a plate.
        fields.plate = allText(" ");
        if (fields.plate)
            fields.plate->value = matched(fields.plate->value, &KnownMotorcycle::plate, context);
        break;
    case InvoiceFieldKind::Year: {
        const Reader<std::string> year = [&](const std::string &text) -> std::optional<std::string> {
            if (auto found = readModelYear(text, context.today))
                return std::to_string(*found);
            return std::nullopt;
        };
        fields.year = first(year);
        break;
    }
    case InvoiceFieldKind::Make:
        fields.make = allText(" ");
        // A make that makeOf does not know stays as read.
        if (fields.make)
            fields.make->value = makeOf(fields.make->value, context).value_or(fields.make->value);
        break;
    case InvoiceFieldKind::Model:
        fields.model = allText(" ");
        if (fields.model)
            fields.model->value = matched(fields.model->value, &KnownMotorcycle::model, context);
        break;
    case InvoiceFieldKind::Odometer:
        fields.odometer = first(reading);
        break;
    case InvoiceFieldKind::Subtotal:
        // The amounts are searched from the right, so in a box that holds "Tax 8.00" the figure is
        // met before the word.
        fields.subtotal = first(amount, true);
        break;
    case InvoiceFieldKind::Tax:
        fields.tax = first(amount, true);
        break;
    case InvoiceFieldKind::Total:
        fields.total = first(amount, true);
        break;
    }
    return fields;
}

} // namespace moltrax
