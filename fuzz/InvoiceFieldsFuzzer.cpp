// Any bytes at all, read as the words a reader got off an invoice: each word its box, confidence, block and line,
// and its text up to a line end. Nothing may crash or hang; every field found has a confidence from 0 to 100 and is
// doubtful exactly when that is low or a check failed; a date that is not doubtful is not in the future; a VIN is
// 17 capitals and digits without I, O or Q; and the JSON written is JSON, in UTF-8, whatever the words held.
#include "core/model/invoice/InvoiceFields.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace moltrax;

// The JSON goes out before the abort, so the report shows the text that broke the rule; callers
// without any leave it empty.
[[noreturn]] void wrong(const char *what, const std::string &json = {})
{
    std::fprintf(stderr, "%s\n%s\n", what, json.c_str());
    std::abort();
}

// A strict JSON reader, enough to say whether the text is one JSON value in valid UTF-8.
class Json {
public:
    // Only a view is kept, so the text must outlive the reader. The position moves forward and is
    // never reset: one object serves one call of valid().
    explicit Json(std::string_view text) : text(text) {}
    // After the value only blanks may follow, so "{} x" is refused.
    bool valid() { return value() && (blanks(), at == text.size()); }

private:
    void blanks()
    {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\t' || text[at] == '\r'))
            ++at;
    }
    // Consumes nothing on a mismatch, which lets value() try one word after another from the same
    // place.
    bool literal(std::string_view word)
    {
        if (text.substr(at, word.size()) != word)
            return false;
        at += word.size();
        return true;
    }
    bool string()
    {
        if (at >= text.size() || text[at] != '"')
            return false;
        ++at;
        while (at < text.size()) {
            const auto c = static_cast<unsigned char>(text[at]);
            if (c == '"') {
                ++at;
                return true;
            }
            // A raw control character must be escaped inside a JSON string, so a tab from a word
            // may not appear as it stands.
            if (c < 0x20)
                return false;
            if (c == '\\') {
                if (++at >= text.size())
                    return false;
                if (text[at] == 'u') {
                    // The position is on the u, so the digits are the next four characters and
                    // five steps lead past them.
                    for (int i = 1; i <= 4; ++i)
                        if (at + i >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[at + i])))
                            return false;
                    at += 5;
                } else if (std::string_view("\"\\/bfnrt").find(text[at]) != std::string_view::npos) {
                    ++at;
                } else {
                    return false;
                }
                continue;
            }
            // The lead byte gives the length; 0 marks bytes that cannot start a sequence, such as
            // a continuation byte, C0 or F5.
            const std::size_t length = c < 0x80                ? 1
                                       : c >= 0xC2 && c < 0xE0 ? 2
                                       : c >= 0xE0 && c < 0xF0 ? 3
                                       : c >= 0xF0 && c < 0xF5 ? 4
                                                               : 0;
            if (length == 0 || at + length > text.size())
                return false;
            for (std::size_t k = 1; k < length; ++k)
                if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80)
                    return false;
            const auto second = static_cast<unsigned char>(text[at + 1]);
            // The second byte has a narrower range after these leads: this refuses overlong forms
            // (E0, F0), surrogates (ED) and code points above U+10FFFF (F4).
            if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second >= 0xA0) || (c == 0xF0 && second < 0x90) ||
                (c == 0xF4 && second >= 0x90))
                return false;
            at += length;
        }
        return false;
    }
    // Takes whole numbers only: at 1.5 it stops after the 1, and the caller then fails on the
    // point. A lone minus is refused.
    bool number()
    {
        const std::size_t start = at;
        if (at < text.size() && text[at] == '-')
            ++at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        return at > start && text[at - 1] != '-';
    }
    // Reads one value by recursion. Objects and arrays share a loop and differ only in the closing
    // character and in the key that an object needs before each value.
    bool value()
    {
        blanks();
        if (at >= text.size())
            return false;
        const char c = text[at];
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            ++at;
            blanks();
            // The empty container is settled here because the loop insists on a value each time
            // round; that is also why "[1,]" fails.
            if (at < text.size() && text[at] == close)
                return ++at, true;
            for (;;) {
                blanks();
                if (c == '{') {
                    if (!string())
                        return false;
                    blanks();
                    if (at >= text.size() || text[at++] != ':')
                        return false;
                }
                if (!value())
                    return false;
                blanks();
                if (at >= text.size())
                    return false;
                if (text[at] == close)
                    return ++at, true;
                if (text[at++] != ',')
                    return false;
            }
        }
        if (c == '"')
            return string();
        return literal("null") || literal("true") || literal("false") || number();
    }

    std::string_view text;
    std::size_t at = 0;
};

// A field that was not found passes.
template <typename Value> void checkField(const std::optional<ReadField<Value>> &field, const std::string &json)
{
    if (!field)
        return;
    if (field->confidence < 0 || field->confidence > 100)
        wrong("a confidence beyond 0 to 100", json);
    // Tested in both directions: a low confidence or a stated doubt must set the flag, and the
    // flag may not be set without one of them.
    if (field->doubtful != (field->confidence < doubtfulConfidence || !field->doubt.empty()))
        wrong("doubtful without a reason, or a reason without doubt", json);
}

// Takes up to count bytes off the front, the first being the highest: 01 02 gives 258. If the
// bytes run out it uses what is left, and gives 0 for none, so callers need not check the length.
std::uint32_t take(std::string_view &bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count && !bytes.empty(); ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes.front());
        bytes.remove_prefix(1);
    }
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char *>(data), size);
    InvoiceContext context;
    // One byte chooses the setting: bit 0 the day order, bit 1 whether a motorcycle is known, bit
    // 2 a second page. A 6 gives month first, a known motorcycle and two pages.
    const std::uint32_t setup = take(bytes, 1);
    context.dayOrder = setup & 1 ? DayOrder::DayFirst : DayOrder::MonthFirst;
    // Fixed, so that the check for future dates below gives the same answer on each replay.
    context.today = std::chrono::year_month_day{std::chrono::year(2026), std::chrono::month(6), std::chrono::day(15)};
    if (setup & 2) {
        KnownMotorcycle bike;
        bike.make = "Honda";
        bike.model = "CB500X";
        bike.vin = "1HGCM82633A004352";
        bike.plate = "7ABC123";
        bike.firstRecord =
            std::chrono::year_month_day{std::chrono::year(2024), std::chrono::month(1), std::chrono::day(1)};
        bike.lastOdometer = 12000;
        context.motorcycles.push_back(bike);
    }
    InvoiceWords words;
    words.pages.resize(1 + (setup >> 2) % 2);
    // Each round takes at least one byte, so the loop ends. The limit of 2000 counts the last page
    // only; with two pages the first may hold more.
    while (!bytes.empty() && words.pages.back().words.size() < 2000) {
        InvoiceWord word;
        const std::uint32_t page = take(bytes, 1);
        // Braced initialisers are evaluated left to right, so the bytes are taken in the order
        // written. The last two numbers can be negative: they start at -8 and -4.
        word.box = {static_cast<int>(take(bytes, 2)), static_cast<int>(take(bytes, 2)),
                    static_cast<int>(take(bytes, 1)) * 4 - 8, static_cast<int>(take(bytes, 1)) - 4};
        if (page & 0x80)
            word.box.x = static_cast<int>(-static_cast<long long>(word.box.x) * 30000); // boxes far off any page
        // Runs from -20 to 235, so the reader also meets confidences outside the 0 to 100 that its
        // fields must keep.
        word.confidence = static_cast<int>(take(bytes, 1)) - 20;
        word.block = static_cast<int>(take(bytes, 1) % 8);
        word.line = static_cast<int>(take(bytes, 1) % 8);
        // With no line feed left, the text is all the remaining bytes; the minimum below then
        // keeps the step over the line feed from passing the end.
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        word.text = std::string(bytes.substr(0, end));
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        // With two pages the lowest bit of the page byte picks one; its highest bit has already
        // moved the box.
        words.pages[page % words.pages.size()].words.push_back(word);
    }
    const InvoiceFields fields = readInvoiceFields(words, context);
    const std::string json = invoiceFieldsJson(fields);
    // Comes before the checks of the fields, which print this same JSON when they fail.
    if (!Json(json).valid())
        wrong("the JSON written is no JSON", json);
    checkField(fields.shop, json);
    checkField(fields.address, json);
    checkField(fields.phone, json);
    checkField(fields.fax, json);
    checkField(fields.date, json);
    checkField(fields.vin, json);
    checkField(fields.plate, json);
    checkField(fields.year, json);
    checkField(fields.make, json);
    checkField(fields.model, json);
    checkField(fields.odometer, json);
    checkField(fields.tax, json);
    checkField(fields.total, json);
    // Today itself passes, and a later date is accepted as long as it is marked doubtful.
    if (fields.date && !fields.date->doubtful &&
        std::chrono::sys_days(fields.date->value) > std::chrono::sys_days(context.today))
        wrong("a date in the future taken without doubt", json);
    // Holds for a doubtful VIN too: doubt does not excuse a wrong length or letter.
    if (fields.vin && (fields.vin->value.size() != 17 ||
                       fields.vin->value.find_first_not_of("0123456789ABCDEFGHJKLMNPRSTUVWXYZ") != std::string::npos))
        wrong("a VIN that is none", json);
    for (InvoiceFieldKind kind : {InvoiceFieldKind::Shop, InvoiceFieldKind::Date, InvoiceFieldKind::Vin,
                                  InvoiceFieldKind::Phone, InvoiceFieldKind::Odometer, InvoiceFieldKind::Total}) {
        // Reads the first page again for one kind at a time. That page always exists but may have
        // no words, and the result must still be written as valid JSON.
        const InvoiceFields one = readOneField(kind, words.pages[0].words, 0, context);
        if (!Json(invoiceFieldsJson(one)).valid())
            wrong("the JSON of one field is no JSON");
    }
    return 0;
}
