/*
 * Gathers the service files of a folder into one history per motorcycle and writes it out as CSV.
 * readServiceHistory lists the folder, sets aside with a reason the service files it cannot use,
 * and hands the rest to buildServiceHistory. That reads the typed date and odometer of each
 * service, groups the services by motorcycleKey and lets motorcycleFrom sort, name and summarize
 * each group. historyForVin and historyOf cut a single motorcycle out of the result, and
 * serviceHistoryCsv writes one row a service. A date or odometer that cannot be read stays empty
 * and does not drop its service.
 */
#include "core/model/ServiceHistory.h"

#include "core/records/RecordReader.h"
#include "core/records/Value.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <system_error>
#include <tuple>

namespace moltrax {

namespace {

using std::chrono::year_month_day;

constexpr std::size_t serviceFieldCount = 17;
constexpr std::size_t firstTickField = 6; // oil change; the five ticks follow one another
// Far beyond any service a person types; such a file is not read at all.
constexpr std::uintmax_t largestServiceFile = 16u * 1024 * 1024;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The result is a view into the caller's text, so it must not outlive that text. Text of nothing
// but blanks gives an empty view, which the callers treat as not filled in.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A plain range test works for any char value, while std::isdigit needs a char above 127 converted
// to unsigned char first.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Only ASCII letters change case: the core has no Unicode tables, and VINs and most makes are ASCII.
std::string folded(std::string_view text)
{
    // Blanks inside the text stay, so "Road King" typed with one space and with two gives two
    // different results.
    std::string result(trimmed(text));
    std::ranges::transform(result, result.begin(), lower);
    return result;
}

// ---- dates ----

struct DateToken {
    enum class Kind { Number, Month } kind;
    unsigned value;
    // Characters typed, leading zeros included: "07" has value 7 and digits 2.
    std::size_t digits = 0;
    bool ordinal = false; // "7th"
};

// 1 to 12 for a month name or its abbreviation, 0 for a weekday or a filler word that may stand in a date, and
// nullopt for any other word.
std::optional<unsigned> dateWord(const std::string &word)
{
    // The keys are lower case, so the caller must lower the word before it asks; dateTokens does
    // this letter by letter.
    static const std::map<std::string, unsigned, std::less<>> words = {
        {"january", 1},  {"jan", 1},      {"february", 2},  {"feb", 2},       {"march", 3},     {"mar", 3},
        {"april", 4},    {"apr", 4},      {"may", 5},       {"june", 6},      {"jun", 6},       {"july", 7},
        {"jul", 7},      {"august", 8},   {"aug", 8},       {"september", 9}, {"sep", 9},       {"sept", 9},
        {"october", 10}, {"oct", 10},     {"november", 11}, {"nov", 11},      {"december", 12}, {"dec", 12},
        {"monday", 0},   {"mon", 0},      {"tuesday", 0},   {"tue", 0},       {"tues", 0},      {"wednesday", 0},
        {"wed", 0},      {"thursday", 0}, {"thu", 0},       {"thur", 0},      {"thurs", 0},     {"friday", 0},
        {"fri", 0},      {"saturday", 0}, {"sat", 0},       {"sunday", 0},    {"sun", 0},       {"of", 0},
    };
    const auto found = words.find(word);
    if (found == words.end())
        return std::nullopt;
    return found->second;
}

bool isDateSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == '/' || c == '-' || c == '.';
}

// The numbers and month names of a date; a time of day ends it. nullopt when something else stands in it.
std::optional<std::vector<DateToken>> dateTokens(std::string_view text)
{
    // Text without any token gives an empty list, not nullopt; readServiceDate refuses it by its
    // count of three.
    std::vector<DateToken> tokens;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (isDateSeparator(c)) {
            ++pos;
        } else if (isDigit(c)) {
            DateToken token{DateToken::Kind::Number, 0};
            while (pos < text.size() && isDigit(text[pos])) {
                // The limit also keeps value from overflowing, since four digits reach 9999 at
                // most.
                if (++token.digits > 4)
                    return std::nullopt;
                token.value = token.value * 10 + static_cast<unsigned>(text[pos] - '0');
                ++pos;
            }
            // "10:30" or "10:30:00 pm" after the date: the time says nothing about the day.
            if (pos < text.size() && text[pos] == ':')
                break;
            // The ISO form "2012-03-07T10:30".
            if (pos + 1 < text.size() && (text[pos] == 'T' || text[pos] == 't') && isDigit(text[pos + 1])) {
                // The T is stepped over so that dateWord never sees it, as a lone "t" is no known
                // word and would refuse the whole date. An hour without minutes, "2012-03-07T10",
                // becomes a fourth token and readServiceDate refuses it.
                tokens.push_back(token);
                ++pos;
                continue;
            }
            std::string suffix;
            // Up to three letters are gathered, one more than an ordinal ending has, so that
            // "7the" gives "the" and does not pass for "7th". Letters that form no ending are left
            // for the word branch.
            for (std::size_t end = pos; end < text.size() && isLetter(text[end]) && suffix.size() < 3; ++end)
                suffix.push_back(lower(text[end]));
            if ((suffix == "st" || suffix == "nd" || suffix == "rd" || suffix == "th") &&
                (pos + 2 >= text.size() || !isLetter(text[pos + 2]))) {
                token.ordinal = true;
                pos += 2;
            }
            tokens.push_back(token);
        } else if (isLetter(c)) {
            std::string word;
            while (pos < text.size() && isLetter(text[pos]))
                word.push_back(lower(text[pos++]));
            const auto meaning = dateWord(word);
            if (!meaning)
                return std::nullopt;
            // Weekdays and "of" are known but add no token, so "Tue, 7th of March 2012" still
            // comes down to three: 7, March, 2012.
            if (*meaning != 0)
                tokens.push_back({DateToken::Kind::Month, *meaning});
        } else {
            return std::nullopt;
        }
    }
    return tokens;
}

// An ordinal is never a year, which refuses "March 7 12th". One or two digits get a century, 12
// giving 2012 and 85 giving 1985; four digits are taken as they stand.
std::optional<int> fullYear(const DateToken &token)
{
    if (token.kind != DateToken::Kind::Number || token.ordinal)
        return std::nullopt;
    const int value = static_cast<int>(token.value);
    switch (token.digits) {
    case 1:
    case 2:
        return value < 30 ? 2000 + value : 1900 + value;
    case 4:
        return value;
    default:
        return std::nullopt; // a three-digit year has no sensible reading
    }
}

// year is optional so that callers can pass the result of fullYear straight on and have its
// failure become their own.
std::optional<year_month_day> makeDate(std::optional<int> year, unsigned month, unsigned day)
{
    if (!year)
        return std::nullopt;
    // Building a year_month_day checks nothing, so ok() has to: 2012-02-29 passes, 2011-02-29 does
    // not.
    const year_month_day date{std::chrono::year(*year), std::chrono::month(month), std::chrono::day(day)};
    if (!date.ok())
        return std::nullopt;
    return date;
}

// ---- files ----

std::string inQuotes(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// field must be an index from firstTickField up to the last tick. Field 8 gives allServiceWork[2],
// so that array has to keep the order in which the ticks stand in the record line.
std::string_view tickFieldName(std::size_t field)
{
    return serviceWorkName(allServiceWork[field - firstTickField]);
}

// Why the file cannot stand in a history, or nullopt when it holds a whole service. Every service file the
// program writes holds seventeen fields a record line, its five ticks numbers.
std::optional<std::string> serviceFileProblem(const std::filesystem::path &path)
{
    auto reader = RecordReader::open(path);
    if (!reader)
        return reader.error().reason;
    // One array serves all lines, so after the loop it holds the fields of the last line, and
    // those are the ticks checked below.
    std::array<Value, serviceFieldCount> fields;
    std::size_t total = 0;
    std::size_t lastCount = 0;
    while (!reader->atEnd()) {
        lastCount = reader->readFields(fields);
        total += lastCount;
        if (lastCount < serviceFieldCount)
            break;
    }
    // Told apart from damage because createServiceFile leaves just such an empty file behind.
    if (total == 0)
        return std::string("it holds no service yet: it was created but never saved");
    // A full line followed by one of 5 fields gives total 22 and lastCount 5, and is refused. Two
    // full lines give 34 and pass, with the last line taken as the service.
    if (lastCount != serviceFieldCount || total % serviceFieldCount != 0)
        return "the record is damaged or cut short: it holds " + std::to_string(total) +
               " fields where a service has " + std::to_string(serviceFieldCount);
    for (std::size_t field = firstTickField; field < firstTickField + allServiceWork.size(); ++field) {
        const Value &tick = fields[field];
        const auto number = toInt16(tick);
        // A field that was never set passes, as tickFrom reads it as unticked. The value 2 passes
        // as well, though didWork counts nothing but 1 as work done.
        if (!tick.isNone() && (!number || *number < 0 || *number > 2)) {
            std::string name(tickFieldName(field));
            // The name stands in the middle of a sentence here, so "Oil change" becomes "oil
            // change".
            name[0] = lower(name[0]);
            return "the record is damaged: its " + name + " field holds " + inQuotes(displayText(tick)) +
                   " where a tick belongs";
        }
    }
    return std::nullopt;
}

// Folding lets ".MRS" match as well as ".mrs".
bool isServiceFileName(const std::filesystem::path &name)
{
    return folded(name.extension().string()) == serviceFileExtension;
}

// ---- ordering and grouping ----

// Dated before undated, then by date, then by odometer (a reading before none), then by file name.
bool comesBefore(const HistoryService &a, const HistoryService &b)
{
    const auto rank = [](const HistoryService &s) {
        return std::tuple(!s.date.has_value(), s.date.value_or(year_month_day{}), !s.odometer.has_value(),
                          s.odometer.value_or(0.0));
    };
    const auto ra = rank(a), rb = rank(b);
    if (ra != rb)
        return ra < rb;
    // The sort is not stable and a folder is listed in no fixed order, so the file name is what
    // gives services with equal date and odometer the same order on each run.
    return a.fileName < b.fileName;
}

// Dates and readings are compared one by one, so the services need not be sorted. Those without a
// date or a reading still count in services and in workCounts.
HistorySummary summarize(const std::vector<HistoryService> &services)
{
    HistorySummary summary;
    summary.services = services.size();
    std::optional<double> lowest, highest;
    std::size_t readings = 0;
    for (const HistoryService &service : services) {
        if (service.date) {
            if (!summary.firstDate || *service.date < *summary.firstDate)
                summary.firstDate = service.date;
            if (!summary.lastDate || *service.date > *summary.lastDate)
                summary.lastDate = service.date;
        }
        if (service.odometer) {
            ++readings;
            // value_or makes the first reading both lowest and highest.
            lowest = std::min(lowest.value_or(*service.odometer), *service.odometer);
            highest = std::max(highest.value_or(*service.odometer), *service.odometer);
        }
        // One visit can raise several counts, so their sum may exceed the number of services.
        for (std::size_t i = 0; i < allServiceWork.size(); ++i)
            if (didWork(service.record, allServiceWork[i]))
                ++summary.workCounts[i];
    }
    // A single reading would give a distance of 0, which says nothing about the miles ridden, so
    // mileageCovered is left unset. Readings of 12000 and 15500 give 3500.
    if (readings >= 2)
        summary.mileageCovered = *highest - *lowest;
    return summary;
}

// Expects the services of one motorcycle. The vector is taken by value, sorted here and moved into
// the result.
MotorcycleHistory motorcycleFrom(std::vector<HistoryService> services)
{
    // The search for the first undated service relies on this order, in which the undated ones
    // form the tail.
    std::ranges::sort(services, comesBefore);
    MotorcycleHistory bike;
    // Each box is named as most services spell it, so that one invoice typed in a hurry does not rename the
    // motorcycle; between equals the later dated service wins. Services without a date count least.
    const auto undated = std::ranges::find_if(services, [](const HistoryService &s) { return !s.date; });
    // Holds pointers into services, so services must not grow or be sorted again while this list
    // is in use.
    std::vector<const HistoryService *> oldestFirst;
    for (auto it = undated; it != services.end(); ++it)
        oldestFirst.push_back(&*it);
    for (auto it = services.begin(); it != undated; ++it)
        oldestFirst.push_back(&*it);
    // Each box is settled by its own count, so the year may come from one service and the model
    // from another. A box that is blank in all services stays empty.
    for (const auto &[target, field] :
         {std::pair{&bike.year, &ServiceRecord::year}, std::pair{&bike.make, &ServiceRecord::make},
          std::pair{&bike.model, &ServiceRecord::model}, std::pair{&bike.vin, &ServiceRecord::vin},
          std::pair{&bike.licencePlate, &ServiceRecord::licencePlate}}) {
        std::map<std::string, std::size_t, std::less<>> uses;
        std::size_t most = 0;
        for (const HistoryService *service : oldestFirst) {
            const std::string_view text = trimmed(service->record.*field);
            if (text.empty())
                continue;
            // Spellings are counted with their case but without outer blanks, so "Honda" and
            // "HONDA" compete.
            const std::size_t count = ++uses[std::string(text)];
            // Because equal counts also win, the spelling that reaches the top count last is kept.
            // For "Honda", "HONDA", "HONDA", "Honda" both end at 2, and the newest, "Honda", is
            // the name.
            if (count >= most) {
                most = count;
                *target = text;
            }
        }
    }
    // The summary has to be taken before the next line moves the services away.
    bike.summary = summarize(services);
    bike.services = std::move(services);
    return bike;
}

// ---- CSV ----

void appendCsvField(std::string &out, std::string_view field)
{
    // Quotes are added just where a comma, a quote or a line break would otherwise split or garble
    // the field; an address or notes may hold line breaks.
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        // A quote inside a quoted field is written twice: 5" bolt, new becomes "5"" bolt, new".
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void appendCsvRow(std::string &out, std::initializer_list<std::string_view> fields)
{
    // A flag is needed because out already holds earlier rows and a first field may be empty, so
    // the length of out cannot tell whether a comma is due.
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first)
            out += ',';
        first = false;
        appendCsvField(out, field);
    }
    out += "\r\n";
}

} // namespace

// Anything other than three tokens is refused, so a date without a year, "March 7", gives nullopt
// and is not completed from today's date.
std::optional<year_month_day> readServiceDate(std::string_view typed)
{
    const auto tokens = dateTokens(trimmed(typed));
    if (!tokens || tokens->size() != 3)
        return std::nullopt;
    const DateToken &a = (*tokens)[0], &b = (*tokens)[1], &c = (*tokens)[2];
    using Kind = DateToken::Kind;
    // plain refuses "7th" where a month or a year is expected; day allows it but limits the number
    // to two digits.
    const auto plain = [](const DateToken &t) { return t.kind == Kind::Number && !t.ordinal; };
    const auto day = [](const DateToken &t) { return t.kind == Kind::Number && t.digits <= 2; };
    if (a.kind == Kind::Number && b.kind == Kind::Number && c.kind == Kind::Number) {
        if (a.digits == 4 && plain(b) && c.digits <= 2) // 2012-03-07
            return makeDate(fullYear(a), b.value, c.value);
        // The order is never guessed from the values: "13/7/2012" is month 13 and fails in
        // makeDate, not 13 July.
        if (plain(a) && !b.ordinal) // 03/07/2012: month first
            return makeDate(fullYear(c), a.value, b.value);
        return std::nullopt;
    }
    // An ordinal or three-digit c passes this test and is refused by fullYear.
    if (a.kind == Kind::Month && day(b) && c.kind == Kind::Number) // March 7, 2012
        return makeDate(fullYear(c), a.value, b.value);
    if (a.kind == Kind::Number && b.kind == Kind::Month && c.kind == Kind::Number) {
        if (a.digits == 4 && !a.ordinal && day(c)) // 2012-Mar-07
            return makeDate(fullYear(a), b.value, c.value);
        // Two digits at both ends are read as day first, so "12 Mar 07" is 12 March 2007.
        if (day(a)) // 7 March 2012
            return makeDate(fullYear(c), b.value, a.value);
    }
    return std::nullopt;
}

// Reads a whole number, with or without thousands commas, then a decimal part and a unit, both
// optional. Any other text, such as "about 12000", gives nullopt, so a doubtful reading never
// enters the mileage.
std::optional<double> readOdometer(std::string_view typed)
{
    const std::string_view text = trimmed(typed);
    std::size_t pos = 0;
    double value = 0;
    // Digits since the last comma, or since the start when there was none.
    std::size_t groupDigits = 0;
    bool grouped = false;
    while (pos < text.size() && (isDigit(text[pos]) || text[pos] == ',')) {
        if (text[pos] == ',') {
            // A comma parts thousands: it follows a digit and three digits follow it.
            if (groupDigits == 0 || (grouped && groupDigits != 3) || (!grouped && groupDigits > 3))
                return std::nullopt;
            // In "12,345" two digits stand before the comma, which is allowed, and three follow.
            // "1234,567" fails at its comma with four digits in front, and "1,23,456" at its
            // second comma with two.
            grouped = true;
            groupDigits = 0;
        } else {
            value = value * 10 + (text[pos] - '0');
            ++groupDigits;
        }
        ++pos;
    }
    // The last group is checked here because no comma follows it: "12,34" fails. So does text that
    // does not start with a digit, including empty text and ".5".
    if (groupDigits == 0 || (grouped && groupDigits != 3))
        return std::nullopt;
    // A point counts as decimal just when a digit follows. In "12000." it is left for the unit
    // loop below, and the value stays 12000.
    if (pos < text.size() && text[pos] == '.' && pos + 1 < text.size() && isDigit(text[pos + 1])) {
        double scale = 0.1;
        for (++pos; pos < text.size() && isDigit(text[pos]); ++pos, scale /= 10)
            value += (text[pos] - '0') * scale;
    }
    // A unit after the number: "mi", "miles", "km".
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    // The letters are skipped without being compared, so the unit does not change the value:
    // "20000 km" gives 20000.
    while (pos < text.size() && (isLetter(text[pos]) || text[pos] == '.'))
        ++pos;
    // Whatever is left was not understood. "12 000" stops at the first 0 after the blank and is
    // refused, not read as 12.
    if (pos != text.size())
        return std::nullopt;
    return value;
}

// The views point at string literals and stay valid for the whole run. serviceFileProblem changes
// the first letter of a name, so a listed kind of work needs a name that is not empty.
std::string_view serviceWorkName(ServiceWork work)
{
    switch (work) {
    case ServiceWork::OilChange:
        return "Oil change";
    case ServiceWork::AirFilter:
        return "Air filter";
    case ServiceWork::SparkPlugs:
        return "Spark plugs";
    case ServiceWork::Transmission:
        return "Transmission";
    case ServiceWork::RegularService:
        return "Regular service";
    }
    return {};
}

bool didWork(const ServiceRecord &record, ServiceWork work)
{
    const std::optional<std::int16_t> *tick = nullptr;
    switch (work) {
    case ServiceWork::OilChange:
        tick = &record.oilChange;
        break;
    case ServiceWork::AirFilter:
        tick = &record.airFilter;
        break;
    case ServiceWork::SparkPlugs:
        tick = &record.sparkPlugs;
        break;
    case ServiceWork::Transmission:
        tick = &record.transmission;
        break;
    case ServiceWork::RegularService:
        tick = &record.regularService;
        break;
    }
    // An optional without a value never equals 1, so a tick that could not be read counts as not
    // done.
    return tick && *tick == 1;
}

// Joins the boxes that are filled in, so a missing year leaves no stray blank. Without year, make
// and model the VIN stands in, and without that a fixed text, so the name is never empty.
std::string MotorcycleHistory::name() const
{
    std::string result;
    for (const std::string *part : {&year, &make, &model}) {
        if (part->empty())
            continue;
        if (!result.empty())
            result += ' ';
        result += *part;
    }
    if (result.empty() && !vin.empty())
        return "VIN " + vin;
    if (result.empty())
        return "Motorcycle not named";
    return result;
}

// Two services belong to the same motorcycle when their keys are equal. The VIN alone decides
// where there is one, so a wrongly typed model does not split a motorcycle. The prefixes keep a
// VIN from matching a year, and the line breaks mark where one part ends. Services with none of
// the four boxes filled in share one key and end up together.
std::string motorcycleKey(const ServiceRecord &record)
{
    if (std::string vin = folded(record.vin); !vin.empty())
        return "vin\n" + vin;
    return "ymm\n" + folded(record.year) + "\n" + folded(record.make) + "\n" + folded(record.model);
}

ServiceHistory buildServiceHistory(std::vector<NamedService> services, std::vector<UnreadServiceFile> unread)
{
    std::map<std::string, std::vector<HistoryService>> groups;
    for (NamedService &named : services) {
        HistoryService service{std::move(named.fileName), std::move(named.record), {}, {}};
        // Date and odometer are read from service.record because named.record has just been moved
        // from.
        service.date = readServiceDate(service.record.date);
        service.odometer = readOdometer(service.record.odometer);
        // std::move is just a cast here; the record is moved inside push_back, after the key has
        // been made from it.
        groups[motorcycleKey(service.record)].push_back(std::move(service));
    }
    ServiceHistory history;
    // A group exists because a service was put in it, so motorcycleFrom never gets an empty list.
    for (auto &[key, group] : groups)
        history.motorcycles.push_back(motorcycleFrom(std::move(group)));
    // The map already ordered them by key, so equal names keep a fixed order.
    std::ranges::stable_sort(history.motorcycles, {}, [](const MotorcycleHistory &m) { return folded(m.name()); });
    // Sorted by name, as the order in which the folder was listed means nothing to the reader.
    std::ranges::sort(unread, {}, &UnreadServiceFile::fileName);
    history.unread = std::move(unread);
    return history;
}

// Fails as a whole just when the folder cannot be opened. Trouble with one service file goes to
// unread and the loop carries on; a folder without service files gives a history without
// motorcycles.
std::expected<ServiceHistory, FileError> readServiceHistory(const std::filesystem::path &folder)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return std::unexpected(FileError{folder, error.message()});
    std::vector<NamedService> services;
    std::vector<UnreadServiceFile> unread;
    // Incremented with an error code: a folder that changes while it is listed must not throw.
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::path path = entries->path();
        // Files with another extension are passed over without a word; unread is for those that
        // claim to be service files.
        if (!isServiceFileName(path.filename()))
            continue;
        std::string name = path.filename().string();
        // status follows links, so a link to a regular file is read like the file itself.
        const auto status = std::filesystem::status(path, error);
        if (error) {
            unread.push_back({std::move(name), error.message()});
            continue;
        }
        if (std::filesystem::is_directory(status)) {
            unread.push_back({std::move(name), "it is a folder, not a service file"});
            continue;
        }
        // Never open a pipe or a device: reading one could wait for ever.
        if (!std::filesystem::is_regular_file(status)) {
            unread.push_back({std::move(name), "it is not a regular file"});
            continue;
        }
        // file_size returns the largest possible number when it fails, which would look like a
        // huge file, so error is tested too. It must come second, since the call on the left is
        // what sets it.
        if (std::filesystem::file_size(path, error) > largestServiceFile && !error) {
            unread.push_back({std::move(name), "it is far too large to be a service file"});
            continue;
        }
        // This check comes before the record is read because readServiceFile accepts an empty or
        // shortened file and fills the gaps with empty texts and unticked boxes.
        if (auto problem = serviceFileProblem(path)) {
            unread.push_back({std::move(name), std::move(*problem)});
            continue;
        }
        // The file is opened a second time here and may have changed or gone since the check, so
        // this read needs its own error path.
        auto record = readServiceFile(path);
        if (!record) {
            unread.push_back({std::move(name), record.error().reason});
            continue;
        }
        services.push_back({std::move(name), std::move(*record)});
    }
    return buildServiceHistory(std::move(services), std::move(unread));
}

std::optional<ServiceHistory> historyForVin(const ServiceHistory &history, std::string_view vin)
{
    const std::string wanted = folded(vin);
    // Without this test an empty VIN would match the first motorcycle that has none.
    if (wanted.empty())
        return std::nullopt;
    // Both sides are folded, so case and outer blanks do not matter. buildServiceHistory puts
    // equal folded VINs in one group, so the first match is the one wanted.
    for (std::size_t i = 0; i < history.motorcycles.size(); ++i)
        if (folded(history.motorcycles[i].vin) == wanted)
            return historyOf(history, i);
    return std::nullopt;
}

// Copies the motorcycle and the whole unread list, since an unread file might belong to this
// motorcycle too. An index past the end makes at() throw std::out_of_range.
ServiceHistory historyOf(const ServiceHistory &history, std::size_t motorcycle)
{
    ServiceHistory one;
    one.motorcycles.push_back(history.motorcycles.at(motorcycle));
    one.unread = history.unread;
    return one;
}

std::string isoDate(year_month_day date)
{
    // Zero padding to four and two digits makes the texts sort in date order for the years 0 to
    // 9999.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::string serviceHistoryCsv(const ServiceHistory &history)
{
    std::string out;
    // These twenty headings and the twenty values of each row below are matched by position alone,
    // so a column must be added or moved in both lists.
    appendCsvRow(out, {"Motorcycle",   "Year",
                       "Make",         "Model",
                       "VIN",          "Licence plate",
                       "Date",         "Date as typed",
                       "Odometer",     "Shop or dealership",
                       "Address",      "Phone",
                       "Fax",          "Oil change",
                       "Air filter",   "Spark plugs",
                       "Transmission", "Regular service",
                       "Notes",        "File"});
    const auto yesNo = [](const ServiceRecord &r, ServiceWork work) -> std::string_view {
        return didWork(r, work) ? "yes" : "no";
    };
    for (const MotorcycleHistory &bike : history.motorcycles) {
        // The name is the one chosen for the whole motorcycle, while the year, make and model
        // columns show what this service says, so the two can differ.
        const std::string name = bike.name();
        for (const HistoryService &s : bike.services) {
            const ServiceRecord &r = s.record;
            // Kept in a variable because the row takes views, which need the text to live until
            // appendCsvRow returns. The column is empty when the date could not be read; the next
            // one still shows what was typed.
            const std::string date = s.date ? isoDate(*s.date) : std::string();
            appendCsvRow(out, {name,
                               r.year,
                               r.make,
                               r.model,
                               r.vin,
                               r.licencePlate,
                               date,
                               r.date,
                               r.odometer,
                               r.dealership,
                               r.dealerAddress,
                               r.phone,
                               r.fax,
                               yesNo(r, ServiceWork::OilChange),
                               yesNo(r, ServiceWork::AirFilter),
                               yesNo(r, ServiceWork::SparkPlugs),
                               yesNo(r, ServiceWork::Transmission),
                               yesNo(r, ServiceWork::RegularService),
                               r.notes,
                               s.fileName});
        }
    }
    return out;
}

} // namespace moltrax
