#pragma once

#include "core/model/invoice/InvoiceFields.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How the invoice rules read one piece of text (a word, or a few words joined): amounts, numbers, dates, VINs and
// phone numbers as an OCR reader gives them, with its usual slips undone.
namespace moltrax::invoicetext {

// Lower case, letters and digits only: "Sub-Total:" is "subtotal".
std::string compact(std::string_view text);

// Whether a label read as `read` (compacted) is `label`, allowing the reader's look-alikes (1 l i, 0 o, 5 s, 8 b,
// rn m) and, for labels of seven letters or more, one letter more, less or wrong ("mount" is no "amount").
bool labelIs(std::string_view read, std::string_view label);

// Text meant to be digits with a reader's letters for digits put right: "1O,S00" is "10,500". Only where it has a
// digit, every letter looks like one and they are not the most; otherwise (a word) unchanged.
std::string digitsMisreadUndone(std::string_view text);

// An amount: "$1,234.56", "1.234,56", "12,50 €", "S12.50" (the dollar sign read as S), "(12.50)" and "-12.50"
// negative. `needsMark`: only with a decimal mark or a currency sign, so that a part number or an invoice number
// is no amount. Percentages are not amounts.
std::optional<InvoiceDecimal> readAmount(std::string_view text, bool needsMark);

// A quantity: "2", "1.5", "0,5", "2x".
std::optional<InvoiceDecimal> readQuantity(std::string_view text);

// A whole number such as an odometer reading: "12,345", "12.345", "12345", "12,345 mi", "18 000km".
std::optional<std::int64_t> readReading(std::string_view text);

// A date in any of the forms invoices print: 03/04/2026, 3-4-26, 2026-03-04, 03.04.2026, March 4, 2026,
// 4 Mar 2026, 04-MAR-2026. `order` decides day and month where both are 12 or less; `other` then receives the
// date in the other order (when it is a different, real date).
std::optional<std::chrono::year_month_day> readDate(std::string_view text, DayOrder order,
                                                    std::chrono::year_month_day today,
                                                    std::optional<std::chrono::year_month_day> *other = nullptr);

// The check digit a VIN must have in its ninth place ("0" to "9" or "X").
char vinCheckDigit(std::string_view vin);
bool vinCheckDigitMatches(std::string_view vin);
// Whether the VIN is one that must carry a check digit: built for North America (first character 1 to 5).
bool vinNeedsCheckDigit(std::string_view vin);

struct VinReading {
    std::string vin;
    bool checked = false;  // its check digit matches
    bool repaired = false; // one look-alike put right to make the check digit match
};
// A VIN: 17 letters and digits once blanks and dashes are gone, with I read as 1 and O and Q as 0 (a VIN has none
// of them), and a look-alike letter in the places that are always digits (the ninth where it is a check digit,
// the last four) read as its digit. Where the check digit does not match, one more look-alike (S 5, B 8, Z 2,
// G 6) is tried in every place; exactly one that makes it match is taken as repaired.
std::optional<VinReading> readVin(std::string_view text);

// A phone or fax number as printed, with digits misread as letters put right: 7 to 15 digits in groups.
std::optional<std::string> readPhone(std::string_view text);

// The year of a motorcycle: four digits from 1900 to next year.
std::optional<int> readModelYear(std::string_view text, std::chrono::year_month_day today);

} // namespace moltrax::invoicetext
