/*
 * Checks the two outputs for recorded costs, a CSV table from costsCsv and a readable summary from
 * costsText, and the currency that figureCurrency picks. Both outputs are compared as whole
 * strings, so column order, spacing and line ends are fixed here: CR LF in the CSV, LF alone in
 * the summary. Amounts are whole hundredths of the currency, so 4599 prints as 45.99.
 */
#include "core/model/costs/CostExport.h"

#include <gtest/gtest.h>

using namespace moltrax;
using namespace std::chrono;

namespace {

const FuelBike roadKing{"1HD1", "2004", "Harley-Davidson", "Road King"};

TEST(CostExport, ListsEveryCostAsCsvForSpreadsheets)
{
    // A missing odometer and an empty record name leave their columns empty. Quotes go around only
    // the description that holds a comma and quotes, and its own quotes are doubled. The
    // odometer's unit is not written, so 4900 miles and 5012.5 kilometres share one column.
    const std::vector<CostItem> items = {
        {roadKing,
         2026y / January / 10d,
         4900,
         DistanceUnit::Miles,
         CostSource::Service,
         "parts",
         "Oil, \"20W50\"",
         {4599, "USD"},
         "king.mrs"},
        {roadKing,
         2026y / February / 1d,
         std::nullopt,
         DistanceUnit::Miles,
         CostSource::Expense,
         "insurance",
         "",
         {48000, "USD"},
         "1"},
        {roadKing,
         2026y / February / 2d,
         5012.5,
         DistanceUnit::Kilometres,
         CostSource::Fuel,
         "fuel",
         "Shell",
         {1850, "EUR"},
         ""},
        {roadKing,
         2026y / February / 3d,
         std::nullopt,
         DistanceUnit::Miles,
         CostSource::Expense,
         "=cmd|' /C calc'!A0",
         "@SUM(1)",
         {-500, "USD"},
         "2"},
    };
    EXPECT_EQ(costsCsv(items), "motorcycle,date,odometer,source,category,description,amount,currency,record\r\n"
                               "2004 Harley-Davidson Road King,2026-01-10,4900,service,parts,\"Oil, \"\"20W50\"\"\","
                               "45.99,USD,king.mrs\r\n"
                               "2004 Harley-Davidson Road King,2026-02-01,,expense,insurance,,480.00,USD,1\r\n"
                               "2004 Harley-Davidson Road King,2026-02-02,5012.5,fuel,fuel,Shell,18.50,EUR,\r\n"
                               // A formula typed as text stays text in a spreadsheet; a negative amount a number.
                               "2004 Harley-Davidson Road King,2026-02-03,,expense,'=cmd|' /C calc'!A0,'@SUM(1),"
                               "-5.00,USD,2\r\n");
}

TEST(CostExport, TellsEachBikesTotalsPerDistanceAndOwnership)
{
    // The figures are set by hand to agree: 4599 + 48000 + 10000 = 62599, which over 1000 miles is
    // 62.599 hundredths, shown as 0.63; without the fuel, 52.599 shows as 0.53. The 700 EUR
    // hundredths stay out of the total and get a line of their own.
    CostFigures figures;
    figures.currency = "USD";
    figures.items = 3;
    figures.total = 62599;
    figures.byCategory = {{CostSource::Service, "parts", 4599},
                          {CostSource::Expense, "Club dues", 48000},
                          {CostSource::Fuel, "fuel", 10000}};
    figures.unit = DistanceUnit::Miles;
    figures.distance = 1000;
    figures.perDistance = 62.599;
    figures.perDistanceWithoutFuel = 52.599;
    figures.otherCurrencies = {{700, "EUR"}};
    // 1400000 + 62599 = 1462599, which one day leaves unchanged and 1000 miles turn into 1462.599,
    // shown as 14.63. The nullopt gets no line in the text.
    OwnershipFigures owning{1400000, std::nullopt, 62599, 1462599, 1, 1462599, 1462.599};
    // The second bike has default figures and no ownership, yet still gets its heading and one
    // line below it.
    const std::vector<BikeCostFigures> bikes = {{roadKing, "2026", figures, owning},
                                                {{"", "1999", "Honda", "Shadow"}, "2026", {}, std::nullopt}};
    EXPECT_EQ(costsText(bikes), "2004 Harley-Davidson Road King, 2026\n"
                                "  Service parts                    45.99 USD\n"
                                "  Club dues                       480.00 USD\n"
                                "  Fuel                            100.00 USD\n"
                                "  Total                           625.99 USD\n"
                                "  A mile                            0.63 USD  over 1000 mi\n"
                                "  A mile without fuel               0.53 USD\n"
                                "  Not counted above                 7.00 EUR  recorded in another currency\n"
                                "  Bought for                    14000.00 USD\n"
                                "  Cost of owning it             14625.99 USD\n"
                                "  Owning it, a day              14625.99 USD  over 1 day\n"
                                "  Owning it, a mile                14.63 USD\n"
                                "\n"
                                "1999 Honda Shadow, 2026\n"
                                "  No costs recorded.\n");
}

TEST(CostExport, FiguresAreInTheLocalesCurrencyElseTheOneMostUsed)
{
    ServiceCosts lines;
    lines.lines = {{"a.mrs", ServiceCostKind::Parts, "", {1, "EUR"}}, {"a.mrs", ServiceCostKind::Tax, "", {1, "EUR"}}};
    ExpenseList expenses;
    Expense e;
    e.amount = {1, "GBP"};
    expenses.expenses = {e};
    // CHF wins although no cost uses it. Without a locale currency, EUR leads GBP by two records
    // to one, and with no records at all USD is left.
    EXPECT_EQ(figureCurrency("CHF", lines, expenses), "CHF");
    EXPECT_EQ(figureCurrency("", lines, expenses), "EUR");
    EXPECT_EQ(figureCurrency("", {}, expenses), "GBP");
    EXPECT_EQ(figureCurrency("", {}, {}), "USD");
}

} // namespace
