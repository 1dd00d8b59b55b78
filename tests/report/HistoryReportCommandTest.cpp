/*
 * Triggers the history report and handover archive commands in the service window's menu and
 * checks what the user would be shown and what ends up on disk. A test writes service files into
 * its own Moltrax folder, queues the answers to the coming dialogs on the fixture's platform,
 * triggers the menu command and then reads what the platform recorded. Files and answers must be
 * in place before the trigger, because the checks follow it at once. The recorded dialogs, choices
 * and messages add up over a test, so a second trigger in the same test is judged by the total or
 * by the last entry. Finished reports are read back as PDF text, page counts and image counts, and
 * the archive through the unzip program.
 */
#include "core/model/projects/ProjectFile.h"
#include "core/model/service/ServiceFile.h"
#include "core/records/WorkingFolder.h"
#include "support/Drive.h"
#include "support/PdfText.h"
#include "support/WindowFixture.h"
#include "support/files/Bytes.h"
#include "ui/platform/Text.h"
#include "ui/state/OpenProject.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>

using namespace moltrax;
using namespace moltrax::testing;

namespace {

// Builds a record from the fields that the tests vary. Year, odometer and oil change are the same
// for each record, so two records differ as motorcycles only by VIN, make and model unless a test
// changes the year afterwards.
ServiceRecord service(const char *vin, const char *make, const char *model, const char *date, const char *notes)
{
    ServiceRecord r;
    r.year = "2004";
    r.make = make;
    r.model = model;
    r.vin = vin;
    r.date = date;
    r.odometer = "1,000";
    r.notes = notes;
    r.oilChange = 1;
    return r;
}

// %1 takes the full path of the saved report. The wording must match the command's own text to the
// letter, line breaks included.
const QString savedPrompt =
    QStringLiteral("The service history was saved as:\n%1\n\nWhat would you like to do with it now?");
// The order matters, because tests answer by index: 0 opens the report, 1 prints it and 2 leaves
// it at the saved file.
const QStringList afterSaving{"Open it in the PDF viewer", "Print it", "Nothing more"};

class HistoryReportCommandTest : public WindowFixture {
protected:
    void SetUp() override
    {
        // The window opens before a test has saved any service, so what a report contains was
        // picked up after that. A fatal failure here keeps the test body from running, which is
        // why the tests use w without checking it.
        w = open(WindowId::frmService);
        ASSERT_NE(w, nullptr);
    }

    // A failed write marks the test as failed, but the assertion returns only from this helper and
    // the calling test runs on.
    void save(const char *file, const ServiceRecord &record)
    {
        ASSERT_TRUE(writeServiceFile(home.moltrax() / file, record));
    }

    // Two services of one motorcycle, tied together by the same VIN, year, make and model. The
    // dates are written in two styles on purpose: compared as plain text, "2011-06-01" would come
    // before "3/7/2010", so the right order needs the dates to be understood.
    void saveRoadKing()
    {
        save("early.mrs", service("1HD1", "Harley-Davidson", "Road King", "3/7/2010", "First oil change"));
        save("late.mrs", service("1HD1", "Harley-Davidson", "Road King", "2011-06-01", "Second oil change"));
    }

    // Only builds a path and creates nothing. Reports go to the home folder itself, beside the
    // Moltrax folder that holds the service files.
    QString report(const char *name) const { return toQ(home.path() / name); }

    QWidget *w = nullptr;
};

TEST_F(HistoryReportCommandTest, TheMenuStandsAfterPrintFileAndTheBarKeepsToOneRow)
{
    auto *bar = control<QMenuBar>(w, "menuBar");
    const QList<QAction *> menus = bar->actions();
    // Fatal, because the next lines index into the list and a shorter one would be read past its
    // end.
    ASSERT_EQ(menus.size(), 11);
    EXPECT_EQ(menus[5]->objectName(), "mnuPrintRecord");
    EXPECT_EQ(menus[6]->objectName(), "mnuRecords");
    EXPECT_EQ(menus[6]->text(), "&Records");
    ASSERT_NE(menus[6]->menu(), nullptr);
    QStringList records;
    // Each entry becomes "name=text", with " (off)" added when it is disabled, so one comparison
    // covers names, texts, order and state. The separator has neither a name nor a text and
    // therefore shows up as a bare "=".
    for (const QAction *command : menus[6]->menu()->actions())
        records << command->objectName() + "=" + command->text() + (command->isEnabled() ? "" : " (off)");
    // A service's costs need a file open; the costs of them all do not.
    EXPECT_EQ(records, QStringList({"mnuHistoryReport=History &Report", "mnuMaintenancePlan=Maintenance &Plan",
                                    "mnuFuelLog=&Fuel Log", "mnuParts=&Tyres and Parts", "=",
                                    "mnuReadInvoice=Read &Invoice...", "mnuServiceCosts=&Costs and Receipts... (off)",
                                    "mnuCosts=&Costs", "mnuHandover=&Handover Archive..."}));
    // A menu bar too narrow for its menus hides the last ones behind an extension button.
    for (QAction *menu : menus) {
        // A menu that the bar has hidden for lack of room has an empty rectangle.
        const QRect place = bar->actionGeometry(menu);
        EXPECT_FALSE(place.isEmpty()) << menu->objectName().toStdString();
        // The same top edge as the first menu means that the bar has not wrapped onto a second
        // row.
        EXPECT_EQ(place.top(), bar->actionGeometry(menus.first()).top()) << menu->objectName().toStdString();
        EXPECT_LE(place.right(), bar->width()) << menu->objectName().toStdString();
    }
}

TEST_F(HistoryReportCommandTest, OneMotorcycleGoesStraightToTheSaveDialogAndOpensInTheViewer)
{
    saveRoadKing();
    const QString path = report("Road King.pdf");
    // With a single motorcycle on file the command asks two things: where to save, then what to do
    // with the result. The answer 0 picks the PDF viewer.
    platform.answerFile(path);
    platform.answerChoice(0);
    trigger(w, "mnuHistoryReport");

    ASSERT_EQ(platform.dialogs.size(), 1u);
    const ShownDialog &dialog = platform.dialogs[0];
    EXPECT_TRUE(dialog.save);
    EXPECT_EQ(dialog.title, "Save Service History As");
    EXPECT_EQ(dialog.filter, "PDF Documents (*.pdf)|*.pdf|");
    // The dialog starts in the Moltrax folder, although the answer then places the report
    // elsewhere.
    EXPECT_EQ(dialog.initDir, toQ(home.moltrax()));
    EXPECT_EQ(dialog.proposedName, "Service history Harley-Davidson Road King.pdf");
    EXPECT_TRUE(dialog.askBeforeReplacing);

    ASSERT_EQ(platform.choicesShown.size(), 1u) << "no motorcycle to choose";
    EXPECT_EQ(platform.choicesShown[0].prompt, savedPrompt.arg(path));
    EXPECT_EQ(platform.choicesShown[0].title, "History Report");
    EXPECT_EQ(platform.choicesShown[0].items, afterSaving);
    EXPECT_EQ(platform.openedWithDesktop, QStringList{path});
    EXPECT_TRUE(platform.messages.empty());

    const QString text = pdfText(path);
    EXPECT_LT(text.indexOf("First oil change"), text.indexOf("Second oil change"));
}

TEST_F(HistoryReportCommandTest, WithoutAPdfViewerAMessageSaysWhereTheHistoryIs)
{
    saveRoadKing();
    const QString path = report("Road King.pdf");
    platform.setDesktopOpens(false);
    platform.answerFile(path);
    platform.answerChoice(0);
    trigger(w, "mnuHistoryReport");

    // The attempt to open the report is recorded even when the desktop refuses it, so the path
    // appears here as well as in the message.
    EXPECT_EQ(platform.openedWithDesktop, QStringList{path});
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.lastMessage().text,
              "No program to show PDF files was found. The service history is saved as:\n" + path);
    EXPECT_EQ(platform.lastMessage().style, MessageStyle::Ok);
    EXPECT_EQ(platform.lastMessage().title, "History Report");
}

TEST_F(HistoryReportCommandTest, SeveralMotorcyclesAskWhichOneWithAllOfThemAsAChoice)
{
    saveRoadKing();
    save("shadow.mrs", service("JH2", "Honda", "Shadow", "5/5/2012", "Shadow tune-up"));
    // Same year, make and model as the other Shadow but without a VIN. It must stay a motorcycle
    // of its own and not be merged with JH2.
    save("unnamed.mrs", service("", "Honda", "Shadow", "5/6/2012", "Shadow without VIN"));

    // Choices are used up in the order they are queued: 1 selects the Shadow with the VIN, and 2
    // answers "Nothing more" once the file is saved.
    platform.answerChoice(1);
    platform.answerFile(report("one.pdf"));
    platform.answerChoice(2);
    trigger(w, "mnuHistoryReport");

    ASSERT_EQ(platform.choicesShown.size(), 2u);
    EXPECT_EQ(platform.choicesShown[0].prompt, "Which motorcycle should the service history cover?");
    EXPECT_EQ(platform.choicesShown[0].items, QStringList({"2004 Harley-Davidson Road King (VIN 1HD1, 2 services)",
                                                           "2004 Honda Shadow (VIN JH2, 1 service)",
                                                           "2004 Honda Shadow (1 service)", "All motorcycles"}));
    EXPECT_EQ(platform.dialogs.back().proposedName, "Service history Honda Shadow.pdf");
    const QString one = pdfText(report("one.pdf"));
    EXPECT_TRUE(one.contains("Shadow tune-up"));
    EXPECT_FALSE(one.contains("Shadow without VIN"));
    EXPECT_FALSE(one.contains("First oil change"));
    EXPECT_TRUE(platform.openedWithDesktop.isEmpty());

    // Three motorcycles take the indexes 0 to 2, so 3 is the "All motorcycles" entry behind them.
    platform.answerChoice(3);
    platform.answerFile(report("all.pdf"));
    // Dismissing the last question does not undo the report, which is read back below.
    platform.answerChoice(std::nullopt);
    trigger(w, "mnuHistoryReport");
    EXPECT_EQ(platform.dialogs.back().proposedName, "Service history.pdf");
    const QString all = pdfText(report("all.pdf"));
    for (const char *notes : {"Shadow tune-up", "Shadow without VIN", "First oil change", "Second oil change"})
        EXPECT_TRUE(all.contains(notes)) << notes;
}

TEST_F(HistoryReportCommandTest, CancellingTheChoiceTheSaveOrTheWritingWritesNothing)
{
    saveRoadKing();
    // One motorcycle means no choice comes first, so this cancels the save dialog.
    platform.answerCancel();
    trigger(w, "mnuHistoryReport");
    EXPECT_TRUE(platform.choicesShown.empty());
    EXPECT_TRUE(platform.progressShown.isEmpty());

    // Cancelled while it is being written, over an earlier report: that one stays.
    const QString earlier = report("Road King.pdf");
    writeBytes(toPath(earlier), "the earlier report");
    platform.answerFile(earlier);
    platform.answerYes(); // replace it
    platform.cancelNextProgress();
    trigger(w, "mnuHistoryReport");
    // The list covers both runs so far. Its single entry belongs to the second one, as the first
    // was cancelled before any writing began.
    EXPECT_EQ(platform.progressShown, QStringList{"Writing the service history..."});
    EXPECT_TRUE(platform.choicesShown.empty()) << "nothing to open or print";
    EXPECT_EQ(readBytes(toPath(earlier)), "the earlier report");
    // Taken away so that the search for PDF files at the end finds only what the command itself
    // might have left behind.
    QFile::remove(earlier);

    save("shadow.mrs", service("JH2", "Honda", "Shadow", "5/5/2012", ""));
    platform.answerChoice(std::nullopt);
    trigger(w, "mnuHistoryReport");
    // One dialog from each of the first two runs and none from the third.
    EXPECT_EQ(platform.dialogs.size(), 2u) << "no save dialog after the choice was cancelled";

    EXPECT_EQ(platform.messages.size(), 1u) << "only the question whether to replace the earlier report";
    EXPECT_TRUE(platform.openedWithDesktop.isEmpty());
    EXPECT_TRUE(QDir(toQ(home.path())).entryList({"*.pdf"}, QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(toQ(home.moltrax())).entryList({"*.pdf"}, QDir::Files).isEmpty());
}

TEST_F(HistoryReportCommandTest, AReportThatCannotBeWrittenSaysWhyAndClaimsNothing)
{
    saveRoadKing();
    // The folder "missing" is never created, so the path can be chosen but not written to.
    const QString path = report("missing/history.pdf");
    platform.answerFile(path);
    trigger(w, "mnuHistoryReport");

    ASSERT_EQ(platform.messages.size(), 1u);
    // Only the start is compared, because the reason that follows the path can differ between
    // systems.
    EXPECT_TRUE(platform.lastMessage().text.startsWith("The file could not be saved:\n" + path + "\n"))
        << platform.lastMessage().text.toStdString();
    EXPECT_EQ(platform.lastMessage().title, "History Report");
    EXPECT_TRUE(platform.choicesShown.empty()) << "nothing to open";
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(HistoryReportCommandTest, ReplacingAReportIsAskedFirst)
{
    saveRoadKing();
    const QString old = report("old.pdf");
    {
        // The inner block closes the file when it ends, so its text is on disk before the command
        // looks at it.
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    // The first name exists, which brings up the question. The No leads back to the save dialog,
    // which now gets "new", and the final 2 ends the command without opening or printing.
    platform.answerFile(old);
    platform.answerNo();
    platform.answerFile(report("new"));
    platform.answerChoice(2);
    trigger(w, "mnuHistoryReport");

    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "old.pdf already exists.\nDo you want to replace it?");
    QFile kept(old);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep me");
    EXPECT_EQ(pdfPageCount(report("new.pdf")), 1) << "the name typed without an extension gets .pdf";
}

TEST_F(HistoryReportCommandTest, PrintsTheSameLayoutThroughThePrintDialog)
{
    saveRoadKing();
    platform.answerFile(report("history.pdf"));
    // 1 is "Print it", and the print dialog that follows is then accepted.
    platform.answerChoice(1);
    platform.answerPrint(true);
    trigger(w, "mnuHistoryReport");

    ASSERT_EQ(platform.printedDocuments.size(), 1u);
    // The print job is named after the saved file, without its folder and extension: history.pdf
    // becomes "history".
    EXPECT_EQ(platform.printedDocuments[0].name, "history");
    // pdfText reads from a path, so the captured print output is wrapped in a PdfFile to get one.
    const PdfFile printed(platform.printedDocuments[0].pdf);
    const QString text = pdfText(printed.path());
    EXPECT_TRUE(text.contains("Service 2 of 2"));
    EXPECT_TRUE(text.contains("Second oil change"));
    EXPECT_TRUE(text.contains("Page 1 of 1"));
}

TEST_F(HistoryReportCommandTest, TheOpenProjectLendsTheFirstPageItsPictureAndDescription)
{
    saveRoadKing();
    ProjectRecord project;
    project.year = "2004";
    project.make = "Harley-Davidson";
    project.model = "Road King";
    project.bought = "5/1/2004";
    project.sold = "N/A";
    const auto projectFile = home.path() / "roadking.mtx";
    ASSERT_TRUE(writeProjectFile(projectFile, project, ProjectForm::Short));
    // The state is filled in directly, without the main window. It receives a path and a picture
    // but not the record, so the description in the report has to come from the project file
    // written above.
    OpenProject &open = registry.state<OpenProject>();
    open.file = toQ(projectFile);
    QPixmap picture(320, 200);
    picture.fill(Qt::darkRed);
    open.picture = picture;

    platform.answerFile(report("history.pdf"));
    platform.answerChoice(2);
    trigger(w, "mnuHistoryReport");

    const QString first = pdfText(report("history.pdf"), 1);
    EXPECT_TRUE(first.contains("Project: 2004 Harley-Davidson Road King"));
    EXPECT_TRUE(first.contains("Purchased: 5/1/2004"));
    EXPECT_EQ(pdfImageCount(report("history.pdf"), 1), 1);
}

// Each motorcycle's pages carry its own project or none: the open project when it is that motorcycle, else the
// latest line of the project list that names it, never the project the main window happens to show.
TEST_F(HistoryReportCommandTest, EachMotorcycleIsHeadedByItsOwnProjectOrNone)
{
    saveRoadKing();
    ServiceRecord shadow = service("JH2", "Honda", "Shadow", "5/5/2012", "Shadow tune-up");
    // service() sets 2004 on each record. The Shadow needs 1999 to match the open project below.
    shadow.year = "1999";
    save("shadow.mrs", shadow);
    ProjectRecord open;
    open.year = "1999";
    open.make = "Honda";
    open.model = "Shadow";
    open.bought = "6/1/1999";
    const auto projectFile = home.path() / "shadow.mtx";
    ASSERT_TRUE(writeProjectFile(projectFile, open, ProjectForm::Short));
    OpenProject &project = registry.state<OpenProject>();
    project.file = toQ(projectFile);
    QPixmap shown(320, 200);
    shown.fill(Qt::darkBlue);
    project.picture = shown;
    const QString pictureFile = toQ(home.path() / "roadking.png");
    // A line of the project list names its picture by path, so this one must exist as a file,
    // while the open project carries its picture in memory.
    QImage listedPicture(300, 200, QImage::Format_RGB32);
    listedPicture.fill(Qt::darkRed);
    ASSERT_TRUE(listedPicture.save(pictureFile));

    // One run of the command. Each entry of pages stands for one page: the project lines joined by
    // " | " or "none", then a comma and the number of images. The number of entries therefore
    // fixes the number of pages too.
    struct Case {
        const char *name;
        std::vector<ProjectListLine> listed;
        int motorcycle;    // as the choice lists them: the Shadow, the Road King, all
        QStringList pages; // what each page says of a project, and how many pictures it has
    };
    // Differs from the Road King on file only in the model, which is enough for it not to match.
    const ProjectListLine otherKing{"2004", "Harley-Davidson", "Road Glide", "N/A", "N/A", std::nullopt, {}};
    const ProjectListLine olderKing{"2004", "Harley-Davidson", "Road King", "1/1/2004", "N/A", std::nullopt, {}};
    // Stray spaces and other capitals must not prevent the match, yet the report prints the make
    // and model in the capitals used here.
    const ProjectListLine king{" 2004", "harley-davidson", "ROAD KING ", "5/1/2004", "N/A", toStd(pictureFile), {}};
    const Case cases[] = {
        {"another project open, none listed", {}, 1, {"none, 0"}},
        {"another project open, another listed", {otherKing}, 1, {"none, 0"}},
        {"the latest listed",
         {olderKing, king, otherKing},
         1,
         {"Project: 2004 harley-davidson ROAD KING | Purchased: 5/1/2004 | Sold: N/A, 1"}},
        {"the open project", {king}, 0, {"Project: 1999 Honda Shadow | Purchased: 6/1/1999, 1"}},
        {"each its own",
         {king},
         2,
         {"Project: 1999 Honda Shadow | Purchased: 6/1/1999, 1",
          "Project: 2004 harley-davidson ROAD KING | Purchased: 5/1/2004 | Sold: N/A, 1"}},
        {"one of all", {}, 2, {"Project: 1999 Honda Shadow | Purchased: 6/1/1999, 1", "none, 0"}},
    };
    for (const Case &c : cases) {
        // In the working folder, wherever the last report's save dialog left it.
        std::filesystem::remove(workingFolder() / projectListFileName);
        // Lines are appended in the order given, so the later one counts as the latest. In the
        // third case king follows olderKing, and the page shows 5/1/2004 rather than 1/1/2004. The
        // Road Glide after them does not get in the way.
        for (const ProjectListLine &line : c.listed)
            ASSERT_TRUE(appendProjectListLine(std::string(projectListFileName), line));
        const QString path = report("history.pdf");
        // With the previous case's report still there, the command would ask whether to replace
        // it, and no answer is queued for that.
        QFile::remove(path);
        platform.answerChoice(c.motorcycle);
        platform.answerFile(path);
        platform.answerChoice(2);
        trigger(w, "mnuHistoryReport");

        QStringList pages;
        // PDF pages are numbered from 1 here.
        for (int page = 1; page <= pdfPageCount(path); ++page) {
            const QStringList lines = pdfText(path, page).split(QLatin1Char('\n'));
            QStringList said;
            for (const QString &line : lines)
                if (line.startsWith("Project: ") || line.startsWith("Purchased: ") || line.startsWith("Sold: "))
                    said << line.trimmed();
            pages << (said.isEmpty() ? QStringLiteral("none") : said.join(" | ")) +
                         QStringLiteral(", %1").arg(pdfImageCount(path, page));
        }
        // Joined into one string on each side, so that a failure prints both in readable form.
        EXPECT_EQ(pages.join("\n").toStdString(), c.pages.join("\n").toStdString()) << c.name;
    }
}

TEST_F(HistoryReportCommandTest, NoSavedServiceIsSaidSoWithTheFilesThatCouldNotBeRead)
{
    // A service file that was created but never filled counts as unreadable, not as a service.
    // With nothing else in the folder, the message has to report both facts.
    ASSERT_TRUE(createServiceFile(home.moltrax() / "Empty.mrs"));
    trigger(w, "mnuHistoryReport");
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.lastMessage().text,
              "There are no saved services in the Moltrax folder yet, so there is no history to report.\n\n"
              "These service files could not be read:\n"
              "Empty.mrs: it holds no service yet: it was created but never saved");
    EXPECT_TRUE(platform.dialogs.empty());
}

// The handover archive from the menu: which motorcycle, where, and what is in it.
TEST_F(HistoryReportCommandTest, TheHandoverArchiveHoldsTheChosenMotorcycleAlone)
{
    saveRoadKing();
    save("shadow.mrs", service("", "Honda", "Shadow", "5/1/2012", "Tyres"));
    // Costs are tied to a service by its file name. The row for early.mrs belongs to the Road King
    // and must not reach the archive.
    writeBytes(home.moltrax() / "servicecosts.csv", "service_file,kind,description,amount,currency\r\n"
                                                    "early.mrs,parts,Oil,45.99,USD\r\n"
                                                    "shadow.mrs,parts,Tyres,210.00,USD\r\n");
    const QString path = report("Handover.zip");
    // The Road King is entry 0 and the Shadow entry 1.
    platform.answerChoice(1);
    platform.answerFile(path);
    trigger(w, "mnuHandover");
    ASSERT_EQ(platform.choicesShown.size(), 1u);
    EXPECT_EQ(platform.choicesShown[0].prompt, "Which motorcycle is handed over?");
    EXPECT_EQ(platform.choicesShown[0].items,
              QStringList({"2004 Harley-Davidson Road King (VIN 1HD1)", "2004 Honda Shadow"}));
    ASSERT_EQ(platform.dialogs.size(), 1u);
    EXPECT_EQ(platform.dialogs[0].proposedName, "Handover 2004 Honda Shadow.zip");
    EXPECT_EQ(platform.lastMessage().text, "The handover archive was saved as:\n" + path);
    const std::string archive = readBytes(toPath(path));
    // These four bytes open a ZIP file that has at least one entry.
    ASSERT_TRUE(archive.starts_with("PK\x03\x04"));
    // Returns the text of one archive entry. With -p, unzip writes the contents to its standard
    // output and leaves no files behind; waiting for it to finish ensures that the output is
    // complete when it is read.
    const auto entry = [&](const QString &name) {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, name});
        unzip.waitForFinished();
        return QString::fromUtf8(unzip.readAllStandardOutput());
    };
    EXPECT_TRUE(entry("service-history.pdf").startsWith("%PDF"));
    // The whole file is compared, so an extra row would fail the test. The values are rewritten on
    // the way: the date 5/1/2012 becomes 2012-05-01 and the odometer "1,000" becomes 1000.
    EXPECT_EQ(entry("costs.csv"), "motorcycle,date,odometer,source,category,description,amount,currency,record\r\n"
                                  "2004 Honda Shadow,2012-05-01,1000,service,parts,Tyres,210.00,USD,shadow.mrs\r\n");
    EXPECT_FALSE(entry("services.csv").contains("Road King")) << "the other motorcycle is not handed over";
}

} // namespace
