/*
 * Finds the printed labels in a row of words, so that the rules know which value follows and where
 * it ends. labelsOf walks the row from the left, joins up to four words of one column into compact
 * text and compares it with the phrase table, longest run first. A match is stored as a word range
 * and the walk goes on behind it, so the ranges come out in ascending order and do not overlap.
 * isTotalLabel groups the labels that may carry the invoice's total.
 */
#include "core/model/invoice/InvoiceLabels.h"

#include "core/model/invoice/InvoiceText.h"

#include <algorithm>
#include <string_view>

namespace moltrax {

namespace {

// One spelling of a label. It is compared with the joined compact text of several words, so it is
// written without blanks: "Date of service" is "dateofservice".
struct Phrase {
    InvoiceLabel label;
    std::string_view words;  // compact
    bool needsColon = false; // short words that are labels only with a colon: "P:", "T:"
};

// The search stops at the first entry that accepts the text, so where labelIs would accept two
// entries the earlier one decides. Longer phrases also guard shorter ones: without "labortotal", a
// row "Labor Total" would give the plain total from its second word.
constexpr Phrase phrases[] = {
    {InvoiceLabel::Date, "date"},
    {InvoiceLabel::Date, "invoicedate"},
    {InvoiceLabel::Date, "servicedate"},
    {InvoiceLabel::Date, "datein"},
    {InvoiceLabel::Date, "dateofservice"},
    {InvoiceLabel::Date, "dated"},
    {InvoiceLabel::Date, "orderdate"},
    {InvoiceLabel::Date, "repairdate"},
    {InvoiceLabel::Date, "datetime"},
    {InvoiceLabel::DueDate, "duedate"},
    {InvoiceLabel::DueDate, "dateout"},
    {InvoiceLabel::DueDate, "promised"},
    {InvoiceLabel::DueDate, "paymentdue"},
    {InvoiceLabel::Phone, "phone"},
    {InvoiceLabel::Phone, "telephone"},
    {InvoiceLabel::Phone, "tel"},
    {InvoiceLabel::Phone, "ph"},
    {InvoiceLabel::Phone, "phoneno"},
    {InvoiceLabel::Phone, "phonenumber"},
    {InvoiceLabel::Phone, "p", true},
    {InvoiceLabel::Phone, "t", true},
    {InvoiceLabel::Fax, "fax"},
    {InvoiceLabel::Fax, "faxno"},
    {InvoiceLabel::Fax, "f", true},
    {InvoiceLabel::Vin, "vin"},
    {InvoiceLabel::Vin, "vinno"},
    {InvoiceLabel::Vin, "vinnumber"},
    {InvoiceLabel::Vin, "vehicleidentificationnumber"},
    {InvoiceLabel::Vin, "serialno"},
    {InvoiceLabel::Vin, "framenumber"},
    {InvoiceLabel::Vin, "frameno"},
    {InvoiceLabel::Vin, "chassisno"},
    {InvoiceLabel::Plate, "plate"},
    {InvoiceLabel::Plate, "licenseplate"},
    {InvoiceLabel::Plate, "licenceplate"},
    {InvoiceLabel::Plate, "licplate"},
    {InvoiceLabel::Plate, "plateno"},
    {InvoiceLabel::Plate, "license"},
    {InvoiceLabel::Plate, "licence"},
    {InvoiceLabel::Plate, "lic"},
    {InvoiceLabel::Plate, "licno"},
    {InvoiceLabel::Plate, "tag"},
    {InvoiceLabel::Plate, "reg"},
    {InvoiceLabel::Plate, "regno"},
    {InvoiceLabel::Plate, "registration"},
    {InvoiceLabel::Year, "year"},
    {InvoiceLabel::Year, "yr"},
    {InvoiceLabel::Year, "modelyear"},
    {InvoiceLabel::Make, "make"},
    {InvoiceLabel::Make, "manufacturer"},
    {InvoiceLabel::Make, "mfr"},
    {InvoiceLabel::Model, "model"},
    {InvoiceLabel::Vehicle, "vehicle"},
    {InvoiceLabel::Vehicle, "motorcycle"},
    {InvoiceLabel::Vehicle, "bike"},
    {InvoiceLabel::Vehicle, "unit"},
    {InvoiceLabel::Vehicle, "yearmakemodel"},
    {InvoiceLabel::Vehicle, "yrmakemodel"},
    {InvoiceLabel::Vehicle, "yearmake"},
    {InvoiceLabel::OdometerIn, "odometer"},
    {InvoiceLabel::OdometerIn, "odo"},
    {InvoiceLabel::OdometerIn, "mileage"},
    {InvoiceLabel::OdometerIn, "miles"},
    {InvoiceLabel::OdometerIn, "mileagein"},
    {InvoiceLabel::OdometerIn, "milesin"},
    {InvoiceLabel::OdometerIn, "odometerin"},
    {InvoiceLabel::OdometerIn, "odoin"},
    {InvoiceLabel::OdometerIn, "kmin"},
    {InvoiceLabel::OdometerIn, "km"},
    {InvoiceLabel::OdometerIn, "kilometres"},
    {InvoiceLabel::OdometerIn, "kilometers"},
    {InvoiceLabel::OdometerIn, "odometerreading"},
    {InvoiceLabel::OdometerIn, "in", true},
    {InvoiceLabel::OdometerOut, "mileageout"},
    {InvoiceLabel::OdometerOut, "milesout"},
    {InvoiceLabel::OdometerOut, "odometerout"},
    {InvoiceLabel::OdometerOut, "odoout"},
    {InvoiceLabel::OdometerOut, "kmout"},
    {InvoiceLabel::OdometerOut, "out", true},
    {InvoiceLabel::Subtotal, "subtotal"},
    {InvoiceLabel::Subtotal, "subtot"},
    {InvoiceLabel::Subtotal, "totalbeforetax"},
    {InvoiceLabel::Subtotal, "nettotal"},
    {InvoiceLabel::Subtotal, "net"},
    {InvoiceLabel::Tax, "tax"},
    {InvoiceLabel::Tax, "taxes"},
    {InvoiceLabel::Tax, "salestax"},
    {InvoiceLabel::Tax, "vat"},
    {InvoiceLabel::Tax, "gst"},
    {InvoiceLabel::Tax, "hst"},
    {InvoiceLabel::Tax, "pst"},
    {InvoiceLabel::Tax, "statetax"},
    {InvoiceLabel::Tax, "taxamount"},
    {InvoiceLabel::Total, "total"},
    {InvoiceLabel::Total, "invoicetotal"},
    {InvoiceLabel::Total, "totalamount"},
    {InvoiceLabel::Total, "totalusd"},
    {InvoiceLabel::Total, "amount"},
    {InvoiceLabel::TotalDue, "totaldue"},
    {InvoiceLabel::TotalDue, "amountdue"},
    {InvoiceLabel::TotalDue, "balancedue"},
    {InvoiceLabel::TotalDue, "grandtotal"},
    {InvoiceLabel::TotalDue, "pleasepay"},
    {InvoiceLabel::TotalDue, "totalpayable"},
    {InvoiceLabel::TotalDue, "amountpayable"},
    {InvoiceLabel::Balance, "balance"},
    {InvoiceLabel::SectionTotal, "partstotal"},
    {InvoiceLabel::SectionTotal, "totalparts"},
    {InvoiceLabel::SectionTotal, "labortotal"},
    {InvoiceLabel::SectionTotal, "labourtotal"},
    {InvoiceLabel::SectionTotal, "totallabor"},
    {InvoiceLabel::SectionTotal, "totallabour"},
    {InvoiceLabel::SectionTotal, "totalpartslabor"},
    {InvoiceLabel::SectionTotal, "subletotal"},
    {InvoiceLabel::Paid, "paid"},
    {InvoiceLabel::Paid, "amountpaid"},
    {InvoiceLabel::Paid, "cash"},
    {InvoiceLabel::Paid, "change"},
    {InvoiceLabel::Paid, "deposit"},
    {InvoiceLabel::Paid, "tendered"},
    {InvoiceLabel::Paid, "visa"},
    {InvoiceLabel::Paid, "mastercard"},
    {InvoiceLabel::Paid, "card"},
    {InvoiceLabel::Customer, "customer"},
    {InvoiceLabel::Customer, "billto"},
    {InvoiceLabel::Customer, "soldto"},
    {InvoiceLabel::Customer, "shipto"},
    {InvoiceLabel::Customer, "name"},
    {InvoiceLabel::Customer, "owner"},
    {InvoiceLabel::Invoice, "invoice"},
    {InvoiceLabel::Invoice, "invoiceno"},
    {InvoiceLabel::Invoice, "invoicenumber"},
    {InvoiceLabel::Invoice, "receipt"},
    {InvoiceLabel::Invoice, "receiptno"},
    {InvoiceLabel::Invoice, "ro"},
    {InvoiceLabel::Invoice, "rono"},
    {InvoiceLabel::Invoice, "repairorder"},
    {InvoiceLabel::Invoice, "workorder"},
    {InvoiceLabel::Invoice, "order"},
    {InvoiceLabel::Invoice, "orderno"},
    {InvoiceLabel::Invoice, "no", true},
    {InvoiceLabel::Contact, "email"},
    {InvoiceLabel::Contact, "web"},
    {InvoiceLabel::Contact, "website"},
    {InvoiceLabel::Other, "terms"},
    {InvoiceLabel::Other, "page"},
    {InvoiceLabel::Other, "technician"},
    {InvoiceLabel::Other, "tech"},
    {InvoiceLabel::Other, "advisor"},
    {InvoiceLabel::Other, "writer"},
    {InvoiceLabel::Other, "time"},
    {InvoiceLabel::Other, "color"},
    {InvoiceLabel::Other, "colour"},
    {InvoiceLabel::Other, "engine"},
};

// The colon may be glued to the word or be the next word itself. `next` is null at the row's end.
bool endsWithColon(const LaidWord &word, const LaidWord *next)
{
    return (!word.text.empty() && word.text.back() == ':') || (next && next->text == ":");
}

// Tests a to z alone, so it has to be given compact text and not the printed word.
bool hasLetter(const std::string &compact)
{
    return std::ranges::any_of(compact, [](char c) { return c >= 'a' && c <= 'z'; });
}

} // namespace

// Subtotal and SectionTotal are left out: readLinesAndTotals ranks the labels accepted here as
// candidates for the total, and a subtotal among them could take its place.
bool isTotalLabel(InvoiceLabel label)
{
    return label == InvoiceLabel::Total || label == InvoiceLabel::TotalDue || label == InvoiceLabel::Balance;
}

std::vector<FoundLabel> labelsOf(const InvoiceRow &row)
{
    std::vector<FoundLabel> found;
    const std::size_t count = row.words.size();
    for (std::size_t i = 0; i < count;) {
        bool matched = false;
        // A label of several words stays within one column: "Year   Make   Model" heads three.
        const std::size_t partEnd = row.partOf(i).second;
        // Longer runs go first: "Sub Total" is tried as "subtotal" before "sub", so its second
        // word is not taken for the total. partEnd lies past i, so at least one word is tried.
        for (std::size_t length = std::min<std::size_t>(4, partEnd - i); length > 0 && !matched; --length) {
            std::string joined;
            bool words = true;
            // A run with a number in it is dropped: "Total 45" fails as two words and then matches
            // as "total" alone. Words with an empty compact form add nothing to the joined text
            // but stay inside the matched range, so the value search starts after them.
            for (std::size_t k = i; k < i + length; ++k) {
                // A label is words: a number among them makes it something else.
                if (!row.words[k].compact.empty() && !hasLetter(row.words[k].compact) && row.words[k].text != "#")
                    words = false;
                joined += row.words[k].compact;
            }
            // The longest phrase, "vehicleidentificationnumber", has 27 characters, so a run of
            // more than 30 is skipped without comparing.
            if (!words || joined.empty() || joined.size() > 30)
                continue;
            // Looks past the column's edge too, up to the end of the row.
            const LaidWord *next = i + length < count ? &row.words[i + length] : nullptr;
            for (const Phrase &phrase : phrases) {
                // A lone "T" is no label, while "T:" announces a phone.
                if (phrase.needsColon && !endsWithColon(row.words[i + length - 1], next))
                    continue;
                // Phrases of one or two characters, such as "ph" or "ro", have to match exactly;
                // labelIs decides for the rest.
                if (phrase.words.size() <= 2 ? joined == phrase.words : invoicetext::labelIs(joined, phrase.words)) {
                    found.push_back({phrase.label, i, i + length});
                    i += length;
                    matched = true;
                    break;
                }
            }
        }
        // Without a match the walk moves one word; after a match i already stands behind the
        // label.
        if (!matched)
            ++i;
    }
    return found;
}

} // namespace moltrax
