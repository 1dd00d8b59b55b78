/*
 * Builds invoice pages from printed lines, reads them, and compares each field's value and the
 * reason it is doubted with tables of cases. A case's lines go through invoiceOf to make the page,
 * and contextOn supplies a fixed today, the order of day and month and, where wanted, a known
 * motorcycle. Small helpers turn optional fields into text, with "none" for an absent one, so that
 * a table can hold plain strings. The later tests cover the lines of the bill, the jobs they name,
 * low confidence, a single field read from a box, and a tilted page.
 */
#include "core/model/invoice/InvoiceFields.h"

#include "tests/core/invoice/InvoicePages.h"

#include <gtest/gtest.h>

using namespace moltrax;
using namespace moltrax::test;
using namespace std::chrono;

namespace {

// Fixed so that the cases about past and future give the same answer on whatever day the tests
// run.
constexpr year_month_day today{year(2026), month(6), day(15)};

// Gives the date as YYYY-MM-DD, padded with zeros, or "none" where no date was read.
std::string iso(const std::optional<ReadField<year_month_day>> &date)
{
    if (!date)
        return "none";
    // Ten characters and the closing null fit with room to spare, and snprintf cuts off anything
    // longer.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date->value.year()),
                  static_cast<unsigned>(date->value.month()), static_cast<unsigned>(date->value.day()));
    return text;
}

// Gives the reason for a doubt, or "low confidence" where a field is doubtful without one. An
// absent field and an undoubted one both give an empty text, so the value has to be checked as
// well to tell them apart.
template <typename Value> std::string doubtOf(const std::optional<ReadField<Value>> &field)
{
    return field && field->doubtful ? (field->doubt.empty() ? "low confidence" : field->doubt) : "";
}

std::string text(const std::optional<ReadField<std::string>> &field)
{
    return field ? field->value : "none";
}

// Compares amounts as text, which avoids floating point and also fixes the number of decimals:
// 3.50 is not 3.5.
std::string amount(const std::optional<ReadField<InvoiceDecimal>> &field)
{
    return field ? decimalText(field->value) : "none";
}

// The known motorcycle the contexts use. Several cases sit exactly on its limits, so changing its
// first record, last odometer, plate or VIN means changing those cases too.
KnownMotorcycle shadow()
{
    KnownMotorcycle bike;
    bike.year = "2019";
    bike.make = "Honda";
    bike.model = "CB500X";
    bike.vin = "1HGCM82633A004352";
    bike.plate = "7ABC123";
    // Dates before this day are doubted; the day itself is not.
    bike.firstRecord = year_month_day{year(2025), month(1), day(1)};
    // A reading of 11,999 is doubted against this and one of 12,000 is not.
    bike.lastOdometer = 12000;
    return bike;
}

TEST(InvoiceFields, ReadsTheDateInEveryFormAndOrder)
{
    struct Case {
        const char *name;
        std::vector<PrintedLine> lines;
        // Decides only between two possible readings. 03/04/2026 is 4 March or 3 April by it,
        // whereas 25/03/2026 has one reading, there being no month 25.
        DayOrder order;
        // The date in ISO form, or "none" where the page must yield no date, as with 13/13/2026,
        // which is impossible in either order.
        const char *date;
        // Empty when the date must be accepted without a doubt.
        const char *doubt;
    } cases[] = {
        {"month first", {{"Date: 03/04/2026"}}, DayOrder::MonthFirst, "2026-03-04", ""},
        {"day first", {{"Date: 03/04/2026"}}, DayOrder::DayFirst, "2026-04-03", ""},
        {"only one order is a date", {{"Date: 25/03/2026"}}, DayOrder::MonthFirst, "2026-03-25", ""},
        {"iso", {{"Invoice Date   2026-03-04"}}, DayOrder::DayFirst, "2026-03-04", ""},
        {"dots and two digits", {{"Date 4.3.26"}}, DayOrder::DayFirst, "2026-03-04", ""},
        {"month name first", {{"Date: March 4, 2026"}}, DayOrder::DayFirst, "2026-03-04", ""},
        {"day then short month", {{"DATE 4th Mar 2026"}}, DayOrder::MonthFirst, "2026-03-04", ""},
        {"dashes and capitals", {{"Date: 04-MAR-26"}}, DayOrder::MonthFirst, "2026-03-04", ""},
        {"O for 0 and l for 1", {{"Date: O3/l4/2O26"}}, DayOrder::MonthFirst, "2026-03-14", ""},
        {"split by the reader", {{"Date: 03/04/ 2026"}}, DayOrder::MonthFirst, "2026-03-04", ""},
        {"under its label", {{"Invoice #   Date"}, {"10233       05/06/2026"}}, DayOrder::MonthFirst, "2026-05-06", ""},
        {"due date passed over",
         {{"Due Date: 06/01/2026"}, {"Invoice Date: 04/01/2026"}},
         DayOrder::MonthFirst,
         "2026-04-01",
         ""},
        {"unlabelled on a receipt", {{"JOE'S MOTO"}, {"04/01/2026 10:32 AM"}}, DayOrder::MonthFirst, "2026-04-01", ""},
        {"the other order where the first is in the future",
         {{"Date: 07/04/2026"}},
         DayOrder::MonthFirst,
         "2026-04-07",
         ""},
        {"in the future either way",
         {{"Date: 12/25/2026"}},
         DayOrder::MonthFirst,
         "2026-12-25",
         "The date is in the future."},
        {"tomorrow is the future",
         {{"Date: 2026-06-16"}},
         DayOrder::MonthFirst,
         "2026-06-16",
         "The date is in the future."},
        {"today is not", {{"Date: 2026-06-15"}}, DayOrder::MonthFirst, "2026-06-15", ""},
        {"no date", {{"Thank you for your business"}}, DayOrder::MonthFirst, "none", ""},
        {"not a date", {{"Date: 13/13/2026"}}, DayOrder::MonthFirst, "none", ""},
    };
    // Being in the future can overrule the order. 07/04/2026 read month first is 4 July, after
    // today's 15 June, so 7 April is expected without a doubt. 12/25/2026 has no second reading,
    // so it stays in the future and is doubted. The bound is strict: 15 June passes and 16 June
    // does not.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const InvoiceFields fields = readInvoiceFields(invoiceOf(c.lines), contextOn(today, c.order));
        EXPECT_EQ(iso(fields.date), c.date);
        EXPECT_EQ(doubtOf(fields.date), c.doubt);
    }
}

// The bill names no motorcycle here; the date is still held against the first record of the one
// that is known.
TEST(InvoiceFields, DoubtsADateBeforeTheMotorcyclesFirstRecord)
{
    InvoiceContext context = contextOn(today);
    context.motorcycles = {shadow()};
    struct Case {
        const char *date;
        const char *doubt;
    } cases[] = {
        {"Date: 2024-12-31", "The date is before the motorcycle's first record, 2025-01-01."},
        {"Date: 2025-01-01", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date);
        const InvoiceFields fields = readInvoiceFields(invoiceOf({{c.date}}), context);
        EXPECT_EQ(doubtOf(fields.date), c.doubt);
    }
}

// Puts the given totals under a table of two lines that add up to 12.50 + 45.00 = 57.50. The cases
// without a subtotal rely on that sum, so a change to these amounts changes which totals are
// doubted.
std::vector<PrintedLine> billWith(std::vector<PrintedLine> totals)
{
    std::vector<PrintedLine> lines = {
        {"Description                 Qty       Amount"},
        {"Oil filter HF204             1        12.50"},
        {"Labor oil change             1        45.00"},
    };
    lines.insert(lines.end(), totals.begin(), totals.end());
    return lines;
}

// Each case checks the amounts picked by their labels and then the arithmetic between them. The
// doubt compared is the total's alone; those of the subtotal and the tax are not looked at.
TEST(InvoiceFields, ReadsTheTotalByItsLabelAndChecksIt)
{
    struct Case {
        const char *name;
        std::vector<PrintedLine> totals;
        // "none" where the bill prints no such amount: a subtotal is not made up from the lines.
        const char *subtotal;
        const char *tax;
        // Can be a figure the bill does not print: with a subtotal of 57.50, tax of 4.60 and no
        // total, 62.10 is expected, along with a doubt saying how it was made.
        const char *total;
        // With a subtotal the total is tested against it plus the tax: 57.50 + 4.60 = 62.10, so
        // 63.10 is doubted. The bill with grouped thousands passes, 1,057.50 + 4.60 = 1,062.10,
        // although its lines add up to just 57.50. Without a subtotal the lines are the measure,
        // which is why 42.10, the amount due after a deposit, is doubted against 57.50.
        const char *doubt;
    } cases[] = {
        {"subtotal tax total",
         {{"Subtotal      57.50"}, {"Tax      4.60"}, {"Total      62.10"}},
         "57.50",
         "4.60",
         "62.10",
         ""},
        {"the total before payments, not the balance after",
         {{"Total      57.50"}, {"Paid      57.50"}, {"Balance      0.00"}},
         "none",
         "none",
         "57.50",
         ""},
        {"amount due wins over total",
         {{"Total      62.10"}, {"Deposit      20.00"}, {"Amount Due      42.10"}},
         "none",
         "none",
         "42.10",
         "The total is not the sum of the lines."},
        {"balance due",
         {{"Sub Total      57.50"}, {"Sales Tax 8%      4.60"}, {"BALANCE DUE      $62.10"}},
         "57.50",
         "4.60",
         "62.10",
         ""},
        {"misread labels and a comma",
         {{"Subtota1      57,50"}, {"TAX      4,60"}, {"T0TAL      62,10"}},
         "57.50",
         "4.60",
         "62.10",
         ""},
        {"S for the dollar sign and for 5",
         {{"Subtotal      S57.S0"}, {"Tax      $4.60"}, {"Total      S62.10"}},
         "57.50",
         "4.60",
         "62.10",
         ""},
        {"the amount split",
         {{"Subtotal      $ 57.50"}, {"Tax (8%)      4.60"}, {"Total      $ 62. 10"}},
         "57.50",
         "4.60",
         "62.10",
         ""},
        {"grouped thousands",
         {{"Subtotal      1,057.50"}, {"Tax      4.60"}, {"Total      1,062.10"}},
         "1057.50",
         "4.60",
         "1062.10",
         ""},
        {"no tax, lines alone", {{"Total      57.50"}}, "none", "none", "57.50", ""},
        {"tax included in the lines", {{"Tax      4.60"}, {"Total      57.50"}}, "none", "4.60", "57.50", ""},
        {"wrong total",
         {{"Subtotal      57.50"}, {"Tax      4.60"}, {"Total      63.10"}},
         "57.50",
         "4.60",
         "63.10",
         "The total is not the subtotal plus the tax."},
        {"section totals are no total",
         {{"Total parts      12.50"}, {"Labor total      45.00"}, {"Total      57.50"}},
         "none",
         "none",
         "57.50",
         ""},
        {"no total read",
         {{"Subtotal      57.50"}, {"Tax      4.60"}},
         "57.50",
         "4.60",
         "62.10",
         "No total was found; this is the subtotal plus the tax."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const InvoiceFields fields = readInvoiceFields(invoiceOf(billWith(c.totals)), contextOn(today));
        EXPECT_EQ(amount(fields.subtotal), c.subtotal);
        EXPECT_EQ(amount(fields.tax), c.tax);
        EXPECT_EQ(amount(fields.total), c.total);
        EXPECT_EQ(doubtOf(fields.total), c.doubt);
        // The rows for totals, tax, payments and sections must not be taken for work or parts, so
        // the two lines of the table remain the sole ones in each case.
        EXPECT_EQ(fields.lines.size(), 2u);
    }
}

TEST(InvoiceFields, ReadsTheVinWithItsMisreadingsUndoneAndChecksIt)
{
    InvoiceContext known = contextOn(today);
    known.motorcycles = {shadow()};
    struct Case {
        const char *name;
        std::vector<PrintedLine> lines;
        // Set for the one case that needs the known motorcycle: an O for a 0 and a B for a 3, too
        // far off to be put right without a VIN to match.
        bool withKnown;
        // The corrected VIN in capitals and without blanks. "none" covers the text of sixteen
        // characters and, where no label vouches for it, one whose check digit is wrong.
        const char *vin;
        // The check digit also chooses between readings. In 1HD1K54137Y722456 the sum leaves 1
        // where the ninth character says 3; with S in place of the 5 it leaves 3, so S is expected
        // and no doubt remains. If no correction helps, a labelled VIN is kept as printed and
        // doubted. The one beginning with J comes from outside North America and is not held to a
        // check digit.
        const char *doubt;
    } cases[] = {
        {"as printed", {{"VIN: 1HGCM82633A004352"}}, false, "1HGCM82633A004352", ""},
        {"O for 0 and I for 1", {{"VIN: IHGCM82633AOO4352"}}, false, "1HGCM82633A004352", ""},
        {"lower case and split", {{"V.I.N. 1hgcm826 33a004352"}}, false, "1HGCM82633A004352", ""},
        {"check digit X", {{"VIN 1M8GDM9AXKP042788"}}, false, "1M8GDM9AXKP042788", ""},
        {"5 read for S, put right by the check digit", {{"VIN: 1HD1K54137Y722456"}}, false, "1HD1KS4137Y722456", ""},
        {"L read for its first 1, put right by the check digit",
         {{"VIN: LHGCM82633A004352"}},
         false,
         "1HGCM82633A004352",
         ""},
        {"a character read twice", {{"VIN: 1HD1IKBM19GK250461"}}, false, "1HD1KBM19GK250461", ""},
        {"bad check digit",
         {{"VIN: 1HGCM82643A004352"}},
         false,
         "1HGCM82643A004352",
         "The VIN's check digit does not match."},
        {"outside North America, no check digit", {{"VIN: JH2PC35051M200012"}}, false, "JH2PC35051M200012", ""},
        {"under its label in a table",
         {{"Year   Make    VIN"}, {"2019   Honda   1HGCM82633A004352"}},
         false,
         "1HGCM82633A004352",
         ""},
        {"unlabelled with a matching check digit", {{"Honda 1HGCM82633A004352"}}, false, "1HGCM82633A004352", ""},
        {"unlabelled with a bad one is no VIN", {{"Ref 1HGCM82643A004352"}}, false, "none", ""},
        {"sixteen characters", {{"VIN: 1HGCM82633A00435"}}, false, "none", ""},
        {"a known motorcycle's, misread twice", {{"VIN: 1HGCM82633A0O4B52"}}, true, "1HGCM82633A004352", ""},
    };
    // The context is chosen per case, so the corrections in the other cases are shown to work
    // without a motorcycle to match.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const InvoiceFields fields = readInvoiceFields(invoiceOf(c.lines), c.withKnown ? known : contextOn(today));
        EXPECT_EQ(text(fields.vin), c.vin);
        EXPECT_EQ(doubtOf(fields.vin), c.doubt);
    }
}

// The label decides which number is which, not the order on the line: with the fax printed first,
// the phone is still the one after its own label.
TEST(InvoiceFields, ReadsPhoneAndFaxSideBySide)
{
    struct Case {
        const char *name;
        std::vector<PrintedLine> lines;
        // Kept as punctuated on the page, with misread digits put right: (S55) l23-4567 becomes
        // (555) 123-4567.
        const char *phone;
        // A number labelled as a fax is never passed off as the phone, even when it is the only
        // one on the page.
        const char *fax;
    } cases[] = {
        {"labels and wide gap",
         {{"Phone: (555) 123-4567      Fax: (555) 123-4568"}},
         "(555) 123-4567",
         "(555) 123-4568"},
        {"close together", {{"Tel 555.123.4567 Fax 555.123.4568"}}, "555.123.4567", "555.123.4568"},
        {"single letters", {{"P: 555-123-4567   F: 555-123-4599"}}, "555-123-4567", "555-123-4599"},
        {"fax first", {{"Fax: 555-123-4599   Phone: 555-123-4567"}}, "555-123-4567", "555-123-4599"},
        {"misread digits", {{"Ph: (S55) l23-4567"}}, "(555) 123-4567", "none"},
        {"international", {{"Tel: +44 1632 960123"}}, "+44 1632 960123", "none"},
        {"unlabelled in the letterhead", {{"Joe's Cycles", 2}, {"555-867-5309"}}, "555-867-5309", "none"},
        {"a fax alone is no phone", {{"Fax: 555-123-4599"}}, "none", "555-123-4599"},
        {"dates and amounts are not phones", {{"Date 03/04/2026   Total 1234.56"}}, "none", "none"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const InvoiceFields fields = readInvoiceFields(invoiceOf(c.lines), contextOn(today));
        EXPECT_EQ(text(fields.phone), c.phone);
        EXPECT_EQ(text(fields.fax), c.fax);
    }
}

// Covers the reading on arrival and the one on leaving. The known motorcycle is in the context
// throughout, so each reading is also held against its last one of 12000.
TEST(InvoiceFields, ReadsTheOdometerInAndOut)
{
    InvoiceContext known = contextOn(today);
    known.motorcycles = {shadow()};
    struct Case {
        const char *name;
        std::vector<PrintedLine> lines;
        // Here -1 stands for no reading, which no real odometer can show.
        std::int64_t in;
        // A reading out that stands alone is expected in the first field instead: "Odometer Out:
        // 12,350" gives 12350 for in and -1 here.
        std::int64_t out;
        const char *doubtIn;
        // Belongs to the reading out alone. With 12,345 in and 12,300 out, the first stays
        // undoubted and the second is blamed.
        const char *doubtOut;
    } cases[] = {
        {"side by side", {{"Mileage In: 12,345    Mileage Out: 12,350"}}, 12345, 12350, "", ""},
        {"with its unit", {{"Odometer: 12345 mi"}}, 12345, -1, "", ""},
        {"dot grouping", {{"MILEAGE 12.345"}}, 12345, -1, "", ""},
        {"blank grouping split by the reader", {{"Km: 18 000"}}, 18000, -1, "", ""},
        {"in a table", {{"Year    Mileage In    Mileage Out"}, {"2019    12,345        12,350"}}, 12345, 12350, "", ""},
        {"out alone is the reading", {{"Odometer Out: 12,350"}}, 12350, -1, "", ""},
        {"misread", {{"Odometer: l2,3OO"}}, 12300, -1, "", ""},
        {"below the last reading",
         {{"Mileage: 11,999"}},
         11999,
         -1,
         "The odometer reading is below the last one recorded, 12000.",
         ""},
        {"at the last reading", {{"Mileage: 12,000"}}, 12000, -1, "", ""},
        {"out below in",
         {{"Mileage In: 12,345    Mileage Out: 12,300"}},
         12345,
         12300,
         "",
         "The odometer reading out is below the reading in."},
        {"a service of some miles is no reading", {{"10,000 Mile Service      149.00"}}, -1, -1, "", ""},
    };
    // Commas, dots and blanks can all group thousands: 12,345 and 12.345 give 12345, and 18 000
    // gives 18000. The 10,000 of a "Mile Service" line is the name of a job, so neither field may
    // be filled from it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const InvoiceFields fields = readInvoiceFields(invoiceOf(c.lines), known);
        EXPECT_EQ(fields.odometer ? fields.odometer->value : -1, c.in);
        EXPECT_EQ(fields.odometerOut ? fields.odometerOut->value : -1, c.out);
        EXPECT_EQ(doubtOf(fields.odometer), c.doubtIn);
        EXPECT_EQ(doubtOf(fields.odometerOut), c.doubtOut);
    }
}

// The shop is sought among the lines at the top, with size of type as a strong hint but not enough
// alone: a title, a phone number or an address in large type is passed over.
TEST(InvoiceFields, FindsTheShopAndItsAddressInTheLetterhead)
{
    struct Case {
        const char *name;
        // A number after the text sets the line in larger type. In the first case the customer's
        // name is as large as the shop's, so size cannot decide between them; the "Bill To:" above
        // it has to.
        std::vector<PrintedLine> lines;
        // Without the decoration around it: the asterisks of the receipt and the word INVOICE on
        // the same line are dropped.
        const char *shop;
        // Street and town from neighbouring lines are joined with a comma and a blank. The address
        // can be found even when the shop is "none", as the two are judged apart.
        const char *address;
    } cases[] = {
        {"largest type, beside INVOICE",
         {{"Riverside Motorcycles          INVOICE", 2},
          {"Sales - Service - Parts"},
          {"4120 Industrial Pkwy"},
          {"Columbus, OH 43219"},
          {"Phone: (614) 555-0142"},
          {"Bill To:"},
          {"Dana Whitfield", 2}},
         "Riverside Motorcycles",
         "4120 Industrial Pkwy, Columbus, OH 43219"},
        {"larger type below a smaller line",
         {{"Family owned and run"}, {"Blue Ridge Cycle Shop", 2}, {"88 Mill Road"}},
         "Blue Ridge Cycle Shop",
         "88 Mill Road"},
        {"a receipt in one size",
         {{"*** LONE STAR MOTO ***"}, {"5510 BURNET RD"}, {"AUSTIN, TX 78756"}, {"TEL 512-555-0176"}},
         "LONE STAR MOTO",
         "5510 BURNET RD, AUSTIN, TX 78756"},
        {"address on one line",
         {{"Mike's Moto Repair", 2}, {"215 W Main St, Springfield, IL 62701"}},
         "Mike's Moto Repair",
         "215 W Main St, Springfield, IL 62701"},
        {"a British postcode",
         {{"Wessex Bike Works", 2}, {"6 Station Road"}, {"Salisbury SP1 2DP"}},
         "Wessex Bike Works",
         "6 Station Road, Salisbury SP1 2DP"},
        {"not the title, a date or a phone",
         {{"INVOICE", 3}, {"Date: 03/04/2026"}, {"555-123-4567", 2}, {"Two Wheel Garage"}, {"37 Elm Street"}},
         "Two Wheel Garage",
         "37 Elm Street"},
        {"an address is no shop, yet still the address",
         {{"1180 Lake Shore Dr", 2}, {"Duluth, MN 55802"}},
         "none",
         "1180 Lake Shore Dr, Duluth, MN 55802"},
        {"a tagline is no shop", {{"Sales - Service - Parts"}, {"88 Mill Road"}}, "none", "88 Mill Road"},
        {"the rider's name below the letterhead is no shop", {{"Bill To:"}, {"Luis Ortega", 2}}, "none", "none"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const InvoiceFields fields = readInvoiceFields(invoiceOf(c.lines), contextOn(today));
        EXPECT_EQ(text(fields.shop), c.shop);
        EXPECT_EQ(text(fields.address), c.address);
    }
}

// Reads the details from labels, from a table or from a bare line such as 2019 HONDA CB500X, then
// matches them to the motorcycles already known.
TEST(InvoiceFields, ReadsTheMotorcycleAndMatchesItToTheKnownOnes)
{
    InvoiceContext known = contextOn(today);
    known.motorcycles = {shadow()};
    struct Case {
        const char *name;
        std::vector<PrintedLine> lines;
        bool withKnown;
        // Without a known motorcycle the printed spelling is kept, so HONDA stays in capitals.
        // With one, its spelling wins: HONDA becomes Honda, cb500x becomes CB500X, and the plate
        // 7A8C123 becomes 7ABC123. The year is still "none" there, although the known motorcycle
        // has one, because the bill does not print it.
        const char *year, *make, *model, *plate;
    } cases[] = {
        {"labelled",
         {{"Year: 2019   Make: Honda   Model: CB500X   Plate: 7ABC123"}},
         false,
         "2019",
         "Honda",
         "CB500X",
         "7ABC123"},
        {"a table",
         {{"Year   Make              Model       Plate"}, {"2016   Harley-Davidson   Road King   4KJ2291"}},
         false,
         "2016",
         "Harley-Davidson",
         "Road King",
         "4KJ2291"},
        {"one line",
         {{"Vehicle: 2017 Triumph Street Triple R   Reg: AB17 CDE"}},
         false,
         "2017",
         "Triumph",
         "Street Triple R",
         "AB17 CDE"},
        {"a make of two words",
         {{"Make: Moto Guzzi   Model: V7 Stone"}},
         false,
         "none",
         "Moto Guzzi",
         "V7 Stone",
         "none"},
        {"unlabelled on a receipt", {{"2019 HONDA CB500X"}}, false, "2019", "HONDA", "CB500X", "none"},
        {"O for 0 in a plate", {{"Plate: MTO7RDR"}}, false, "none", "none", "none", "MT07RDR"},
        {"matched to the known spelling",
         {{"Make: HONDA   Model: cb500x   Plate: 7A8C123"}},
         true,
         "none",
         "Honda",
         "CB500X",
         "7ABC123"},
        {"no motorcycle", {{"Oil filter      12.50"}}, false, "none", "none", "none", "none"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const InvoiceFields fields = readInvoiceFields(invoiceOf(c.lines), c.withKnown ? known : contextOn(today));
        EXPECT_EQ(text(fields.year), c.year);
        EXPECT_EQ(text(fields.make), c.make);
        EXPECT_EQ(text(fields.model), c.model);
        EXPECT_EQ(text(fields.plate), c.plate);
    }
}

// Writes each line as description, quantity, amount and kind, with a dash for a missing quantity.
// One comparison of the text then checks the number of lines and their order too, and a failure
// shows the whole bill.
std::string linesOf(const InvoiceFields &fields)
{
    std::string result;
    for (const InvoiceLine &line : fields.lines)
        result += line.description + " | " + (line.quantity ? decimalText(*line.quantity) : "-") + " | " +
                  decimalText(line.amount) + " | " + std::string(kindSymbol(line.kind)) + "\n";
    return result;
}

// The kind comes from the section where there is one: "Brake pads front" is parts under PARTS and
// labour under LABOR. Without sections the words decide, so "Install spark plugs" is labour
// although it names a part.
TEST(InvoiceFields, ReadsTheLinesWithTheirQuantityAndKind)
{
    struct Case {
        const char *name;
        std::vector<PrintedLine> lines;
        // Part numbers, unit prices and hourly rates are left out of the text. Rows that must give
        // no line include the invoice number, the total and the card payment.
        const char *read;
    } cases[] = {
        {"sections and a part number column",
         {{"PARTS"},
          {"Part No         Description              Qty     Unit Price      Amount"},
          {"15410-MFJ-D01   Oil filter               1       12.95           12.95"},
          {"DID-520VX3      Chain 520 kit            1       189.99          189.99"},
          {"BP-FA196        Brake pads front                 48.95           48.95"},
          {"LABOR"},
          {"Description                              Hours   Rate            Amount"},
          {"Oil and filter change                    0.5     95.00           47.50"},
          {"Brake pads front                         0.5     95.00           47.50"},
          {"MISC"},
          {"Shop supplies                            1       5.95            5.95"},
          {"Subtotal                                                         256.39"}},
         "Oil filter | 1 | 12.95 | parts\nChain 520 kit | 1 | 189.99 | parts\nBrake pads front | 1 | 48.95 | parts\n"
         "Oil and filter change | 0.5 | 47.50 | labour\nBrake pads front | 0.5 | 47.50 | labour\n"
         "Shop supplies | 1 | 5.95 | other\n"},
        {"by their words, without a table",
         {{"Riverside Motorcycles", 2},
          {"Invoice No: 10234"},
          {"Spark plug NGK CR8EIX   2   23.98"},
          {"Install spark plugs   0.8   76.00"},
          {"Mount and balance rear tire   1   95.00"},
          {"Hazardous waste disposal fee   3.50"},
          {"TOTAL   198.48"},
          {"VISA   198.48"}},
         "Spark plug NGK CR8EIX | 2 | 23.98 | parts\nInstall spark plugs | 0.8 | 76.00 | labour\n"
         "Mount and balance rear tire | 1 | 95.00 | labour\nHazardous waste disposal fee | - | 3.50 | other\n"},
        {"a receipt's count and the reader's slips",
         {{"4 x ENGINE OIL 10W-40   35 96"},
          {"BRAKE FLUID DOT 4        95"},
          {"OIL FILTER   $12.9S"},
          {"LABOR 1.5 hrs @ 95.00   142.50"},
          {"Rear tire 180/55ZR17      i      219.99"}},
         "ENGINE OIL 10W-40 | 4 | 35.96 | parts\nOIL FILTER | - | 12.95 | parts\n"
         "LABOR | 1.5 | 142.50 | labour\nRear tire 180/55ZR17 | 1 | 219.99 | parts\n"},
    };
    // The receipt shows how broken amounts are treated. 35 96 is joined to 35.96 and 12.9S is
    // mended to 12.95, but the bare 95 after the brake fluid has lost too much and gives no line.
    // In the labour row the quantity is the 1.5 hours, which at 95.00 make the 142.50 charged.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(linesOf(readInvoiceFields(invoiceOf(c.lines), contextOn(today))), c.read);
    }
}

// A job needs more than one telling word: fork oil is no oil change and a drain plug is no spark
// plug. The more particular job also wins, so a transmission oil change ticks the transmission and
// not the engine's oil.
TEST(InvoiceFields, TicksTheJobsTheLinesName)
{
    struct Case {
        const char *line;
        // The whole list is compared, so a job ticked in excess fails just as a missing one does.
        // It is empty where the line names none of the jobs.
        std::vector<ServiceWork> jobs;
    } cases[] = {
        {"Oil and filter change", {ServiceWork::OilChange}},
        {"Engine oil 10W-40", {ServiceWork::OilChange}},
        {"0il fi1ter", {ServiceWork::OilChange}},
        {"Transmission oil change", {ServiceWork::Transmission}},
        {"Gear oil 80W-90", {ServiceWork::Transmission}},
        {"Fork oil", {}},
        {"Air filter element", {ServiceWork::AirFilter}},
        {"airfilterelement", {ServiceWork::AirFilter}},
        {"are filter element", {ServiceWork::AirFilter}},
        {"Oil filter element", {ServiceWork::OilChange}},
        {"0il and fi1ter change", {ServiceWork::OilChange}},
        {"Spark plug NGK CR8EIX", {ServiceWork::SparkPlugs}},
        {"Drain plug washer", {}},
        {"12,000 mile scheduled service", {ServiceWork::RegularService}},
        {"Annual service", {ServiceWork::RegularService}},
        {"Mount and balance rear tire", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // The amount makes the text an ordinary line of a bill, ending in a price as the lines in
        // the other tests do.
        const std::string line = std::string(c.line) + "      10.00";
        EXPECT_EQ(readInvoiceFields(invoiceOf({{line}}), contextOn(today)).jobs, c.jobs);
    }
}

// The number in braces is the confidence given to the words of that line. The cases sit on both
// sides of the limit: 59 is doubtful and 60 is not.
TEST(InvoiceFields, MarksWhatWasReadWithLittleConfidence)
{
    const InvoiceFields fields = readInvoiceFields(
        invoiceOf({{"Date: 03/04/2026{40}"}, {"Total      62.10{59}"}, {"Tax      4.60{60}"}}), contextOn(today));
    // The checks below look inside the three fields, so the test has to stop here if one of them
    // is absent.
    ASSERT_TRUE(fields.date && fields.total && fields.tax);
    EXPECT_EQ(fields.date->confidence, 40);
    EXPECT_TRUE(fields.date->doubtful);
    EXPECT_TRUE(fields.total->doubtful);
    EXPECT_FALSE(fields.tax->doubtful);
}

TEST(InvoiceFields, ReadsOneFieldFromTheWordsInADrawnBox)
{
    // Makes a page of one line and returns a copy of its words, as a box drawn on the page would
    // gather them.
    const auto words = [](const char *text) { return invoiceOf({{text}}).pages[0].words; };
    struct Case {
        InvoiceFieldKind kind;
        const char *words;
        // The value in the same text form for each kind of field, or "none" if the words in the
        // box hold nothing of that kind. In "Tax 8% 4,60" the rate must be passed over for the
        // amount.
        const char *read;
    } cases[] = {
        {InvoiceFieldKind::Total, "$62.10", "62.10"},
        {InvoiceFieldKind::Tax, "Tax 8% 4,60", "4.60"},
        {InvoiceFieldKind::Date, "O3/04/2026", "2026-03-04"},
        {InvoiceFieldKind::Vin, "1HGCM826 33A004352", "1HGCM82633A004352"},
        {InvoiceFieldKind::Phone, "(S55) 123-4567", "(555) 123-4567"},
        {InvoiceFieldKind::Shop, "Joe's Cycles", "Joe's Cycles"},
        {InvoiceFieldKind::Odometer, "12,345 mi", "12345"},
        {InvoiceFieldKind::Total, "Thank you", "none"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.words);
        // The 1 is the page the box was drawn on. The words themselves come from page 0 of the
        // made invoice, so the field has to take its page from this argument.
        const InvoiceFields fields = readOneField(c.kind, words(c.words), 1, contextOn(today));
        std::string read = "none";
        int page = -1;
        // Looks for whichever field was filled, whatever kind was asked for; a value put into the
        // wrong one of total and tax would not be noticed here.
        if (fields.total || fields.tax)
            read = amount(fields.total ? fields.total : fields.tax),
            page = (fields.total ? fields.total : fields.tax)->page;
        else if (fields.date)
            read = iso(fields.date), page = fields.date->page;
        else if (fields.vin || fields.phone || fields.shop) {
            // These three fields hold text and share a type, so one reference can stand for the
            // one that was filled.
            const auto &field = fields.vin ? fields.vin : fields.phone ? fields.phone : fields.shop;
            read = field->value, page = field->page;
        } else if (fields.odometer)
            read = std::to_string(fields.odometer->value), page = fields.odometer->page;
        EXPECT_EQ(read, c.read);
        // An absent field has no page to compare.
        if (read != "none") {
            EXPECT_EQ(page, 1);
        }
    }
}

// On a tilted page an amount at the right edge can be level with the words of the row above or
// below, so rows cannot be put together by height alone.
TEST(InvoiceFields, ReadsAPhotographedPageTurnedAFewDegrees)
{
    const std::vector<PrintedLine> bill = {
        {"Description                                   Qty          Amount"},
        {"Oil filter HF204                              1            12.50"},
        {"Labor oil change                              1            45.00"},
        {"Subtotal                                                   57.50"},
        {"Tax                                                         4.60"},
        {"Total                                                      62.10"},
    };
    const InvoiceFields straight = readInvoiceFields(invoiceOf(bill), contextOn(today));
    // Fatal because the straight page is the standard for the tilted ones; two equally empty
    // results would otherwise pass as equal.
    ASSERT_EQ(straight.lines.size(), 2u);
    // Two and a half degrees either way: the amounts stand more than a line's height off their words.
    for (double tilt : {0.044, -0.044}) {
        SCOPED_TRACE(tilt);
        const InvoiceFields turned = readInvoiceFields(invoiceOf(bill, 90, tilt), contextOn(today));
        EXPECT_EQ(linesOf(turned), linesOf(straight));
        EXPECT_EQ(amount(turned.total), "62.10");
        // No doubt means that the amounts landed on their own rows and still agree: 57.50 + 4.60 =
        // 62.10.
        EXPECT_EQ(doubtOf(turned.total), "");
    }
}

} // namespace
