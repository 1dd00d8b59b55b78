/*
 * Writes the fields read from an invoice as one JSON object on a single line. invoiceFieldsJson
 * builds one string from left to right and the helpers append to it, so the order of calls is the
 * order of the keys. appendField picks an appendValue overload by the field's type: whole numbers
 * go out bare, while text, dates and decimals pass through appendString as quoted strings.
 * Subtotal, the odometer reading out and the doubts are not written.
 */
#include "core/model/invoice/InvoiceFields.h"

#include <cstdio>

namespace moltrax {

namespace {

// The text as a JSON string. Bytes that are not UTF-8 become U+FFFD, so the output stays JSON whatever was read.
void appendString(std::string &out, std::string_view text)
{
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        // The lead byte gives the length. 0x80 to 0xBF can only continue a character, and 0xC0 and
        // 0xC1 could only spell ASCII in two bytes, so they get 0 and count as invalid.
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        // The bounds test comes before the loop below reads text[i + k], so a character cut off at
        // the end is refused without reading past it. Lead bytes from 0xF5 on would lie above
        // U+10FFFF.
        bool valid = length > 0 && c < 0xF5 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (valid && length == 3) {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            // Refuses three-byte spellings of characters below U+0800 and the surrogates U+D800 to
            // U+DFFF, which UTF-8 excludes.
            valid = !(c == 0xE0 && second < 0xA0) && !(c == 0xED && second >= 0xA0);
        }
        if (valid && length == 4) {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            // Refuses four-byte spellings of characters below U+10000 and values above U+10FFFF.
            valid = !(c == 0xF0 && second < 0x90) && !(c == 0xF4 && second >= 0x90);
        }
        if (valid) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            // One byte is skipped, not the claimed length, so the byte after a broken lead is
            // looked at afresh: 0xE2 followed by "(" gives U+FFFD and then "(".
            ++i;
        }
    }
    out += '"';
}

void appendBox(std::string &out, const WordBox &box)
{
    out += "[" + std::to_string(box.x) + ", " + std::to_string(box.y) + ", " + std::to_string(box.w) + ", " +
           std::to_string(box.h) + "]";
}

std::string dateText(const std::chrono::year_month_day &date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

void appendValue(std::string &out, const std::string &value)
{
    appendString(out, value);
}
void appendValue(std::string &out, const std::chrono::year_month_day &value)
{
    appendString(out, dateText(value));
}
void appendValue(std::string &out, std::int64_t value)
{
    out += std::to_string(value);
}
void appendValue(std::string &out, const InvoiceDecimal &value)
{
    appendString(out, decimalText(value));
}

// The key goes in unescaped, so it has to be plain text. The field leaves ", " behind it, which
// the caller counts on as the separator.
template <typename Value>
void appendField(std::string &out, std::string_view key, const std::optional<ReadField<Value>> &field)
{
    out += '"';
    out += key;
    out += "\": ";
    if (!field) {
        out += "null";
    } else {
        out += "{\"value\": ";
        appendValue(out, field->value);
        out += ", \"confidence\": " + std::to_string(field->confidence) + ", \"box\": ";
        appendBox(out, field->box);
        out += "}";
    }
    out += ", ";
}

} // namespace

std::string invoiceFieldsJson(const InvoiceFields &fields)
{
    std::string out = "{";
    appendField(out, "shop", fields.shop);
    appendField(out, "address", fields.address);
    appendField(out, "phone", fields.phone);
    appendField(out, "fax", fields.fax);
    appendField(out, "date", fields.date);
    appendField(out, "vin", fields.vin);
    appendField(out, "plate", fields.plate);
    appendField(out, "year", fields.year);
    appendField(out, "make", fields.make);
    appendField(out, "model", fields.model);
    appendField(out, "odometer", fields.odometer);
    out += "\"jobs\": [";
    for (std::size_t i = 0; i < fields.jobs.size(); ++i) {
        out += i ? ", " : "";
        appendString(out, jobSymbol(fields.jobs[i]));
    }
    out += "], \"lines\": [";
    for (std::size_t i = 0; i < fields.lines.size(); ++i) {
        const InvoiceLine &line = fields.lines[i];
        out += i ? ", " : "";
        out += "{\"description\": ";
        appendString(out, line.description);
        out += ", \"quantity\": ";
        if (line.quantity)
            appendString(out, decimalText(*line.quantity));
        else
            out += "null";
        out += ", \"amount\": ";
        appendString(out, decimalText(line.amount));
        out += ", \"kind\": ";
        appendString(out, kindSymbol(line.kind));
        out += "}";
    }
    out += "], ";
    appendField(out, "tax", fields.tax);
    appendField(out, "total", fields.total);
    // The last appendField left ", " at the end; these two characters go before the brace closes.
    // Whatever is written last has to end in that pair.
    out.resize(out.size() - 2);
    out += "}";
    return out;
}

} // namespace moltrax
