/*
 * Makes the set of thirty invoices that is the same on every run, each with the text printed on it
 * and the amounts, VIN and jobs that follow from it. Shop, motorcycle, layout, customer and number
 * come straight from the invoice's position by arithmetic. Fonts, dates, work, tax rates and total
 * labels come from a generator seeded with that position. The lines are drawn from fixed tables
 * first, and the jobs, subtotal, tax and total are then worked out from them, so the fields agree
 * with each other. Within one invoice the order of the draws matters: a draw added or moved
 * changes what the later ones give.
 */
#include "tests/invoices/MadeInvoice.h"

#include "core/model/invoice/InvoiceText.h"

#include <QStringList>

#include <array>

namespace moltrax::invoiceset {

namespace {

// A small generator of our own: std's distributions differ between libraries, this never does.
class Dice {
public:
    // One step is taken on the seed at once, so that the neighbouring seeds 1, 2, 3 start from
    // states far apart. The unsigned arithmetic wraps at 64 bits by the language's rules, the same
    // everywhere.
    explicit Dice(std::uint64_t seed) : state(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
    std::uint32_t next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The upper 31 bits are kept, because the low bits of a generator that wraps at a power of
        // two repeat after short periods.
        return static_cast<std::uint32_t>(state >> 33);
    }
    // Gives 0 to n - 1, so below(3) is 0, 1 or 2. n must be at least 1: zero would divide by zero.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    // Uses up one draw. The result refers into the array itself, so the array must outlive it.
    template <typename T, std::size_t N> const T &pick(const std::array<T, N> &items) { return items[below(N)]; }

private:
    std::uint64_t state;
};

struct Shop {
    const char *name, *tagline, *street, *town, *phone, *fax;
    bool british;
};

// An empty tagline or fax reaches the invoice as an empty string. The british flag decides the
// date's form, the customer's town, the currency sign and VAT in place of a drawn sales tax.
constexpr std::array<Shop, 12> shops = {{
    {"Riverside Motorcycles", "Sales - Service - Parts", "4120 Industrial Pkwy", "Columbus, OH 43219", "(614) 555-0142",
     "(614) 555-0143", false},
    {"Mike's Moto Repair", "", "215 W Main St", "Springfield, IL 62701", "217-555-0198", "", false},
    {"Cascade Powersports", "Authorized Dealer", "9800 SE 82nd Ave", "Portland, OR 97266", "503.555.0117",
     "503.555.0118", false},
    {"Desert Twins Cycle Works", "", "1702 E Van Buren St", "Phoenix, AZ 85006", "(602) 555-0164", "", false},
    {"Blue Ridge Cycle Shop", "Service and Repair Since 1987", "88 Mill Road", "Asheville, NC 28801", "(828) 555-0133",
     "(828) 555-0134", false},
    {"Northgate Motorcycle Centre", "", "14 Canal Street", "Leeds LS6 2AB", "+44 113 496 0958", "+44 113 496 0959",
     true},
    {"Lone Star Moto", "", "5510 Burnet Rd", "Austin, TX 78756", "512-555-0176", "512-555-0177", false},
    {"Harbor City Harley-Davidson", "", "2300 Pacific Coast Hwy", "Long Beach, CA 90806", "(562) 555-0101",
     "(562) 555-0102", false},
    {"Two Wheel Garage", "Motorcycle Service", "37 Elm Street", "Burlington, VT 05401", "802-555-0155", "", false},
    {"Wessex Bike Works", "", "6 Station Road", "Salisbury SP1 2DP", "+44 1722 960 334", "", true},
    {"Great Lakes Cycle", "", "1180 Lake Shore Dr", "Duluth, MN 55802", "(218) 555-0129", "(218) 555-0130", false},
    {"Summit Motorsports", "Parts & Service", "402 Canyon Blvd", "Boulder, CO 80302", "303-555-0187", "", false},
}};

struct Bike {
    // Exactly eight characters are needed, as vinOf puts the check digit at a fixed place after
    // them. The year must be a plain number, since vinOf also reckons with it.
    const char *year, *make, *model, *vinStart; // the VIN's first eight characters; its ninth is the check digit
    const char *plate;
};

constexpr std::array<Bike, 12> bikes = {{
    {"2019", "Honda", "CB500X", "MLHPC641", "7ABC123"},
    {"2016", "Harley-Davidson", "Road King", "1HD1KBM1", "4KJ2291"},
    {"2021", "Yamaha", "MT-07", "JYARM33E", "MT07RDR"},
    {"2018", "Kawasaki", "Versys 650", "JKALEEE1", "8TRV650"},
    {"2020", "BMW", "R 1250 GS", "WB10J210", "GS1250"},
    {"2017", "Triumph", "Street Triple R", "SMTA4436", "AB17 CDE"},
    {"2022", "Ducati", "Monster", "ZDMMAMCN", "DUC4922"},
    {"2015", "Suzuki", "V-Strom 650", "JS1VP56A", "2VST650"},
    {"2023", "KTM", "390 Adventure", "VBKJGJ40", "KT390AD"},
    {"2014", "Indian", "Chief Vintage", "56KCCDAA", "IND1901"},
    {"2012", "Honda", "Gold Wing", "JH2SC681", "GWING12"},
    {"2020", "Royal Enfield", "Interceptor 650", "ME3EAC65", "RE650IN"},
}};

struct Item {
    const char *partNumber, *description;
    // Tenths keep the reckoning in whole numbers: 25 tenths of an hour at 9500 cents is 9500 * 25
    // / 10 = 23750 cents, with nothing lost to rounding.
    int quantity10; // tenths: 10 is one, 5 half an hour
    std::int64_t unitCents;
    ServiceCostKind kind;
    // Several items may name the same job, as the oil filter, the engine oil and the oil change
    // do; the invoice still lists it once. An index must stay below five, the number of flags
    // madeInvoices keeps.
    int job; // index into allServiceWork, -1 for none
};

constexpr std::array<Item, 11> parts = {{
    {"15410-MFJ-D01", "Oil filter", 10, 1295, ServiceCostKind::Parts, 0},
    {"08C35-A141M01", "Engine oil 10W-40", 40, 899, ServiceCostKind::Parts, 0},
    {"17210-MKP-J00", "Air filter element", 10, 3450, ServiceCostKind::Parts, 1},
    {"NGK-CR8EIX", "Spark plug NGK CR8EIX", 20, 1199, ServiceCostKind::Parts, 2},
    {"94109-12000", "Drain plug washer", 10, 150, ServiceCostKind::Parts, -1},
    {"GL-8090", "Gear oil 80W-90", 10, 1450, ServiceCostKind::Parts, 3},
    {"BP-FA196", "Brake pads front", 10, 4895, ServiceCostKind::Parts, -1},
    {"DID-520VX3", "Chain and sprocket kit", 10, 18999, ServiceCostKind::Parts, -1},
    {"YTX14-BS", "Battery YTX14-BS", 10, 8995, ServiceCostKind::Parts, -1},
    {"DOT4-12", "Brake fluid DOT 4", 10, 1295, ServiceCostKind::Parts, -1},
    {"MIC-RD5-R", "Rear tire 180/55ZR17", 10, 21999, ServiceCostKind::Parts, -1},
}};

constexpr std::array<Item, 9> labours = {{
    {"", "Oil and filter change", 5, 9500, ServiceCostKind::Labour, 0},
    {"", "Install spark plugs", 8, 9500, ServiceCostKind::Labour, 2},
    {"", "Replace air filter", 3, 9500, ServiceCostKind::Labour, 1},
    {"", "Transmission oil change", 5, 9500, ServiceCostKind::Labour, 3},
    {"", "12,000 mile scheduled service", 20, 9500, ServiceCostKind::Labour, 4},
    {"", "Valve clearance adjustment", 25, 9500, ServiceCostKind::Labour, -1},
    {"", "Mount and balance rear tire", 10, 9500, ServiceCostKind::Labour, -1},
    {"", "Diagnose charging fault", 10, 9500, ServiceCostKind::Labour, -1},
    {"", "Annual service", 15, 9500, ServiceCostKind::Labour, 4},
}};

constexpr std::array<Item, 2> others = {{
    {"", "Shop supplies", 10, 595, ServiceCostKind::Other, -1},
    {"", "Hazardous waste disposal fee", 10, 350, ServiceCostKind::Other, -1},
}};

constexpr std::array<const char *, 6> customers = {"Dana Whitfield", "Luis Ortega", "Priya Raman",
                                                   "Tom Becker",     "Aiko Tanaka", "Sam O'Neill"};

// Puts together 8 + 1 + 1 + 1 + 6 = 17 characters, with a "0" holding the check digit's place
// until the rest is known.
QString vinOf(const Bike &bike, int serial)
{
    QString vin = QString::fromLatin1(bike.vinStart) + QStringLiteral("0");
    // Tenth: the model year's code; eleventh: the plant; then a serial.
    static const QString years = QStringLiteral("ABCDEFGHJKLMNPRSTVWXY123456789");
    // The year codes run in a cycle of 30 that begins with A for 1980; I, O, Q, U, Z and 0 are
    // left out. 2019 gives 39 % 30 = 9, the letter K.
    const int year = QString::fromLatin1(bike.year).toInt();
    vin += years[(year - 1980) % 30];
    vin += QStringLiteral("K");
    // The remainder is taken before the sum, so the serial has six digits whatever is passed in: 1
    // gives 107919 and 30 gives 337570.
    vin += QStringLiteral("%1").arg(100000 + serial * 7919 % 900000, 6, 10, QLatin1Char('0'));
    // Has to come last, because the check digit is reckoned from the other sixteen characters.
    vin[8] = QLatin1Char(invoicetext::vinCheckDigit(vin.toStdString()));
    return vin;
}

// Whole quantities print without a decimal: 40 becomes "4", 25 becomes "2.5" and 5 becomes "0.5".
QString quantityText(int tenths)
{
    return tenths % 10 == 0 ? QString::number(tenths / 10) : QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

} // namespace

// Expects zero or more cents, since a negative amount would carry its sign into both the whole
// part and the remainder. 5 gives "0.05".
QString money(std::int64_t cents, bool grouped)
{
    QString whole = QString::number(cents / 100);
    // Commas go in from the right, so that the places still to come on the left do not shift:
    // "1234567" becomes "1234,567", then "1,234,567". Three digits or fewer start at zero or below
    // and get none.
    if (grouped)
        for (int at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, QLatin1Char(','));
    return whole + QLatin1Char('.') + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

std::vector<MadeInvoice> madeInvoices()
{
    // Two of the four are sans faces, so a dealer's invoice may be printed in either style.
    static constexpr std::array<const char *, 4> serifs = {"DejaVu Serif", "Liberation Serif", "DejaVu Sans",
                                                           "Liberation Sans"};
    static constexpr std::array<const char *, 3> typed = {"DejaVu Sans Mono", "Liberation Mono", "Liberation Sans"};
    static constexpr std::array<const char *, 2> slips = {"DejaVu Sans Mono", "Liberation Mono"};
    // Written out here so that the names are English whatever the locale; the index is the month
    // less one.
    static constexpr std::array<const char *, 12> monthNames = {"January",   "February", "March",    "April",
                                                                "May",       "June",     "July",     "August",
                                                                "September", "October",  "November", "December"};
    std::vector<MadeInvoice> set;
    for (int n = 1; n <= 30; ++n) {
        // A generator for each invoice: a change to the draws of one number leaves the other
        // invoices as they were.
        Dice dice(static_cast<std::uint64_t>(n));
        MadeInvoice invoice;
        // Relies on the order of the enumerators, as layoutNames below does. 1 is a dealer's
        // table, 2 a typed bill, 3 a slip, and so on round, ten of each in the set.
        invoice.layout = static_cast<Layout>((n - 1) % 3);
        static constexpr std::array<const char *, 3> layoutNames = {"dealer", "bill", "slip"};
        invoice.name = QStringLiteral("invoice-%1-%2")
                           .arg(n, 2, 10, QLatin1Char('0'))
                           .arg(QString::fromLatin1(layoutNames[static_cast<std::size_t>(invoice.layout)]));
        // 5 and 7 share no factor with 12, so twelve invoices in a row go through every shop and
        // every motorcycle once. Invoice 1 takes shop 5 and motorcycle 7, and invoice 13 takes the
        // same pair again.
        const Shop &shop = shops[static_cast<std::size_t>((n * 5) % shops.size())];
        const Bike &bike = bikes[static_cast<std::size_t>((n * 7) % bikes.size())];
        const bool slip = invoice.layout == Layout::ReceiptSlip;
        invoice.british = shop.british;
        // Whichever list is used, exactly one draw is made, so the layout does not shift the draws
        // that follow.
        invoice.font = QString::fromLatin1(invoice.layout == Layout::DealerTable ? dice.pick(serifs)
                                           : invoice.layout == Layout::TypedBill ? dice.pick(typed)
                                                                                 : dice.pick(slips));
        // Slips are set at 8.5, 9 or 9.5 points, the other layouts at 9.5 to 11 in half points.
        invoice.size = invoice.layout == Layout::ReceiptSlip ? 8.5 + dice.below(3) * 0.5 : 9.5 + dice.below(4) * 0.5;
        // Slips print in capitals. The shop, the motorcycle and the lines of work all go through
        // here, so that the expected fields match the printed text letter for letter.
        const auto cased = [&](const char *text) {
            return slip ? QString::fromUtf8(text).toUpper() : QString::fromUtf8(text);
        };
        invoice.shop = cased(shop.name);
        invoice.tagline = slip ? QString() : QString::fromLatin1(shop.tagline);
        invoice.street = cased(shop.street);
        invoice.town = cased(shop.town);
        invoice.phone = QString::fromLatin1(shop.phone);
        invoice.fax = slip ? QString() : QString::fromLatin1(shop.fax);
        invoice.customer = QString::fromLatin1(customers[static_cast<std::size_t>(n % customers.size())]);
        invoice.customerStreet = QStringLiteral("%1 Oak Avenue").arg(10 + n * 3);
        invoice.customerTown = shop.british ? QStringLiteral("York YO1 7HH") : QStringLiteral("Dayton, OH 45402");
        // Numbers and dates rise together. The days step by 29 while the draw adds 19 at most, so
        // an invoice is dated at least ten days after the one before it.
        invoice.invoiceNumber = QString::number(10200 + n * 37);
        // Dates from 2024 to the spring of 2026, all before the set's "today".
        invoice.date = QDate(2024, 1, 13).addDays(n * 29 + dice.below(20));
        const QDate &d = invoice.date;
        // British shops go to the day-first form in the default case, such as "3 Feb 2025". The
        // others take turns among all four forms by their number.
        switch (shop.british ? 3 : n % 4) {
        case 0:
            invoice.dateText = d.toString(QStringLiteral("MM/dd/yyyy"));
            break;
        case 1:
            invoice.dateText = QStringLiteral("%1 %2, %3")
                                   .arg(QString::fromLatin1(monthNames[d.month() - 1]))
                                   .arg(d.day())
                                   .arg(d.year());
            break;
        case 2:
            invoice.dateText = d.toString(QStringLiteral("yyyy-MM-dd"));
            break;
        default:
            invoice.dateText = QStringLiteral("%1 %2 %3")
                                   .arg(d.day())
                                   .arg(QString::fromLatin1(monthNames[d.month() - 1]).left(3))
                                   .arg(d.year());
        }
        // Replaces what the switch chose, for British slips too. The minutes are 10 + n, so they
        // run from 10:13 on invoice 3 to 10:40 on invoice 30 and stay two digits wide.
        if (slip)
            invoice.dateText = d.toString(QStringLiteral("MM/dd/yy")) + QStringLiteral(" 10:%1").arg(10 + n);
        invoice.year = QString::fromLatin1(bike.year);
        invoice.make = cased(bike.make);
        invoice.model = cased(bike.model);
        invoice.vin = vinOf(bike, n);
        invoice.plate = QString::fromLatin1(bike.plate);
        // The remainder is taken first, which keeps the reading between 2000 and 41999: invoice 24
        // gives 2000 + 41592 % 40000 = 3592.
        invoice.odometerIn = 2000 + n * 1733 % 40000;
        // Only the dealer's table has a second reading, 3 to 10 miles above the first.
        invoice.odometerOut = invoice.layout == Layout::DealerTable ? invoice.odometerIn + 3 + dice.below(8) : 0;

        // The work: two to four parts, one to three jobs of labour, sometimes supplies.
        bool jobs[5] = {};
        // Adds a drawn item unless the invoice has it already. The same item can be drawn twice,
        // so an invoice may end with fewer lines than draws. The stored description is already
        // cased, so the item's text must be cased as well before the two are compared.
        const auto add = [&](const Item &item) {
            for (const MadeLine &line : invoice.lines)
                if (line.description == cased(item.description))
                    return;
            MadeLine line;
            line.partNumber = QString::fromLatin1(item.partNumber);
            line.description = cased(item.description);
            line.quantity = quantityText(item.quantity10);
            line.unitCents = item.unitCents;
            // Four quarts of oil at 899 cents: 899 * 40 / 10 = 3596. Multiplying first keeps the
            // tenths.
            line.cents = item.unitCents * item.quantity10 / 10;
            line.kind = item.kind;
            invoice.lines.push_back(line);
            if (item.job >= 0)
                jobs[item.job] = true;
        };
        // Two to four draws of parts, then one or two of labour; a third of the time, on average,
        // one more from the remaining charges.
        const int partCount = 2 + dice.below(3);
        for (int i = 0; i < partCount; ++i)
            add(dice.pick(parts));
        const int labourCount = 1 + dice.below(2);
        for (int i = 0; i < labourCount; ++i)
            add(dice.pick(labours));
        if (dice.below(3) == 0)
            add(dice.pick(others));
        // Parts first, then labour, then the rest, as the dealer's sections print them.
        std::ranges::stable_sort(invoice.lines, [](const MadeLine &a, const MadeLine &b) {
            // The order is that of the enumerators' values. The sort is stable, so lines of one
            // kind stay in the order they were drawn.
            return static_cast<int>(a.kind) < static_cast<int>(b.kind);
        });
        // The jobs come out in the order of allServiceWork, each once, whatever the order of the
        // lines. The table must have no more entries than there are flags.
        for (std::size_t i = 0; i < allServiceWork.size(); ++i)
            if (jobs[i])
                invoice.jobs.push_back(allServiceWork[i]);
        for (const MadeLine &line : invoice.lines)
            invoice.subtotal += line.cents;
        // Hundredths of a percent: 725 is 7.25 %. Zero leaves the tax at 0 and its label empty.
        static constexpr std::array<int, 4> ratesHundredths = {0, 600, 725, 825};
        const int rate = shop.british ? 2000 : ratesHundredths[static_cast<std::size_t>(dice.below(4))];
        if (rate > 0) {
            // Adding half the divisor rounds to the nearest cent: 4750 cents at 7.25 % is (3443750
            // + 5000) / 10000 = 344.
            invoice.tax = (invoice.subtotal * rate + 5000) / 10000;
            // 600 prints as "6" and 725 as "7.25".
            const QString percent =
                rate % 100 == 0 ? QString::number(rate / 100)
                                : QStringLiteral("%1.%2").arg(rate / 100).arg(rate % 100, 2, 10, QLatin1Char('0'));
            invoice.taxLabel = shop.british ? QStringLiteral("VAT %1%").arg(percent)
                                            : (slip ? QStringLiteral("TAX %1%").arg(percent)
                                                    : QStringLiteral("Sales Tax (%1%)").arg(percent));
        }
        invoice.total = invoice.subtotal + invoice.tax;
        static constexpr std::array<const char *, 4> totalLabels = {"Total", "Total Due", "Amount Due", "Balance Due"};
        invoice.totalLabel = slip ? QStringLiteral("TOTAL") : QString::fromLatin1(dice.pick(totalLabels));
        // A British slip keeps its pound sign; only the slips of the other shops print amounts
        // bare.
        invoice.currencySign = shop.british ? QStringLiteral("\u00A3") : (slip ? QString() : QStringLiteral("$"));
        set.push_back(invoice);
    }
    return set;
}

} // namespace moltrax::invoiceset
