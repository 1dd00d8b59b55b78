/*
 * Pins the exact JSON text that invoiceFieldsJson writes, and the decimal text that decimalText
 * and withDecimals give. Two helpers build the read fields and invoice lines put in. The first two
 * tests compare the whole string, so a change in key order or spacing, or an extra key, fails
 * them; the UTF-8 test looks only for the model entry, and the last one checks numbers without
 * JSON.
 */
#include "core/model/invoice/InvoiceFields.h"

#include <gtest/gtest.h>

using namespace moltrax;

namespace {

// The defaults still reach the JSON: a value given without a box is written with "box": [0, 0, 0,
// 0], not null.
template <typename Value> ReadField<Value> read(Value value, int confidence = 0, WordBox box = {})
{
    ReadField<Value> field;
    field.value = std::move(value);
    field.confidence = confidence;
    field.box = box;
    return field;
}

InvoiceLine line(const char *description, std::optional<InvoiceDecimal> quantity, InvoiceDecimal amount,
                 ServiceCostKind kind)
{
    InvoiceLine made;
    made.description = description;
    made.quantity = quantity;
    made.amount = amount;
    made.kind = kind;
    return made;
}

TEST(InvoiceJson, WritesEveryKeyInOrderWithNullForWhatWasNotFound)
{
    // A single field not found is null, but jobs and lines become empty arrays.
    EXPECT_EQ(invoiceFieldsJson({}),
              "{\"shop\": null, \"address\": null, \"phone\": null, \"fax\": null, \"date\": null, \"vin\": null, "
              "\"plate\": null, \"year\": null, \"make\": null, \"model\": null, \"odometer\": null, \"jobs\": [], "
              "\"lines\": [], \"tax\": null, \"total\": null}");
}

TEST(InvoiceJson, WritesValuesInTheirFormsWithConfidenceAndBox)
{
    InvoiceFields fields;
    fields.shop = read<std::string>("Joe's \"Moto\"\\Caf\xC3\xA9\n", 88, {10, 20, 300, 40});
    fields.date = read(std::chrono::year_month_day{std::chrono::year(2026), std::chrono::month(3), std::chrono::day(4)},
                       91, {1, 2, 3, 4});
    fields.odometer = read<std::int64_t>(12345, 70, {5, 6, 7, 8});
    fields.jobs = {ServiceWork::OilChange, ServiceWork::RegularService};
    // An InvoiceDecimal is a whole number and its count of decimals: {15, 1} is 1.5 and {-350, 2}
    // is -3.50. Amounts are written as quoted strings, so 142.50 keeps its last zero.
    fields.lines = {line("Oil filter", InvoiceDecimal{2, 0}, InvoiceDecimal{1250, 2}, ServiceCostKind::Parts),
                    line("Labour", InvoiceDecimal{15, 1}, InvoiceDecimal{14250, 2}, ServiceCostKind::Labour),
                    line("Disposal", std::nullopt, InvoiceDecimal{-350, 2}, ServiceCostKind::Other)};
    fields.subtotal = read(InvoiceDecimal{99, 2}); // not one of the keys
    fields.total = read(InvoiceDecimal{120000, 2}, 100);
    EXPECT_EQ(invoiceFieldsJson(fields),
              "{\"shop\": {\"value\": \"Joe's \\\"Moto\\\"\\\\Caf\xC3\xA9\\u000a\", \"confidence\": 88, \"box\": [10, "
              "20, 300, 40]}, \"address\": null, \"phone\": null, \"fax\": null, \"date\": {\"value\": "
              "\"2026-03-04\", \"confidence\": 91, \"box\": [1, 2, 3, 4]}, \"vin\": null, \"plate\": null, \"year\": "
              "null, \"make\": null, \"model\": null, \"odometer\": {\"value\": 12345, \"confidence\": 70, \"box\": "
              "[5, 6, 7, 8]}, \"jobs\": [\"oil change\", \"regular service\"], \"lines\": [{\"description\": \"Oil "
              "filter\", \"quantity\": \"2\", \"amount\": \"12.50\", \"kind\": \"parts\"}, {\"description\": "
              "\"Labour\", \"quantity\": \"1.5\", \"amount\": \"142.50\", \"kind\": \"labour\"}, {\"description\": "
              "\"Disposal\", \"quantity\": null, \"amount\": \"-3.50\", \"kind\": \"other\"}], \"tax\": null, "
              "\"total\": {\"value\": \"1200.00\", \"confidence\": 100, \"box\": [0, 0, 0, 0]}}");
}

TEST(InvoiceJson, TextThatIsNotUtf8StaysJson)
{
    InvoiceFields fields;
    // Each byte that cannot be decoded becomes its own U+FFFD (EF BF BD), so the three-byte
    // overlong slash gives three. The "b" is a separate literal because a hex escape takes in
    // every hex digit that follows, and b is one.
    struct Case {
        const char *read;
        const char *written;
    } cases[] = {
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},                                                    // a byte no UTF-8 has
        {"\xC3", "\xEF\xBF\xBD"},                                 // cut short
        {"\xE0\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // an overlong slash
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // a surrogate
        {"\xF0\x9F\x8F\x8D", "\xF0\x9F\x8F\x8D"},                 // a motorcycle, kept
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.written);
        fields.model = read<std::string>(c.read);
        const std::string json = invoiceFieldsJson(fields);
        // The closing quote is part of the search, so extra bytes after the expected text fail
        // too.
        EXPECT_NE(json.find("\"model\": {\"value\": \"" + std::string(c.written) + "\""), std::string::npos) << json;
    }
}

TEST(InvoiceJson, DecimalsKeepEveryDigitTheyHave)
{
    // `rounded` is the text once withDecimals has brought the number to `digits` decimals. Halves
    // go away from zero: -3.05 at one decimal is -3.1. Added decimals are zeros: 3 becomes 3.00.
    struct Case {
        InvoiceDecimal number;
        const char *text;
        int digits;
        const char *rounded;
    } cases[] = {
        {{1250, 2}, "12.50", 2, "12.50"},   {{5, 1}, "0.5", 2, "0.50"},      {{3, 0}, "3", 2, "3.00"},
        {{-305, 2}, "-3.05", 1, "-3.1"},    {{1234, 3}, "1.234", 2, "1.23"}, {{1235, 3}, "1.235", 2, "1.24"},
        {{-1235, 3}, "-1.235", 2, "-1.24"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decimalText(c.number), c.text);
        EXPECT_EQ(decimalText(withDecimals(c.number, c.digits)), c.rounded);
    }
}

} // namespace
