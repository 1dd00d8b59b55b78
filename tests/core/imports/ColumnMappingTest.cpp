/*
 * Checks how a column mapping for imported files is remembered, looked up, previewed and judged
 * complete. A mapping is stored under its file's header by rememberImportMapping, read back by
 * readImportMappings and found again by header. firstRows splits the start of a text so that the
 * columns can be named, and mappingProblem tells what still keeps a mapping from being used. The
 * tests start from wannMapping and change single fields of it.
 */
#include "core/model/imports/ColumnMapping.h"
#include "support/files/Bytes.h"
#include "support/files/TempFolder.h"

#include <gtest/gtest.h>

using namespace moltrax;

namespace {

// Header and columns run in parallel, by index. The last name holds a comma, so storing this
// mapping also shows that such a name comes back as one name and not as two.
ColumnMapping wannMapping()
{
    ColumnMapping m;
    m.header = {"Wann", "Stand", "Liter", "Euro, brutto"};
    m.columns = {MappedColumn::Date, MappedColumn::Odometer, MappedColumn::Quantity, MappedColumn::TotalCost};
    m.separator = '\t';
    m.decimalMark = ',';
    m.dateOrder = DateOrder::DayFirst;
    m.distance = DistanceUnit::Kilometres;
    m.volume = VolumeUnit::Litres;
    return m;
}

TEST(ColumnMapping, IsRememberedForTheSameHeaderWhateverItsCaseAndBlanks)
{
    TempFolder folder;
    const auto path = folder / importMappingsFileName;
    ASSERT_TRUE(rememberImportMapping(path, wannMapping()));
    // Its header differs from the first one, so it must be kept beside that mapping and not
    // replace it.
    ColumnMapping services = wannMapping();
    services.header = {"Day", "What", "Paid"};
    services.columns = {MappedColumn::Date, MappedColumn::Description, MappedColumn::TotalCost};
    services.kind = ImportKind::Service;
    services.separator = ',';
    ASSERT_TRUE(rememberImportMapping(path, services));
    // The same header again replaces what was remembered for it.
    ColumnMapping changed = wannMapping();
    changed.dateOrder = DateOrder::MonthFirst;
    ASSERT_TRUE(rememberImportMapping(path, changed));

    const auto read = readImportMappings(path);
    ASSERT_TRUE(read) << read.error().reason;
    // Three calls leave two entries, because the third had the header of the first.
    EXPECT_EQ(read->all().size(), 2u);
    const std::vector<std::string> typed = {" wann", "STAND ", "liter", "euro, Brutto"};
    EXPECT_EQ(read->find(typed), changed);
    EXPECT_EQ(read->find(std::vector<std::string>{"Day", "What", "Paid"}), services);
    // The header must match as a whole: the first two names of a remembered header of three find
    // nothing.
    EXPECT_EQ(read->find(std::vector<std::string>{"Day", "What"}), std::nullopt);
}

TEST(ColumnMapping, ARowThatCannotBeReadIsLeftOutAndAFileOfAnotherKindRefused)
{
    TempFolder folder;
    const auto path = folder / importMappingsFileName;
    // The lambda is called on the spot, to build the one-entry value that writeImportMappings
    // takes.
    ASSERT_TRUE(writeImportMappings(path, [] {
        ImportMappings m;
        m.remember(wannMapping());
        return m;
    }()));
    const std::string good = readBytes(path);
    // The added row names two columns, but "nonsense" is no column a mapping knows. It must be
    // dropped without costing the good row before it.
    writeBytes(path, good + "\"a,b\",date;nonsense,fillup,\",\",.,month-first,mi,US gal\r\n");
    const auto read = readImportMappings(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->all().size(), 1u);
    // Without a header column nothing in the file can be matched, so here the whole file is
    // refused instead of being read as empty.
    writeBytes(path, "vin,year\r\n");
    const auto refused = readImportMappings(path);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().reason, "not a file of import mappings: it has no header column");
}

TEST(ColumnMapping, TheFirstRowsAreSplitAsTheReadersSplitThem)
{
    // The text opens with a byte order mark and holds a blank line and a row of empty cells, none
    // of which may show up. The limit counts rows after the header, so 2 gives three rows and
    // leaves out 20.03.2024. Split by commas, the quote before 18 is not at the start of its cell,
    // so it is plain text and does not hold "18,90" together.
    const std::string text = "\xEF\xBB\xBFWann;Stand;\"Euro; brutto\"\r\n\r\n01.03.2024;100;\"18,90\"\r\n;;\r\n"
                             "15.03.2024;300;19,80\r\n20.03.2024;400;1\r\n";
    EXPECT_EQ(firstRows(text, ';', 2),
              (std::vector<std::vector<std::string>>{
                  {"Wann", "Stand", "Euro; brutto"}, {"01.03.2024", "100", "18,90"}, {"15.03.2024", "300", "19,80"}}));
    // Split again by another separator, as the rider may pick.
    EXPECT_EQ(firstRows(text, ',', 1), (std::vector<std::vector<std::string>>{{"Wann;Stand;\"Euro; brutto\""},
                                                                              {"01.03.2024;100;\"18", "90\""}}));
    EXPECT_TRUE(firstRows("", ',', 5).empty());
}

TEST(ColumnMapping, SaysWhatTheRiderMustStillName)
{
    const struct {
        const char *name;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*change)(ColumnMapping &);
        std::optional<std::string> problem;
    } cases[] = {
        {"complete", [](ColumnMapping &) {}, std::nullopt},
        {"no date", [](ColumnMapping &m) { m.columns[0] = MappedColumn::Ignored; }, "Name the date column."},
        {"no odometer", [](ColumnMapping &m) { m.columns[1] = MappedColumn::Notes; }, "Name the odometer column."},
        {"no quantity", [](ColumnMapping &m) { m.columns[2] = MappedColumn::Ignored; }, "Name the quantity column."},
        {"services need no quantity",
         [](ColumnMapping &m) {
             // The same missing quantity is a problem for fill-ups in the case above; the kind of
             // import decides what is required.
             m.columns[2] = MappedColumn::Ignored;
             m.kind = ImportKind::Service;
         },
         std::nullopt},
        {"expenses need an amount",
         [](ColumnMapping &m) {
             m.columns[3] = MappedColumn::Ignored;
             m.kind = ImportKind::Expense;
         },
         "Name the total cost column."},
        {"two dates", [](ColumnMapping &m) { m.columns[3] = MappedColumn::Date; }, "Only one column can be the Date."},
        {"a column short", [](ColumnMapping &m) { m.columns.pop_back(); },
         "The mapping does not fit the file's columns."},
    };
    for (const auto &c : cases) {
        // A fresh mapping for each case keeps one case's change out of the next.
        ColumnMapping m = wannMapping();
        c.change(m);
        EXPECT_EQ(mappingProblem(m), c.problem) << c.name;
    }
}

} // namespace
