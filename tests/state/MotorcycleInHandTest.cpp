/*
 * Checks which motorcycle the windows open on: that of the open service file, else that of the
 * open project, else the one shown last, and none if no source matches a listed motorcycle. The
 * first test calls motorcycleInHand with a table of inputs and compares the index it returns. The
 * second test follows the service file and the one shown last through the real windows, where the
 * first in the list is used when nothing is in hand.
 */
#include "ui/state/MotorcycleInHand.h"

#include "core/model/history/ServiceHistoryGrouping.h"
#include "core/model/projects/ProjectFile.h"
#include "core/model/service/ServiceFile.h"
#include "support/Drive.h"
#include "support/WindowFixture.h"
#include "support/files/SampleRecords.h"
#include "ui/platform/Text.h"

#include <QComboBox>

using namespace moltrax;
using namespace moltrax::testing;

namespace {

// Sets just the three fields that identify a motorcycle here; the rest of the record keeps its
// defaults.
ProjectRecord project(const char *year, const char *make, const char *model)
{
    ProjectRecord record;
    record.year = year;
    record.make = make;
    record.model = model;
    return record;
}

TEST(MotorcycleInHand, TheServiceFileThenTheProjectThenTheOneShownLast)
{
    TempHome home;
    // The expected results are indexes into this list: Road King 0, Shadow 1, Bonneville 2. The
    // Bonneville has no VIN, so it has to be recognised by year, make and model.
    const std::vector<ListedMotorcycle> bikes{{"1HD1", "2004", "Harley-Davidson", "Road King"},
                                              {"JH2", "1999", "Honda", "Shadow"},
                                              {"", "2010", "Triumph", "Bonneville"}};
    const QString bonneville = toQ(home.work() / "bonneville.mpj");
    // The make is written in lower case with a trailing blank and must still match "Triumph".
    ASSERT_TRUE(writeProjectFile(toPath(bonneville), project("2010", "triumph ", "Bonneville"), ProjectForm::Short));
    // Never written, so the project that points to it has no file to read.
    const QString gone = toQ(home.work() / "gone.mpj");
    const OpenServiceFile none;
    // Carries just a VIN, in lower case, which is enough to match "JH2".
    const OpenServiceFile shadowFile{"", "shadow.mrs", "jh2", "", "", "", ""};
    // Describes the Shadow completely but has no file name, and that is what makes it count as
    // closed.
    const OpenServiceFile closedShadow{"", "", "JH2", "1999", "Honda", "Shadow", ""};
    const OpenServiceFile newFile{"", "new.mrs", "", "", "", "", ""};
    const OpenServiceFile unlisted{"", "ducati.mrs", "ZDM", "2001", "Ducati", "Monster", ""};
    const ShownMotorcycle roadKingShown{motorcycleKey("1HD1", "2004", "Harley-Davidson", "Road King")};
    OpenProject noProject;
    OpenProject bonnevilleProject;
    bonnevilleProject.file = bonneville;
    OpenProject deletedProject;
    deletedProject.file = gone;

    // The references point to the locals above, which outlive the table. The shown motorcycle is
    // held by value because some rows build it in place. In the first row the three sources name
    // different motorcycles, 1, 2 and 0, so the result tells which one won.
    const struct {
        const char *name;
        const OpenServiceFile &service;
        const OpenProject &project;
        const ShownMotorcycle shown;
        std::optional<std::size_t> inHand;
    } cases[] = {
        {"the open service file, by its VIN", shadowFile, bonnevilleProject, roadKingShown, 1},
        {"a file that names no motorcycle yet: the project", newFile, bonnevilleProject, roadKingShown, 2},
        {"a file no longer open: the project", closedShadow, bonnevilleProject, roadKingShown, 2},
        {"a file of a motorcycle not listed: the project", unlisted, bonnevilleProject, {}, 2},
        {"no file and a deleted project: the one shown last", none, deletedProject, roadKingShown, 0},
        {"nothing in hand", none, noProject, {}, std::nullopt},
        {"a motorcycle shown last that is gone", none, noProject, {"nothing like it"}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(motorcycleInHand(bikes, c.service, c.project, c.shown), c.inHand) << c.name;
}

// Through the windows: the service manager's file puts the plan, the fuel log and the costs on its motorcycle,
// rather than on the first in alphabetical order; once it is deleted they open on the one shown last.
class MotorcycleInHandWindows : public WindowFixture {
protected:
    void SetUp() override
    {
        // Two visits of the Road King in separate files: when the test deletes the spring file,
        // the fall file keeps the motorcycle in the lists.
        ASSERT_TRUE(writeServiceFile(home.moltrax() / "roadking-spring.mrs", roadKingVisit("2026-03-10", "900")));
        ASSERT_TRUE(writeServiceFile(home.moltrax() / "roadking-fall.mrs", roadKingVisit("2026-09-10", "4000")));
        ServiceRecord shadow = serviceFor("JH2", "1999", "Honda", "Shadow");
        shadow.date = "2026-02-10";
        shadow.odometer = "12000";
        ASSERT_TRUE(writeServiceFile(home.moltrax() / "shadow.mrs", shadow));
        service = open(WindowId::frmService);
        ASSERT_NE(service, nullptr);
    }

    // The motorcycle each window opens on, each opened afresh.
    QStringList shownOnOpening()
    {
        QStringList shown;
        // Unloading after the reading matters, because a window left open would not choose its
        // motorcycle anew. A window that fails to open adds an empty string, so the comparison
        // fails instead of the test crashing. Calling this also changes what was shown last, which
        // the later steps rely on.
        for (const auto &[id, box] : {std::pair{WindowId::frmMaintenancePlan, "cboMotorcycle"},
                                      {WindowId::frmFuelLog, "cboBike"},
                                      {WindowId::frmCosts, "cboMotorcycle"}}) {
            Form *window = open(id);
            shown << (window ? control<QComboBox>(window, box)->currentText() : QString());
            registry.unload(id);
        }
        return shown;
    }

    Form *service = nullptr;
};

TEST_F(MotorcycleInHandWindows, TheServiceManagersFileThenTheOneShownLast)
{
    const QString shadow = QStringLiteral("1999 Honda Shadow");
    const QString roadKing = QStringLiteral("2004 Harley-Davidson Road King");
    // This call also leaves the Shadow as the one shown last, so the Road King in the next step
    // can only come from the opened file.
    ASSERT_EQ(shownOnOpening(), QStringList({shadow, shadow, shadow})) << "the first, with nothing in hand";

    platform.answerFile(toQ(home.moltrax() / "roadking-spring.mrs"));
    trigger(service, "mnuOpenFile");
    EXPECT_EQ(shownOnOpening(), QStringList({roadKing, roadKing, roadKing}));

    // No file open any more: the Road King, shown last, rather than the first.
    platform.answerYes();
    // The open file is gone and the Shadow still heads the list, so the Road King can come only
    // from having been shown last.
    trigger(service, "mnuDeleteRecord");
    EXPECT_EQ(shownOnOpening(), QStringList({roadKing, roadKing, roadKing}));

    // An open file takes precedence again over the Road King shown last.
    platform.answerFile(toQ(home.moltrax() / "shadow.mrs"));
    trigger(service, "mnuOpenFile");
    EXPECT_EQ(shownOnOpening(), QStringList({shadow, shadow, shadow}));
}

} // namespace
