#include "core/records/WorkingFolder.h"
#include "support/Drive.h"
#include "support/ScriptedPlatform.h"
#include "support/TempHome.h"
#include "ui/platform/QtPlatform.h"
#include "ui/platform/SingleInstance.h"
#include "ui/platform/Text.h"
#include "ui/platform/WindowRegistry.h"

#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>

using namespace moltrax;
using namespace moltrax::testing;

namespace {

TEST(FileDialogFilter, BecomesQtNameFilters)
{
    struct Case {
        const char *filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"Moltrax Motorcycle  Files (*.mtx)|*.mtx|", {"Moltrax Motorcycle  Files (*.mtx)"}},
        {"Motorcycle Pictures (*.*)|*.*|", {"Motorcycle Pictures (*.*)"}},
        {"Service  Files|*.mrs|", {"Service  Files (*.mrs)"}},
        {"A (*.a)|*.a|B|*.b;*.c|", {"A (*.a)", "B (*.b *.c)"}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qtNameFilters(c.filter), c.expected) << c.filter;
}

TEST(FileDialogUse, StartsEmptyKeepsSettingsAndMovesTheWorkingFolderOnlyOnAChoice)
{
    TempHome home;
    ScriptedPlatform platform;
    FileDialog dialog;
    dialog.title = "Save Motorcycle Project As";
    dialog.filter = "Moltrax Motorcycle  Files (*.mtx)|*.mtx|";
    const QString chosen = toQ(home.path() / "bikes" / "shadow.mtx");

    platform.answerFile(chosen);
    EXPECT_TRUE(platform.showSave(dialog, nullptr));
    EXPECT_EQ(dialog.fileName, chosen);
    EXPECT_EQ(dialog.fileTitle, "shadow.mtx");
    EXPECT_EQ(workingFolder(), home.path() / "bikes");

    platform.answerCancel();
    EXPECT_FALSE(platform.showOpen(dialog, nullptr));
    EXPECT_TRUE(dialog.fileName.isEmpty());
    EXPECT_TRUE(dialog.fileTitle.isEmpty());
    EXPECT_EQ(workingFolder(), home.path() / "bikes") << "a cancel leaves the working folder";

    ASSERT_EQ(platform.dialogs.size(), 2u);
    EXPECT_TRUE(platform.dialogs[0].save);
    EXPECT_FALSE(platform.dialogs[1].save);
    EXPECT_EQ(platform.dialogs[1].title, "Save Motorcycle Project As") << "the title persists";
}

TEST(MessageBoxes, CarryTheProgramTitleWhenNoneIsGiven)
{
    ScriptedPlatform platform;
    platform.answerNo();
    EXPECT_EQ(platform.message("Saved", MessageStyle::Ok, {}), answerOk);
    EXPECT_EQ(platform.message("Sure?", MessageStyle::YesNoWarning, "Please Reply"), answerNo);
    EXPECT_EQ(platform.messages[0].title, "Moltrax Motorcycle Service Keeper");
    EXPECT_EQ(platform.messages[1].title, "Please Reply");
    EXPECT_EQ(static_cast<int>(platform.messages[1].style), 52);
}

class Probe final : public Form {
    Q_OBJECT
public:
    Probe(WindowRegistry &registry, const QString &name, QStringList &log) : Form(registry, name), log(log)
    {
        box = new QLineEdit(this);
        box->setObjectName("box");
    }
    QLineEdit *box;

protected:
    void formLoad() override { log << "load " + objectName(); }
    void formUnload() override { log << "unload " + objectName(); }

private:
    QStringList &log;
};

struct Remembered {
    QString value;
};

class Registry : public ::testing::Test {
protected:
    Registry()
    {
        for (const char *name : {"frmA", "frmB", "frmC"})
            registry.define(name, [this, name](WindowRegistry &r) { return new Probe(r, name, log); });
    }
    ScriptedPlatform platform;
    WindowRegistry registry{platform};
    QStringList log;
};

TEST_F(Registry, WindowsAreSingleInstancesListedInLoadOrder)
{
    registry.show("frmB");
    registry.show("frmA");
    registry.show("frmB");
    EXPECT_EQ(registry.loadOrder(), QStringList({"frmB", "frmA"}));
    EXPECT_EQ(log, QStringList({"load frmB", "load frmA"}));
    EXPECT_EQ(registry.load("frmUnknown"), nullptr);
}

TEST_F(Registry, HideKeepsContentsAndUnloadDiscardsThemButNotState)
{
    registry.show("frmA");
    registry.find<Probe>("frmA")->box->setText("typed");
    registry.state<Remembered>().value = "kept";
    registry.hide("frmA");
    EXPECT_FALSE(registry.find("frmA")->isVisible());
    registry.show("frmA");
    EXPECT_EQ(registry.find<Probe>("frmA")->box->text(), "typed");

    registry.unload("frmA");
    settle();
    EXPECT_FALSE(registry.isLoaded("frmA"));
    registry.show("frmA");
    EXPECT_TRUE(registry.find<Probe>("frmA")->box->text().isEmpty());
    EXPECT_EQ(registry.state<Remembered>().value, "kept");
    EXPECT_EQ(log, QStringList({"load frmA", "unload frmA", "load frmA"}));
}

TEST_F(Registry, TheCloseBoxUnloads)
{
    registry.show("frmC");
    registry.find("frmC")->close();
    EXPECT_FALSE(registry.isLoaded("frmC"));
    EXPECT_EQ(log.last(), "unload frmC");
}

TEST_F(Registry, UnloadAllGoesLastLoadedFirst)
{
    registry.show("frmC");
    registry.show("frmA");
    registry.show("frmB");
    registry.unloadAll();
    EXPECT_EQ(log.mid(3), QStringList({"unload frmB", "unload frmA", "unload frmC"}));
    EXPECT_TRUE(registry.loadOrder().isEmpty());
}

TEST_F(Registry, MoveTakesTwips)
{
    registry.show("frmA");
    registry.move("frmA", 5600, 1690);
    EXPECT_EQ(registry.find("frmA")->pos(), QPoint(373, 113));
}

TEST_F(Registry, ModalWaitsUntilHiddenAndAnOpenModelessWindowIsOnlyBroughtToTheFront)
{
    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        wasModal = registry.find("frmA")->windowModality() == Qt::ApplicationModal;
        registry.hide("frmA");
    });
    registry.showModal("frmA");
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(registry.find("frmA")->windowModality(), Qt::NonModal);

    registry.show("frmB");
    registry.showModal("frmB"); // returns at once: the window stays modeless
    EXPECT_TRUE(registry.find("frmB")->isVisible());
    EXPECT_EQ(registry.find("frmB")->windowModality(), Qt::NonModal);
}

TEST(SingleInstanceLock, RefusesASecondHolderAndTakesOverALockLeftByACrash)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("moltrax.lock");
    {
        SingleInstance first(path);
        EXPECT_FALSE(first.anotherIsRunning());
        SingleInstance second(path);
        EXPECT_TRUE(second.anotherIsRunning());
    }
    // A lock whose process is gone, as a crash leaves it.
    pid_t dead = 999999;
    while (::kill(dead, 0) == 0)
        --dead;
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray::number(dead) + "\n" + QCoreApplication::applicationName().toUtf8() + "\n" +
                QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    SingleInstance next(path);
    EXPECT_FALSE(next.anotherIsRunning());
}

TEST(Printing, RendersTheWindowOntoOnePdfPage)
{
    QTemporaryDir dir;
    QWidget window;
    window.resize(300, 200);
    window.setStyleSheet("background: rgb(128,128,128);");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setOutputFileName(dir.filePath("page.pdf"));
    ASSERT_TRUE(renderWindow(&window, printer));
    QFile pdf(dir.filePath("page.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
}

} // namespace

#include "PlatformTest.moc"
