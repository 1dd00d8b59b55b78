/*
 * Writes service histories to PDF files and reads text, page counts, pictures and drawing counts
 * back out of them. Records go through buildServiceHistory(), which sorts and groups them, and
 * then through writeHistoryPdf(); covers, costs and parts are optional extras, the last two
 * gathered beforehand from files in a folder. The default locale is shared by the whole process
 * and decides date format and page size, so a test that checks either sets it before writing. Many
 * checks compare two reports of the same history, one with an extra and one without.
 */
#include "ui/report/HistoryDocument.h"
#include "core/model/history/ServiceHistory.h"
#include "core/model/parts/Parts.h"
#include "support/PdfText.h"
#include "support/files/Bytes.h"
#include "support/files/FileSizeLimit.h"
#include "support/files/SampleRecords.h"
#include "support/files/TempFolder.h"
#include "ui/platform/Text.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace moltrax;
using namespace moltrax::testing;

namespace {

// Dates and page sizes follow the locale; each test names its own.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    // Runs on every way out of the scope, including the early return of a failed ASSERT, so one
    // test's locale does not reach the next.
    ~LocaleScope() { QLocale::setDefault(saved); }

private:
    // Takes the default locale in force at construction. Members are initialised before the
    // constructor body runs, so this happens before setDefault() changes it; assigned after that
    // call, it would hold the new locale.
    QLocale saved;
};

const QLocale american(QLocale::English, QLocale::UnitedStates);

// The sample Road King with a full VIN and a licence plate, which the report shows.
ServiceRecord roadKing(const char *date, const char *odometer)
{
    // The date and odometer are passed on as typed text; tests use forms such as "6/1/2010",
    // "2011-05-02" and "spring 2012".
    ServiceRecord r = roadKingVisit(date, odometer);
    r.vin = "1HD1FRW104Y123456";
    r.licencePlate = "BIKE 1";
    return r;
}

// Three services and one file that could not be read. The dates are typed in two forms and one of
// them is no date at all, so that reading, sorting and the fallback for an undated service all
// have something to do.
ServiceHistory sampleHistory()
{
    ServiceRecord first = roadKing("6/1/2010", "1,000");
    first.dealership = "Joe's Cycles";
    first.dealerAddress = "12 Main St\r\nSpringfield, IL";
    first.phone = "555-0101";
    first.oilChange = 1;
    first.airFilter = 1;
    first.notes = "Oil 20W50, new filter\r\nChecked the chain";
    ServiceRecord second = roadKing("2011-05-02", "7,500");
    second.dealership = "Motos Müller";
    second.oilChange = 1;
    second.sparkPlugs = 1;
    second.notes = "Zündkerzen getauscht – Ελληνικά – Дизель ✓";
    ServiceRecord undated = roadKing("spring 2012", "4,000");
    undated.regularService = 1;
    // Handed over as second, undated, first, so that the order in the report has to come from
    // buildServiceHistory() and not from the input.
    return buildServiceHistory(
        {{"b.mrs", second}, {"c.mrs", undated}, {"a.mrs", first}},
        {{"Cut.mrs", "the record is damaged or cut short: it holds 5 fields where a service has 17"}});
}

// Spaces as pdftotext puts them between the columns of a line.
QRegularExpression spread(const QString &pattern)
{
    // escape() puts a backslash before each space, and the pair is then replaced with \s+. "Oil
    // change 2" thus matches any run of blanks or line ends between its words. The pattern is not
    // anchored, so it can match inside a longer text.
    QString expression = QRegularExpression::escape(pattern);
    expression.replace(QStringLiteral("\\ "), QStringLiteral("\\s+"));
    return QRegularExpression(expression);
}

// Each test gets a fixture of its own, and with it a fresh folder that is removed when the test
// ends.
class HistoryDocumentTest : public ::testing::Test {
protected:
    // Uses the same file name each time, so a second call within a test replaces the first report:
    // read what is needed from one before writing the next. A failed write is recorded but the
    // path is still returned, and the checks that follow then fail too.
    QString write(const ServiceHistory &history, const HistoryCovers &covers = {})
    {
        const QString path = dir.filePath(QStringLiteral("history.pdf"));
        const auto written = writeHistoryPdf(toPath(path), history, covers, madeOn);
        EXPECT_TRUE(written) << (written ? std::string() : written.error().reason);
        return path;
    }

    const QDate madeOn{2026, 12, 16}; // a Wednesday
    QTemporaryDir dir;
};

TEST_F(HistoryDocumentTest, ReadsBackEveryServiceInOrderWithTheSummaryAndTheFilesLeftOut)
{
    LocaleScope locale(american);
    const QString path = write(sampleHistory());
    const QString text = pdfText(path, 0, true);

    // The figures follow from sampleHistory(): 7,500 - 1,000 = 6,500 covered, two services with an
    // oil change and one each with an air filter, spark plugs and regular service. Work that was
    // not done is listed with 0.
    for (const char *figure : {"Services 3", "First service 6/1/2010", "Last service 5/2/2011", "Mileage covered 6,500",
                               "Oil change 2", "Air filter 1", "Spark plugs 1", "Transmission 0", "Regular service 1",
                               "VIN 1HD1FRW104Y123456", "Licence plate BIKE 1"})
        EXPECT_TRUE(text.contains(spread(figure))) << figure << "\n" << text.toStdString();

    const qsizetype one = text.indexOf(QStringLiteral("Service 1 of 3 · 6/1/2010 · Odometer 1,000"));
    const qsizetype two = text.indexOf(QStringLiteral("Service 2 of 3 · 5/2/2011 · Odometer 7,500"));
    // The undated service comes last, although its odometer reading of 4,000 lies between those of
    // the other two.
    const qsizetype three = text.indexOf(QStringLiteral("Service 3 of 3 · date not given · Odometer 4,000"));
    // indexOf() gives -1 for a missing text, so the rising chain from 0 also proves that the
    // second and third headings were found.
    EXPECT_TRUE(one >= 0 && one < two && two < three) << text.toStdString();
    EXPECT_TRUE(text.contains(spread("Date as typed spring 2012")));
    EXPECT_TRUE(text.contains(spread("Work done Oil change, Air filter")));
    EXPECT_TRUE(text.contains(spread("Work done Regular service")));
    EXPECT_TRUE(text.contains(spread("Shop Joe's Cycles")));
    // Written out instead of using spread(), which would also accept a blank where the line break
    // has to be.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("12 Main St *\\n *Springfield, IL"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Oil 20W50, new filter *\\n *Checked the chain"))))
        << "the notes keep their line break";
    EXPECT_TRUE(text.contains(QStringLiteral("Zündkerzen getauscht – Ελληνικά – Дизель ✓")));
    EXPECT_TRUE(text.contains(QStringLiteral("Motos Müller")));

    const qsizetype unread = text.indexOf(QStringLiteral("Could not be read"));
    // The list of unread files stands after the last service; the search below starts at its
    // heading, so a match elsewhere in the report does not count.
    EXPECT_GT(unread, three);
    EXPECT_TRUE(text.mid(unread).contains(
        spread("Cut.mrs the record is damaged or cut short: it holds 5 fields where a service has 17")))
        << text.mid(unread).toStdString();
}

// Two year digits could be read as another century; the day the report was made comes from the caller's clock.
TEST_F(HistoryDocumentTest, EveryDateCarriesItsYearInFullInEveryLocale)
{
    struct Case {
        QLocale locale;
        std::vector<const char *> expected;
    };
    // The typed dates are read alike under both locales: "6/1/2010" is the first of June even in
    // German, where it is printed as 01.06.2010. The locale changes only how the report writes
    // them.
    const Case cases[] = {
        {american,
         {"made on Wednesday, December 16, 2026", "First service 6/1/2010", "Last service 5/2/2011",
          "Service 1 of 3 · 6/1/2010"}},
        {QLocale(QLocale::German, QLocale::Germany),
         {"made on Mittwoch, 16. Dezember 2026", "First service 01.06.2010", "Last service 02.05.2011",
          "Service 1 of 3 · 01.06.2010"}},
    };
    for (const Case &c : cases) {
        LocaleScope locale(c.locale);
        const QString text = pdfText(write(sampleHistory()), 0, true);
        for (const char *expected : c.expected)
            EXPECT_TRUE(text.contains(spread(QString::fromUtf8(expected))))
                << c.locale.name().toStdString() << ": " << expected << "\n"
                << text.toStdString();
    }
}

TEST_F(HistoryDocumentTest, PageSizeFollowsTheLocale)
{
    struct Case {
        QLocale locale;
        const char *pageSize;
    };
    // The country decides, not the language: English gives letter size for the United States and
    // A4 for the United Kingdom.
    const Case cases[] = {
        {american, "612 x 792 pts (letter)"},
        {QLocale(QLocale::German, QLocale::Germany), "595 x 842 pts (A4)"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "595 x 842 pts (A4)"},
    };
    for (const Case &c : cases) {
        LocaleScope locale(c.locale);
        EXPECT_TRUE(pdfInfo(write(sampleHistory())).contains(c.pageSize)) << c.locale.name().toStdString();
    }
}

TEST_F(HistoryDocumentTest, NumbersItsPagesAndRepeatsTheHeadingOfAServiceThatGoesOnToTheNextPage)
{
    LocaleScope locale(american);
    ServiceRecord longOne = roadKing("3/1/2012", "9,000");
    // With 110 lines the notes overflow the first page but leave the whole report at three pages,
    // which the checks below count on.
    for (int line = 1; line <= 110; ++line)
        longOne.notes += "Line " + std::to_string(line) + " of the notes\r\n";
    const ServiceHistory history = buildServiceHistory(
        {{"a.mrs", roadKing("1/1/2012", "8,000")}, {"b.mrs", longOne}, {"c.mrs", roadKing("5/1/2012", "9,500")}});
    const QString path = write(history);

    // An ASSERT, because the page numbers and the total of 3 in the loop below rest on it.
    ASSERT_EQ(pdfPageCount(path), 3);
    const QString heading = QStringLiteral("Service 2 of 3 · 3/1/2012 · Odometer 9,000");
    for (int page = 1; page <= 3; ++page) {
        const QString text = pdfText(path, page);
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of 3").arg(page))) << page << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Service history of 2004 Harley-Davidson Road King"))) << page;
    }
    // The long service starts on the first page and runs on: its heading stands again at the top of the next.
    EXPECT_TRUE(pdfText(path, 1).contains(heading));
    const QString second = pdfText(path, 2);
    EXPECT_TRUE(second.contains(heading)) << second.toStdString();
    // The repeated heading must come before the first line of notes on the page, not merely
    // somewhere on it.
    EXPECT_LT(second.indexOf(heading), second.indexOf(QStringLiteral("of the notes")));
    // Only the service that runs on has its heading repeated, not the one that ended on the page
    // before.
    EXPECT_FALSE(second.contains(QStringLiteral("Service 1 of 3")));
}

// Each page draws what it shows: a long service neither draws the headings of all its pages on each of them nor
// leaves pages empty where it goes on.
TEST_F(HistoryDocumentTest, ALongServiceDrawsOnEachPageOnlyWhatThePageShows)
{
    LocaleScope locale(american);
    ServiceRecord longOne = roadKing("3/1/2012", "9,000");
    for (int line = 1; line <= 1500; ++line)
        longOne.notes += "Line " + std::to_string(line) + " of the notes\r\n";
    const QString path = write(buildServiceHistory({{"a.mrs", longOne}, {"b.mrs", roadKing("5/1/2012", "9,500")}}));

    const int pages = pdfPageCount(path);
    // The report has to be longer than the limit of 20 rectangles below; with fewer pages, drawing
    // something for every page on each one could stay under that limit unnoticed.
    ASSERT_GT(pages, 20);
    // The first page holds the summary table too; the others one service each, drawn with a few rules.
    const QList<int> rectangles = pdfRectanglesPerStream(path);
    // There is one drawing stream for each page. The check also guards the step past the first
    // element below.
    ASSERT_EQ(rectangles.size(), pages);
    EXPECT_LE(*std::max_element(rectangles.begin() + 1, rectangles.end()), 20) << rectangles.size();
    const QString heading = QStringLiteral("Service 1 of 2 · 3/1/2012 · Odometer 9,000");
    // Leaves out the first page, which opens with the summary, and the last, which need not be
    // full and also holds the second service.
    for (int page = 2; page < pages; ++page) {
        const QString text = pdfText(path, page);
        EXPECT_TRUE(text.startsWith(heading)) << "page " << page << ": " << text.left(200).toStdString();
        EXPECT_GE(text.count(QStringLiteral(" of the notes")), 40) << "page " << page << " is full";
    }
    const QString last = pdfText(path, pages);
    EXPECT_TRUE(last.contains(QStringLiteral("Line 1500 of the notes")));
    EXPECT_TRUE(last.contains(QStringLiteral("Service 2 of 2")));
}

TEST_F(HistoryDocumentTest, TextThatRunsOnToTheNextPageIsFoundOnceOnly)
{
    // One paragraph of numbered words, wrapped over two pages, and lines typed one under the other.
    ServiceRecord wrapped = roadKing("3/1/2012", "9,000");
    // Appended piece by piece: GCC 12 at -O3 warns, wrongly, of overlapping copies in "w" + number + "z ".
    for (int word = 1; word <= 1500; ++word)
        wrapped.notes.append("w").append(std::to_string(word)).append("z ");
    // The second service breaks differently: its lines are separate as typed, where the first is a
    // single paragraph that the layout wraps.
    ServiceRecord typed = roadKing("4/1/2012", "9,500");
    for (int line = 1; line <= 90; ++line)
        typed.notes.append("line").append(std::to_string(line)).append("\r\n");
    const QString path = write(buildServiceHistory({{"a.mrs", wrapped}, {"b.mrs", typed}}));
    ASSERT_GE(pdfPageCount(path), 3);

    // Pages are read one at a time and joined, so a line drawn at the foot of one page and again
    // at the top of the next counts twice.
    QString text;
    for (int page = 1; page <= pdfPageCount(path); ++page)
        text += pdfText(path, page);
    // A count of 0 means a word was lost at a page break, 2 that it was drawn on both sides. The
    // letters around the number keep w1z from matching in w11z. ASSERT stops at the first wrong
    // word instead of reporting up to 1500.
    for (int word = 1; word <= 1500; ++word) {
        ASSERT_EQ(text.count(QRegularExpression(QStringLiteral("\\bw%1z\\b").arg(word))), 1) << word;
    }
    // The closing \b is needed here, as line1 would otherwise also be found in line10 to line19.
    for (int line = 1; line <= 90; ++line)
        ASSERT_EQ(text.count(QRegularExpression(QStringLiteral("\\bline%1\\b").arg(line))), 1) << line;
}

TEST_F(HistoryDocumentTest, FirstPageShowsTheProjectPictureAndDescription)
{
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(QColor(200, 60, 20));
    const HistoryCover cover{{"Project: 2004 Harley-Davidson Road King", "Purchased: 5/1/2004", "Sold: N/A"}, picture};
    ServiceRecord longOne = roadKing("3/1/2012", "9,000");
    // One word of 5,000 letters, with no blank to wrap at; the picture and description must keep
    // their place on the first page all the same.
    longOne.notes = std::string(5000, 'x');
    const QString path = write(buildServiceHistory({{"a.mrs", longOne}}), {cover});

    const QString first = pdfText(path, 1);
    for (const char *line : {"Project: 2004 Harley-Davidson Road King", "Purchased: 5/1/2004", "Sold: N/A"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(line))) << line;
    // Has to run before the next line, which writes a report without a cover to the same path.
    EXPECT_EQ(pdfImageCount(path, 1), 1);
    EXPECT_EQ(pdfImageCount(write(buildServiceHistory({{"a.mrs", longOne}})), 1), 0) << "no project, no picture";
}

TEST_F(HistoryDocumentTest, AFailedWriteSaysWhyAndLeavesTheOldFile)
{
    const std::filesystem::path old = toPath(dir.filePath(QStringLiteral("old.pdf")));
    {
        // The block closes the file, so its text is on disk before the report is written over it.
        QFile file(toQ(old));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the old report");
    }
    {
        // The limit lasts until the end of this block, so it does not touch the write to the
        // missing folder further down.
        FileSizeLimit limit(200); // the disk fills up partway
        const auto written = writeHistoryPdf(old, sampleHistory(), {}, madeOn);
        ASSERT_FALSE(written);
        // The error names the file that was asked for, whatever file the writer was filling when
        // it failed.
        EXPECT_EQ(written.error().path, old);
        EXPECT_FALSE(written.error().reason.empty());
    }
    QFile file(toQ(old));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "the old report");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.pdf"}) << "no temporary file is left";

    // The writer does not create a missing folder; it fails and names the full path it was given.
    const std::filesystem::path nowhere = toPath(dir.filePath(QStringLiteral("missing/history.pdf")));
    const auto missing = writeHistoryPdf(nowhere, sampleHistory(), {}, madeOn);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().path, nowhere);
    EXPECT_FALSE(missing.error().reason.empty());
}

TEST_F(HistoryDocumentTest, FileNameNamesMakeAndModelOfOneMotorcycle)
{
    struct Case {
        std::vector<NamedService> services;
        QString expected;
    };
    // The slash cannot stand in a file name and becomes a dash. The empty model must leave no
    // blank before ".pdf".
    ServiceRecord slashed = roadKing("", "");
    slashed.make = "AC/DC";
    slashed.model = "";
    ServiceRecord nameless;
    // The VIN alone makes this a second motorcycle. With two in the history, neither names the
    // file, though make and model are the same.
    ServiceRecord other = roadKing("", "");
    other.vin = "OTHER";
    const Case cases[] = {
        {{{"a.mrs", roadKing("", "")}}, "Service history Harley-Davidson Road King.pdf"},
        {{{"a.mrs", slashed}}, "Service history AC-DC.pdf"},
        {{{"a.mrs", nameless}}, "Service history.pdf"},
        {{{"a.mrs", roadKing("", "")}, {"b.mrs", other}}, "Service history.pdf"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(historyFileName(buildServiceHistory(c.services)), c.expected);
}

// What the services cost stands in their tables and on a page of each motorcycle's own; its receipts, when asked
// for, come after the history, a photo a page and a PDF every page of it.
TEST_F(HistoryDocumentTest, TellsWhatEachServiceAndTheMotorcycleCostAndPutsTheReceiptsAfter)
{
    LocaleScope locale(american);
    TempFolder folder;
    const ServiceHistory history = sampleHistory();
    // The first service costs 45.99 + 90.00 = 135.99 and the second 10.00. The service_file column
    // ties each amount to a record by its file name.
    writeBytes(folder / "servicecosts.csv", "service_file,kind,description,amount,currency\r\n"
                                            "a.mrs,parts,Oil,45.99,USD\r\n"
                                            "a.mrs,labour,,90.00,USD\r\n"
                                            "b.mrs,tax,,10.00,USD\r\n");
    // Falls in 2011, so that year comes to 10.00 + 480.00 = 490.00 and the whole to 625.99. The
    // amount counts once, although the row carries 12 in repeat_months.
    writeBytes(folder / "expenses.csv",
               "id,vin,year,make,model,date,category,description,amount,currency,odometer,distance_unit,"
               "repeat_months\r\n"
               "1,1HD1FRW104Y123456,2004,Harley-Davidson,Road King,2011-03-01,insurance,,480.00,USD,,,12\r\n");
    std::filesystem::create_directories(folder / "receipts");
    QImage photo(60, 40, QImage::Format_RGB32);
    photo.fill(Qt::red);
    ASSERT_TRUE(photo.save(toQ(folder / "receipts" / "2010-06-01 a.mrs.png")));
    {
        // The block matters: the painter is destroyed first and then the writer, which completes
        // the PDF before the report reads it. The painter is declared second because it must end
        // before the device it draws on.
        QPdfWriter invoice(toQ(folder / "receipts" / "2011-05-02 b.mrs.pdf"));
        QPainter pages(&invoice);
        pages.drawText(100, 100, QStringLiteral("Invoice page one"));
        invoice.newPage();
        pages.drawText(100, 100, QStringLiteral("Invoice page two"));
    }
    writeBytes(folder / "receipts.csv", "file,sha256,kind,record,vin,year,make,model,added_on,original_name\r\n"
                                        "2010-06-01 a.mrs.png," +
                                            std::string(64, 'a') +
                                            ",service,a.mrs,,,,,2026-12-01,oil.png\r\n"
                                            "2011-05-02 b.mrs.pdf," +
                                            std::string(64, 'b') + ",service,b.mrs,,,,,2026-12-01,invoice.pdf\r\n");

    // The last argument says whether receipts are gathered; with false the list stays empty even
    // though the folder holds two.
    const auto without = historyCostsOf(folder.path(), history, "USD", {}, false);
    ASSERT_TRUE(without);
    EXPECT_TRUE(without->receipts.empty());
    const QString plain = write(history);
    const QString path = dir.filePath(QStringLiteral("costs.pdf"));
    // Costs are passed as a pointer to the value inside the result, which therefore has to live
    // until the call returns; a null pointer leaves an extra out.
    ASSERT_TRUE(writeHistoryPdf(toPath(path), history, {}, madeOn, nullptr, &*without));
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(spread("Cost Parts, Oil: $45.99"))) << text.toStdString();
    EXPECT_TRUE(text.contains(spread("Labour: $90.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(spread("Total: $135.99"))) << text.toStdString();
    EXPECT_TRUE(text.contains(spread("Tax: $10.00"))) << text.toStdString();
    // Without receipts the costs page is the last one of the report.
    const QString costsPage = pdfText(path, pdfPageCount(path));
    for (const char *line :
         {"Costs", "2010 $135.99", "2011 $490.00", "In all $625.99", "Service parts $45.99", "Insurance $480.00"})
        EXPECT_TRUE(costsPage.contains(spread(QString::fromUtf8(line)))) << line << "\n" << costsPage.toStdString();
    // Exactly one page more than the plain report: the cost rows in the services' tables fit on
    // the pages already there.
    EXPECT_EQ(pdfPageCount(path), pdfPageCount(plain) + 1);

    const auto with = historyCostsOf(folder.path(), history, "USD", {}, true);
    ASSERT_TRUE(with);
    ASSERT_EQ(with->receipts.size(), 2u);
    const QString withReceipts = dir.filePath(QStringLiteral("receipts.pdf"));
    ASSERT_TRUE(writeHistoryPdf(toPath(withReceipts), history, {}, madeOn, nullptr, &*with));
    const int pages = pdfPageCount(withReceipts);
    // Three pages more: one for the photo and two for the invoice. The photo is thus on page pages
    // - 2 and the invoice on the last two.
    ASSERT_EQ(pages, pdfPageCount(path) + 3);
    EXPECT_EQ(pdfImageCount(withReceipts, pages - 2), 1);
    EXPECT_TRUE(pdfText(withReceipts, pages - 2).contains("Receipt: 2010-06-01 a.mrs.png"));
    EXPECT_TRUE(pdfText(withReceipts, pages).contains(spread("Receipt: 2011-05-02 b.mrs.pdf, page 2 of 2")));
    // The page total includes the receipts, so on the last page both numbers are the same.
    EXPECT_TRUE(pdfText(withReceipts, pages).contains(spread(QStringLiteral("Page %1 of %1").arg(pages))));
}

// A page of the parts for a motorcycle that has them: those on it now and what each taken off did.
TEST_F(HistoryDocumentTest, TellsThePartsOnEachMotorcycleAndWhatThoseTakenOffDid)
{
    LocaleScope locale(american);
    // The Road King has parts, the SV650 none: it gets no such page.
    ServiceRecord suzuki = serviceFor("JS1VP", "2019", "Suzuki", "SV650");
    suzuki.date = "4/1/2020";
    suzuki.odometer = "2,000";
    const ServiceHistory history = buildServiceHistory(
        {{"a.mrs", roadKing("6/1/2010", "1,000")}, {"b.mrs", roadKing("2011-05-02", "7,500")}, {"sv.mrs", suzuki}}, {});
    // Also guards front() below, which must be the Road King for the parts to land on the right
    // motorcycle.
    ASSERT_EQ(history.motorcycles.size(), 2u);
    TempFolder folder;
    // A fixed day, so that the ages of the parts and the word "overdue" do not change with the
    // clock.
    const auto today =
        std::chrono::year_month_day{std::chrono::year(2026), std::chrono::December, std::chrono::day(16)};
    // Has to come before the parts list is written, while the folder is still empty.
    EXPECT_FALSE(historyPartsOf(folder.path(), history, today, DistanceUnit::Miles)) << "no parts, no page";

    PartsList list;
    Part tyre;
    tyre.bike = FuelBike::of(history.motorcycles.front());
    tyre.kind = "rear_tyre";
    tyre.name = "Dunlop Elite 3";
    const auto at = [](int y, unsigned m, unsigned d, double odometer) {
        return PartOdometer{
            {std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)}, odometer, DistanceUnit::Miles};
    };
    ASSERT_TRUE(fitNewPart(list, tyre, at(2010, 6, 1, 1000)));
    // The same object is used again under another name. The list keeps its own copy of the first
    // tyre, as the page must show both names.
    tyre.name = "Dunlop Elite 4";
    // Fitting a second rear tyre takes the first off at the same date and reading, for the reason
    // given. Elite 3 thus ran 7,500 - 1,000 = 6,500 miles, from 1 June 2010 to 2 May 2011, which
    // is 11 full months.
    ASSERT_TRUE(fitNewPart(list, tyre, at(2011, 5, 2, 7500), RemovalReason::Worn));
    ASSERT_TRUE(writePartsList(folder.path() / partsFileName, list));

    const auto parts = historyPartsOf(folder.path(), history, today, DistanceUnit::Miles);
    ASSERT_TRUE(parts);
    const QString plain = write(history);
    const QString path = dir.filePath(QStringLiteral("parts.pdf"));
    ASSERT_TRUE(writeHistoryPdf(toPath(path), history, {}, madeOn, nullptr, nullptr, &*parts));
    // One page more, not two: the Suzuki has no parts. The new page stands second and moves the
    // Suzuki's services to page 3.
    ASSERT_EQ(pdfPageCount(path), pdfPageCount(plain) + 1);
    // The Road King's services, its parts, then the SV650's services and nothing more.
    const QString page = pdfText(path, 2);
    EXPECT_TRUE(pdfText(path, 3).contains(QStringLiteral("2019 Suzuki SV650")));
    EXPECT_FALSE(pdfText(path, 3).contains(QStringLiteral("Tyres and parts")));
    // Elite 4 is still fitted after some fifteen years by the fixed day, hence "overdue"; Elite 3
    // shows its two dates, distance, time and reason in one row.
    for (const char *line :
         {"Tyres and parts", "Fitted now", "Rear tyre: Dunlop Elite 4 5/2/2011 about", "overdue",
          "Taken off, best first", "Rear tyre: Dunlop Elite 3 6/1/2010 5/2/2011 6,500 mi 11 months worn out"})
        EXPECT_TRUE(page.contains(spread(QString::fromUtf8(line)))) << line << "\n" << page.toStdString();
}

} // namespace
