/*
 * Turns text read from a printed invoice into typed values: amounts, quantities, odometer
 * readings, dates, VINs, phone numbers and model years, and matches labels despite misread
 * characters. The readers share one path: trim or strip what surrounds the value, put look-alike
 * letters back to digits, then check the shape strictly and return nothing when it does not fit.
 * Amounts and quantities both end in readDigitsWithMarks, which decides between decimal and
 * grouping marks. VINs lean on their check digit to accept or correct a reading. No state is kept
 * between calls, so the functions can be called in any order.
 */
#include "core/model/invoice/InvoiceText.h"

#include "core/model/common/AsciiText.h"
#include "core/model/common/CalendarDate.h"

#include <algorithm>
#include <array>

namespace moltrax::invoicetext {

namespace {

using ascii::isDigit;
using ascii::isLetter;
using ascii::lower;

// The letters a reader gives for a digit.
char digitFor(char c)
{
    // A character not listed comes back unchanged, and digitsMisreadUndone relies on that to
    // recognise a real letter. Capital L is not listed; readSeventeen tries it as a 1 separately,
    // against the check digit.
    switch (c) {
    case 'O':
    case 'o':
    case 'D':
    case 'Q':
        return '0';
    case 'l':
    case 'I':
    case 'i':
    case '|':
    case '!':
        return '1';
    case 'S':
    case 's':
        return '5';
    case 'B':
        return '8';
    case 'Z':
    case 'z':
        return '2';
    case 'G':
        return '6';
    default:
        return c;
    }
}

// One character of a label, the reader's look-alikes made the same.
char labelChar(char c)
{
    switch (c) {
    case '1':
    case 'l':
    case 'i':
    case '|':
        return 'i';
    case '0':
        return 'o';
    case '5':
        return 's';
    case '8':
        return 'b';
    default:
        return c;
    }
}

// Folds "rn" into "m" as well as single look-alikes, so "odorneter" becomes "odometer". The result
// is for comparison, not for display: "total" turns into "totai". Both sides of a comparison must
// go through here, or a label that really contains "rn" or "l" would no longer equal itself.
std::string labelForm(std::string_view text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == 'r' && i + 1 < text.size() && text[i + 1] == 'n') {
            result += 'm';
            ++i;
        } else {
            result += labelChar(text[i]);
        }
    }
    return result;
}

// Counts the fewest insertions, deletions and replacements that turn a into b, keeping one row of
// the usual table. After pass i, row[j] is the distance between the first i characters of a and
// the first j of b.
std::size_t editDistance(std::string_view a, std::string_view b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // Here row[j] still belongs to the previous pass, row[j - 1] already to this one, and
            // diagonal is the previous pass's row[j - 1]. That is why the old row[j] is saved in
            // above before it is overwritten.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

bool startsWith(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Digits with "," "." "'" or blanks between them: which mark is the decimal one. A last mark followed by one or two
// digits is decimal; followed by three it groups thousands, unless another kind of mark came before it.
std::optional<InvoiceDecimal> readDigitsWithMarks(std::string_view text, bool needsMark, bool *hadMark = nullptr)
{
    // A digit at both ends is what makes text[i - 1] below valid, and it means a decimal mark has
    // at least one digit after it.
    if (text.empty() || !isDigit(text.front()) || !isDigit(text.back()))
        return std::nullopt;
    std::size_t lastMark = std::string_view::npos;
    int marks = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c))
            continue;
        if (c != ',' && c != '.' && c != '\'' && c != ' ')
            return std::nullopt;
        if (!isDigit(text[i - 1]))
            return std::nullopt; // two marks in a row
        lastMark = i;
        ++marks;
    }
    std::size_t decimalsAt = std::string_view::npos;
    if (lastMark != std::string_view::npos && text[lastMark] != '\'' && text[lastMark] != ' ') {
        const std::size_t after = text.size() - lastMark - 1;
        const char mark = text[lastMark];
        const bool otherMarkBefore =
            text.substr(0, lastMark).find_first_of(mark == ',' ? "." : ",") != std::string_view::npos;
        const bool sameMarkBefore = text.substr(0, lastMark).find(mark) != std::string_view::npos;
        // "1,234.56" has two digits after its last mark, so the point is decimal. "1,234" has
        // three and no other mark, so the comma groups. "1.234,567" has three after a different
        // mark, so the comma is decimal. "1,234,56" repeats its mark, gets no decimal part and
        // then fails the grouping test.
        if ((after <= 2 && !sameMarkBefore) || (after == 3 && otherMarkBefore))
            decimalsAt = lastMark;
    }
    if (needsMark && decimalsAt == std::string_view::npos)
        return std::nullopt;
    // Grouping marks must group by three.
    const std::string_view whole = text.substr(0, decimalsAt);
    std::size_t group = 0;
    bool grouped = false;
    // Walks from the right, so each mark must have exactly three digits between it and the next
    // mark or the end. The leftmost group is tested after the loop, since it may be shorter:
    // "12,345" passes, "1234,567" does not. Without a mark the digits may run to any length here.
    for (std::size_t i = whole.size(); i-- > 0;) {
        if (isDigit(whole[i])) {
            ++group;
            continue;
        }
        if (group != 3)
            return std::nullopt;
        group = 0;
        grouped = true;
    }
    if (grouped && group > 3)
        return std::nullopt;
    std::string digits;
    for (char c : whole)
        if (isDigit(c))
            digits += c;
    const std::string_view fraction =
        decimalsAt == std::string_view::npos ? std::string_view() : text.substr(decimalsAt + 1);
    // Leading zeros are dropped before the length limit is applied. For "000" find_first_not_of
    // gives npos, which min turns into the size, leaving an empty view and a value of 0.
    const std::string_view significant =
        std::string_view(digits).substr(std::min(digits.find_first_not_of('0'), digits.size()));
    if (significant.size() + fraction.size() > 15)
        return std::nullopt;
    // The value is kept as a whole number with a count of decimals, so no rounding occurs:
    // "1,234.56" becomes units 123456 with 2 decimals.
    InvoiceDecimal number{0, static_cast<int>(fraction.size())};
    for (char c : significant)
        number.units = number.units * 10 + (c - '0');
    for (char c : fraction)
        number.units = number.units * 10 + (c - '0');
    if (hadMark)
        *hadMark = marks > 0;
    return number;
}

constexpr std::array<std::string_view, 12> monthNames = {"jan", "feb", "mar", "apr", "may", "jun",
                                                         "jul", "aug", "sep", "oct", "nov", "dec"};

// Accepts an English month name cut off anywhere from its third letter on: "mar", "marc" and
// "march" give 3. A word that merely begins like a month, such as "market", is refused because it
// is not a prefix of the full name.
std::optional<unsigned> monthOf(std::string_view word)
{
    const std::string folded = ascii::folded(word);
    if (folded.size() < 3)
        return std::nullopt;
    for (std::size_t i = 0; i < monthNames.size(); ++i) {
        if (!startsWith(folded, monthNames[i]))
            continue;
        static constexpr std::array<std::string_view, 12> full = {"january",   "february", "march",    "april",
                                                                  "may",       "june",     "july",     "august",
                                                                  "september", "october",  "november", "december"};
        if (startsWith(full[i], folded) || folded == "sept")
            return static_cast<unsigned>(i + 1);
    }
    return std::nullopt;
}

// Four digits at most, so the value stays within 9999 and cannot overflow. An empty run gives
// nothing rather than 0.
std::optional<long> numberOf(std::string_view digits)
{
    if (digits.empty() || digits.size() > 4 || !std::ranges::all_of(digits, isDigit))
        return std::nullopt;
    long value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// A two-digit year may lie at most one year ahead of today; beyond that it belongs to the century
// before. With today in 2024, 25 becomes 2025, but 26 would be 2026 and becomes 1926. A year
// written with another number of digits is returned as it is.
long fullYear(long year, std::size_t digits, std::chrono::year_month_day today)
{
    if (digits != 2)
        return year;
    const long now = static_cast<int>(today.year());
    const long century = now / 100 * 100;
    return century + year > now + 1 ? century - 100 + year : century + year;
}

} // namespace

// Drops blanks, punctuation and other signs, so "Invoice No.:" becomes "invoiceno". The lower case
// matters if the result goes to labelIs, whose look-alike table knows lower-case letters and
// digits.
std::string compact(std::string_view text)
{
    std::string result;
    for (char c : text)
        if (isLetter(c) || isDigit(c))
            result += lower(c);
    return result;
}

// Case and blanks count here, since labelForm changes neither. "1nvoicen0" equals "invoiceno" by
// folding alone.
bool labelIs(std::string_view read, std::string_view label)
{
    const std::string a = labelForm(read);
    const std::string b = labelForm(label);
    if (a == b)
        return true;
    // One further error is forgiven in labels whose folded form has seven or more characters; in a
    // short one a single changed letter could make a different word. Lengths differing by more
    // than one cannot be within distance 1, so editDistance is skipped. The sums are on the side
    // that avoids unsigned subtraction.
    return b.size() >= 7 && a.size() + 1 >= b.size() && a.size() <= b.size() + 1 && editDistance(a, b) <= 1;
}

// Works on the whole text or not at all. Every letter must look like a digit, at least one true
// digit must be present, and look-alikes may outnumber digits by one at most. "l2S" has two
// against one and becomes "125"; "SO" has no digit and stays. Marks such as "," and "-" pass
// through untouched.
std::string digitsMisreadUndone(std::string_view text)
{
    int digits = 0;
    int letters = 0;
    for (char c : text) {
        digits += isDigit(c) ? 1 : 0;
        if (isLetter(c) || c == '|' || c == '!') {
            if (digitFor(c) == c)
                return std::string(text); // a letter no digit looks like: a word
            ++letters;
        }
    }
    if (digits == 0 || letters > digits + 1)
        return std::string(text);
    std::string result(text);
    std::ranges::transform(result, result.begin(), digitFor);
    return result;
}

// Peels off the sign and currency in a fixed order before the digits are judged. needsMark asks
// for a decimal mark as evidence that a bare number is money; a currency symbol counts as that
// evidence too, so "$45" is read where "45" is refused.
std::optional<InvoiceDecimal> readAmount(std::string_view text, bool needsMark)
{
    // Inner blanks go as well, so "$ 1 234.50" and "- 5.00" need no cases of their own.
    std::string rest;
    for (char c : ascii::trimmed(text))
        if (c != ' ')
            rest += c;
    if (rest.find('%') != std::string::npos)
        return std::nullopt;
    bool negative = false;
    // Accounting style: "(12.50)" is -12.50. The size test keeps "()" from being treated as a
    // bracketed amount.
    if (rest.size() > 2 && rest.front() == '(' && rest.back() == ')') {
        negative = true;
        rest = rest.substr(1, rest.size() - 2);
    }
    // The euro sign begins with the same byte \xE2, so the full three-byte minus is checked before
    // anything is removed.
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '\xE2')) {
        // "-" or the minus sign U+2212.
        if (rest.front() == '-') {
            negative = true;
            rest.erase(0, 1);
        } else if (startsWith(rest, "\xE2\x88\x92")) {
            negative = true;
            rest.erase(0, 3);
        }
    }
    bool sign = false;
    // "US$" must come before "$": with "5US$" the shorter symbol would match first at the end and
    // leave "5US". The loop stops at the first match, so one symbol is removed.
    for (std::string_view symbol : {"US$", "USD", "EUR", "GBP", "CAD", "AUD", "$", "\xE2\x82\xAC", "\xC2\xA3"}) {
        if (startsWith(rest, symbol)) {
            rest.erase(0, symbol.size());
            sign = true;
            break;
        }
        if (endsWith(rest, symbol)) {
            rest.erase(rest.size() - symbol.size());
            sign = true;
            break;
        }
    }
    // A dollar sign the reader took for an S, before digits.
    if (!sign && rest.size() > 1 && (rest.front() == 'S' || rest.front() == 's') && isDigit(rest[1])) {
        // This has to happen before digitsMisreadUndone, which would take the S for a 5 and read
        // "S12.00" as 512.00.
        rest.erase(0, 1);
        sign = true;
    }
    // A minus can also stand after the symbol, as in "$-5.00", or behind the number, as in "5.00-"
    // below.
    if (!rest.empty() && rest.front() == '-' && !negative) {
        negative = true;
        rest.erase(0, 1);
    }
    if (!rest.empty() && rest.back() == '-') {
        negative = true;
        rest.pop_back();
    }
    const std::string digits = digitsMisreadUndone(rest);
    bool hadMark = false;
    auto number = readDigitsWithMarks(digits, needsMark && !sign, &hadMark);
    if (!number)
        return std::nullopt;
    if (number->decimals > 3)
        return std::nullopt;
    // The sign lives in units; decimals remains a plain count.
    if (negative)
        number->units = -number->units;
    return number;
}

// Allows an "x" before or after the count, as in "2x" or "x2", but no sign, inner blank or
// look-alike letter.
std::optional<InvoiceDecimal> readQuantity(std::string_view text)
{
    std::string rest(ascii::trimmed(text));
    if (!rest.empty() && (rest.back() == 'x' || rest.back() == 'X'))
        rest.pop_back();
    if (!rest.empty() && (rest.front() == 'x' || rest.front() == 'X'))
        rest.erase(0, 1);
    if (rest.empty() || !std::ranges::all_of(rest, [](char c) { return isDigit(c) || c == '.' || c == ','; }))
        return std::nullopt;
    // With at most one mark, comma and point can be treated alike. "1,5" gives units 15 with 1
    // decimal, while "1,234" still counts as grouped and gives 1234.
    if (std::ranges::count_if(rest, [](char c) { return c == '.' || c == ','; }) > 1)
        return std::nullopt;
    for (char &c : rest)
        if (c == ',')
            c = '.';
    auto number = readDigitsWithMarks(rest, false);
    // The limit applies to units, which include the decimals: 999.99 passes as 99999, while
    // 1000.00 gives 100000 and is refused.
    if (!number || number->decimals > 3 || number->units > 99999)
        return std::nullopt;
    return number;
}

std::optional<std::int64_t> readReading(std::string_view text)
{
    // Marks a reader leaves round a number in a table's cell: "=10524", "12,345:".
    while (!text.empty() && std::string_view("=:~#*|").find(text.front()) != std::string_view::npos)
        text.remove_prefix(1);
    while (!text.empty() && std::string_view("=:~#*|").find(text.back()) != std::string_view::npos)
        text.remove_suffix(1);
    std::string rest(ascii::trimmed(text));
    std::string folded = ascii::folded(rest);
    // The unit must go before digitsMisreadUndone is called: the "m" in "1O524 mi" would make it
    // treat the whole text as a word and leave the O alone.
    for (std::string_view unit : {"miles", "mi.", "mi", "kms", "km", "kilometres", "kilometers"}) {
        if (endsWith(folded, unit)) {
            rest = std::string(ascii::trimmed(std::string_view(rest).substr(0, rest.size() - unit.size())));
            break;
        }
    }
    const std::string digits = digitsMisreadUndone(rest);
    if (digits.empty() || !isDigit(digits.front()) || !isDigit(digits.back()))
        return std::nullopt;
    std::string plain;
    std::size_t group = 0;
    bool grouped = false;
    // Built from the right, with each mark taken as a thousands mark. "45,210" gives 45210, while
    // "1234.5" fails because one digit follows the mark. Two marks in a row fail too, as the group
    // between them is empty.
    for (std::size_t i = digits.size(); i-- > 0;) {
        const char c = digits[i];
        if (isDigit(c)) {
            plain.insert(plain.begin(), c);
            ++group;
        } else if (c == ',' || c == '.' || c == ' ' || c == '\'') {
            if (group != 3)
                return std::nullopt;
            group = 0;
            grouped = true;
        } else {
            return std::nullopt;
        }
    }
    // Seven digits is the most a reading may have, leading zeros included.
    if ((grouped && group > 3) || plain.size() > 7)
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : plain)
        value = value * 10 + (c - '0');
    return value;
}

// Needs exactly a day, a month and a year, so a trailing time or a weekday makes it return
// nothing. order matters just for all-digit dates that do not start with the year. other, if
// given, receives the second meaning of an ambiguous date and is cleared first, so it is empty
// after a failure.
std::optional<std::chrono::year_month_day> readDate(std::string_view text, DayOrder order,
                                                    std::chrono::year_month_day today,
                                                    std::optional<std::chrono::year_month_day> *other)
{
    if (other)
        other->reset();
    // Split into runs of letters and runs of digits; everything else separates.
    std::vector<std::string> parts;
    std::vector<char> separators;
    std::string current;
    const auto flush = [&] {
        if (!current.empty())
            parts.push_back(current);
        current.clear();
    };
    const std::string undone = [&] {
        // Only the digit runs get their look-alikes put right, so month names stay as they are.
        std::string result(text);
        // Changes are made in place from left to right, so a repaired character counts as a digit
        // for the next one: in "2OO4" the first O becomes 0 and then vouches for the second.
        // Lower-case s is not in the list, which keeps the ending of "1st".
        for (std::size_t i = 0; i < result.size(); ++i) {
            const bool digitBefore = i > 0 && isDigit(result[i - 1]);
            const bool digitAfter = i + 1 < result.size() && isDigit(result[i + 1]);
            if ((digitBefore || digitAfter) && (result[i] == 'O' || result[i] == 'o' || result[i] == 'l' ||
                                                result[i] == 'I' || result[i] == 'S' || result[i] == '|'))
                result[i] = digitFor(result[i]);
        }
        return result;
    }();
    bool digits = false;
    for (char c : undone) {
        const bool digit = isDigit(c);
        const bool letter = isLetter(c);
        if (!digit && !letter) {
            flush();
            // Keeps the first mark after a part: in "Mar 5, 2024" the comma is recorded and the
            // blank after it is not. Marks before the first part are ignored. In an all-digit date
            // separators[0] and separators[1] therefore stand after the first and second numbers.
            if (!parts.empty() && separators.size() < parts.size())
                separators.push_back(c);
            continue;
        }
        // A change between digits and letters ends a part even without a mark, so "5Mar2024"
        // splits into three.
        if (!current.empty() && digit != digits)
            flush();
        digits = digit;
        current += c;
    }
    flush();
    // Ordinal endings belong to the day before them.
    std::erase_if(parts, [](const std::string &part) {
        const std::string folded = ascii::folded(part);
        return folded == "st" || folded == "nd" || folded == "rd" || folded == "th";
    });
    if (parts.size() != 3)
        return std::nullopt;
    std::optional<unsigned> month;
    std::size_t monthAt = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (isLetter(parts[i].front())) {
            // A second word is refused even if it is a month, so exactly two numbers remain below
            // when a month was found.
            if (month)
                return std::nullopt;
            month = monthOf(parts[i]);
            if (!month)
                return std::nullopt;
            monthAt = i;
        }
    }
    // A named month leaves the two numbers to tell apart. The day comes first unless the first
    // number has four digits: "5 Mar 24" and "2024 Mar 5" both work. Separators are not checked
    // here.
    if (month) {
        std::vector<std::string> numbers;
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (i != monthAt)
                numbers.push_back(parts[i]);
        const auto first = numberOf(numbers[0]);
        const auto second = numberOf(numbers[1]);
        if (!first || !second)
            return std::nullopt;
        long day = *first;
        long year = *second;
        std::size_t yearDigits = numbers[1].size();
        if (numbers[0].size() == 4) {
            day = *second;
            year = *first;
            yearDigits = 4;
        }
        if (yearDigits != 2 && yearDigits != 4)
            return std::nullopt;
        return calendarDate(fullYear(year, yearDigits, today), *month, static_cast<unsigned long>(day));
    }
    // All digits: a separator must stand between each, and the same one twice.
    const auto a = numberOf(parts[0]);
    const auto b = numberOf(parts[1]);
    const auto c = numberOf(parts[2]);
    if (!a || !b || !c || separators.size() < 2 || separators[0] != separators[1] ||
        (separators[0] != '/' && separators[0] != '-' && separators[0] != '.'))
        return std::nullopt;
    // A leading four-digit year is read as year, month, day whatever order says, and is not
    // reported as ambiguous.
    if (parts[0].size() == 4) {
        if (parts[1].size() > 2 || parts[2].size() > 2)
            return std::nullopt;
        return calendarDate(*a, static_cast<unsigned long>(*b), static_cast<unsigned long>(*c));
    }
    if (parts[0].size() > 2 || parts[1].size() > 2 || (parts[2].size() != 2 && parts[2].size() != 4))
        return std::nullopt;
    const long year = fullYear(*c, parts[2].size(), today);
    const auto monthFirst = calendarDate(year, static_cast<unsigned long>(*a), static_cast<unsigned long>(*b));
    const auto dayFirst = calendarDate(year, static_cast<unsigned long>(*b), static_cast<unsigned long>(*a));
    // Both meanings are worked out before choosing. With MonthFirst, "03/04/2024" returns 4 March
    // and puts 3 April in other. If the preferred order gives no date, the second one is returned
    // and other stays empty. "05/05/2024" means the same both ways, so it is not ambiguous.
    const auto &chosen = order == DayOrder::MonthFirst ? monthFirst : dayFirst;
    const auto &second = order == DayOrder::MonthFirst ? dayFirst : monthFirst;
    if (!chosen)
        return second;
    if (other && second && *second != *chosen)
        *other = second;
    return chosen;
}

// Weighted sum of the characters modulo 11, with X standing for 10. Expects capitals: a lower-case
// letter counts as 0, as do I, O and Q, which are absent from the table. Seventeen ones add up to
// 89, and 89 % 11 is 1, so the result is '1'.
char vinCheckDigit(std::string_view vin)
{
    // The ninth weight is 0, so the check digit has no part in its own sum and the function can be
    // run over a complete VIN.
    static constexpr std::array<int, 17> weights = {8, 7, 6, 5, 4, 3, 2, 10, 0, 9, 8, 7, 6, 5, 4, 3, 2};
    const auto value = [](char c) {
        if (isDigit(c))
            return c - '0';
        static constexpr std::string_view letters = "ABCDEFGHJKLMNPRSTUVWXYZ";
        // Parallel to letters: the value at an index belongs to the letter at the same index, so
        // the two must be changed together.
        static constexpr std::array<int, 23> values = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4,
                                                       5, 7, 9, 2, 3, 4, 5, 6, 7, 8, 9};
        const std::size_t at = letters.find(c);
        return at == std::string_view::npos ? 0 : values[at];
    };
    int sum = 0;
    for (std::size_t i = 0; i < 17 && i < vin.size(); ++i)
        sum += value(vin[i]) * weights[i];
    const int rest = sum % 11;
    return rest == 10 ? 'X' : static_cast<char>('0' + rest);
}

bool vinCheckDigitMatches(std::string_view vin)
{
    // The length is tested first, which makes vin[8] valid.
    return vin.size() == 17 && vin[8] == vinCheckDigit(vin);
}

// First characters 1 to 5 belong to North American VINs, where the ninth place must hold the check
// digit. Elsewhere that place may be an ordinary character, so a mismatch there proves nothing.
bool vinNeedsCheckDigit(std::string_view vin)
{
    return !vin.empty() && vin[0] >= '1' && vin[0] <= '5';
}

namespace {

// Declared ahead because readVin calls it before its definition.
std::optional<VinReading> readSeventeen(std::string vin);

} // namespace

// Blanks and hyphens are skipped and letters made capital, so readSeventeen sees only capitals and
// digits. A result may still be unconfirmed: the caller has to look at checked, and repaired tells
// that the printed characters were altered.
std::optional<VinReading> readVin(std::string_view text)
{
    std::string vin;
    for (char c : text) {
        if (c == ' ' || c == '-')
            continue;
        if (!isLetter(c) && !isDigit(c))
            return std::nullopt;
        vin += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (vin.size() == 18) {
        // A character the reader saw twice: the one whose removal leaves a VIN with a matching check digit. By
        // chance one in eleven removals passes, so a removal of a character beside its own look-alike ("1I",
        // "00") is believed first.
        const auto same = [](char a, char b) { return digitFor(a) == digitFor(b); };
        for (bool doubled : {true, false}) {
            std::optional<VinReading> found;
            bool ambiguous = false;
            // Each candidate must pass its check digit without a look-alike repair, so a removal
            // is never combined with a second correction. Removing either of two equal neighbours
            // gives the same VIN, which is why an identical result is not counted as a rival. Two
            // different results make the pass ambiguous, and the second pass meets the same two
            // again, so the answer is then nothing.
            for (std::size_t i = 0; i < vin.size(); ++i) {
                const bool beside =
                    (i > 0 && same(vin[i - 1], vin[i])) || (i + 1 < vin.size() && same(vin[i + 1], vin[i]));
                if (doubled && !beside)
                    continue;
                auto reading = readSeventeen(vin.substr(0, i) + vin.substr(i + 1));
                if (!reading || !reading->checked || reading->repaired || (found && found->vin == reading->vin))
                    continue;
                ambiguous = ambiguous || found.has_value();
                found = reading;
                found->repaired = true;
            }
            if (found && !ambiguous)
                return found;
        }
        return std::nullopt;
    }
    return readSeventeen(vin);
}

namespace {

std::optional<VinReading> readSeventeen(std::string vin)
{
    if (vin.size() != 17)
        return std::nullopt;
    for (char &c : vin) {
        if (c == 'I')
            c = '1';
        else if (c == 'O' || c == 'Q')
            c = '0';
    }
    // The last four places are always digits; the ninth is a digit or X where it is a check digit.
    for (std::size_t i = 13; i < 17; ++i)
        vin[i] = digitFor(vin[i]);
    if (vinNeedsCheckDigit(vin) && vin[8] != 'X')
        vin[8] = digitFor(vin[8]);
    const int digitCount = static_cast<int>(std::ranges::count_if(vin, isDigit));
    // The last four places supply four digits, so at least one more is needed elsewhere. This
    // turns away long words, and a string of seventeen digits is taken for some other number.
    if (digitCount < 5 || digitCount == 17 || !std::ranges::all_of(vin.substr(13), isDigit))
        return std::nullopt;
    VinReading reading{vin, vinCheckDigitMatches(vin), false};
    if (reading.checked)
        return reading;
    // L for 1 is how sans-serif type often reads a VIN's first character; only the check digit can tell.
    static constexpr std::array<std::pair<char, char>, 9> lookAlikes = {
        {{'S', '5'}, {'5', 'S'}, {'B', '8'}, {'8', 'B'}, {'Z', '2'}, {'2', 'Z'}, {'G', '6'}, {'6', 'G'}, {'L', '1'}}};
    std::optional<std::string> repaired;
    int found = 0;
    // Tries one replacement at a time and counts those that satisfy the check digit. A single hit
    // is accepted as the repair. With none or several there is no telling which is right, so the
    // VIN is returned as read, with checked false.
    for (std::size_t i = 0; i < 17; ++i) {
        for (const auto &[from, to] : lookAlikes) {
            // The places that are always digits stay digits.
            if (vin[i] != from || (i >= 13 && isLetter(to)))
                continue;
            std::string candidate = vin;
            candidate[i] = to;
            if (vinCheckDigitMatches(candidate)) {
                repaired = candidate;
                ++found;
            }
        }
    }
    if (found == 1)
        return VinReading{*repaired, true, true};
    return reading;
}

} // namespace

// Returns the number as printed, brackets and dashes included, with just trailing punctuation
// removed and misread digits put right.
std::optional<std::string> readPhone(std::string_view text)
{
    std::string printed(ascii::trimmed(text));
    // Punctuation left from the surrounding sentence must go first, since a comma or semicolon
    // would fail the character test below.
    while (!printed.empty() && (printed.back() == ',' || printed.back() == ';' || printed.back() == '.'))
        printed.pop_back();
    printed = digitsMisreadUndone(printed);
    int digits = 0;
    int groups = 0;
    bool inGroup = false;
    for (char c : printed) {
        if (isDigit(c)) {
            ++digits;
            if (!inGroup)
                ++groups;
            inGroup = true;
            continue;
        }
        inGroup = false;
        if (c != ' ' && c != '(' && c != ')' && c != '-' && c != '.' && c != '+' && c != '/')
            return std::nullopt;
    }
    if (digits < 7 || digits > 15 || printed.empty() ||
        (!isDigit(printed.front()) && printed.front() != '(' && printed.front() != '+'))
        return std::nullopt;
    // A date or an amount is no phone number.
    if (groups == 1 && digits != 10 && digits != 11)
        return std::nullopt;
    // "12/03/2024" has slashes, three groups and eight digits, so it is taken for a date.
    if (printed.find('/') != std::string::npos && groups == 3 && digits <= 8)
        return std::nullopt;
    // "12345.67" has two groups and a point third from the end, so it is taken for an amount.
    if (printed.find('.') != std::string::npos && groups == 2 && printed.size() > 3 &&
        printed[printed.size() - 3] == '.')
        return std::nullopt;
    return printed;
}

// Accepts 1900 up to the year after today's, since next year's models are sold early: with today
// in 2024, 2025 passes and 2026 does not. "2O24" is put right first.
std::optional<int> readModelYear(std::string_view text, std::chrono::year_month_day today)
{
    const std::string trimmed(ascii::trimmed(text));
    const std::string digits = digitsMisreadUndone(trimmed);
    if (digits.size() != 4 || !std::ranges::all_of(digits, isDigit))
        return std::nullopt;
    // Exactly four digits are certain here, so stoi can neither throw nor overflow.
    const int year = std::stoi(digits);
    if (year < 1900 || year > static_cast<int>(today.year()) + 1)
        return std::nullopt;
    return year;
}

} // namespace moltrax::invoicetext
