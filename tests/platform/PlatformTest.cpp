#include "core/records/WorkingFolder.h"
#include "support/Drive.h"
#include "support/ExpectCritical.h"
#include "support/ScriptedPlatform.h"
#include "support/TempHome.h"
#include "ui/platform/Controls.h"
#include "ui/platform/QtPlatform.h"
#include "ui/platform/SingleInstance.h"
#include "ui/platform/Text.h"
#include "ui/platform/WindowRegistry.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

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

// The real message box, answered by a timer that presses one of its buttons as the user would.
struct SeenBox {
    QString title, text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

TEST(MessageBoxes, TheRealBoxShowsTitleTextAndButtonsAndGivesTheAnswer)
{
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QtPlatform platform;
    struct Case {
        const char *name;
        MessageStyle style;
        const char *title;
        QMessageBox::StandardButton press;
        Answer answer;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon;
        const char *shownTitle;
    };
    const Case cases[] = {
        {"ok", MessageStyle::Ok, "", QMessageBox::Ok, Answer::Ok, QMessageBox::Ok, QMessageBox::NoIcon,
         "Moltrax Motorcycle Service Keeper"},
        {"critical yes", MessageStyle::YesNoCritical, "Warning", QMessageBox::Yes, Answer::Yes,
         QMessageBox::Yes | QMessageBox::No, QMessageBox::Critical, "Warning"},
        {"question no", MessageStyle::YesNoQuestion, "Please Reply", QMessageBox::No, Answer::No,
         QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, "Please Reply"},
        {"warning yes", MessageStyle::YesNoWarning, "", QMessageBox::Yes, Answer::Yes,
         QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning, "Moltrax Motorcycle Service Keeper"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SeenBox seen;
        QTimer::singleShot(0, [&] {
            QMessageBox *box = nullptr;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return (box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) != nullptr; }));
            seen = {box->windowTitle(), box->text(), box->standardButtons(), box->icon()};
            box->button(c.press)->click();
        });
        EXPECT_EQ(platform.message("Are you sure you want to delete \r\nthe project?", c.style, c.title), c.answer);
        EXPECT_EQ(seen.title, c.shownTitle);
        EXPECT_EQ(seen.text, "Are you sure you want to delete \nthe project?");
        EXPECT_EQ(seen.buttons, c.buttons);
        EXPECT_EQ(seen.icon, c.icon);
    }
}

class Probe final : public Form {
    Q_OBJECT
public:
    Probe(WindowRegistry &registry, WindowId id, QStringList &log) : Form(registry, id), log(log)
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

// Three stand-in windows under real constants; nothing else is defined.
constexpr WindowId A = WindowId::frmCustom;
constexpr WindowId B = WindowId::frmBeforeAfter;
constexpr WindowId C = WindowId::frmTrip;

class Registry : public ::testing::Test {
protected:
    Registry()
    {
        for (WindowId id : {A, B, C})
            registry.define(id, [this, id](WindowRegistry &r) { return new Probe(r, id, log); });
    }
    ScriptedPlatform platform;
    WindowRegistry registry{platform};
    QStringList log;
};

TEST_F(Registry, WindowsAreSingleInstancesListedInLoadOrder)
{
    registry.show(B);
    registry.show(A);
    registry.show(B);
    EXPECT_EQ(registry.loadOrder(), QStringList({"frmBeforeAfter", "frmCustom"}));
    EXPECT_EQ(log, QStringList({"load frmBeforeAfter", "load frmCustom"}));
}

TEST_F(Registry, AWindowNobodyDefinedIsALoudError)
{
    ExpectCritical critical;
    EXPECT_EQ(registry.load(WindowId::frmServiceDate), nullptr);
    registry.show(WindowId::frmServiceDate);
    EXPECT_EQ(critical.messages(), QStringList(2, "moltrax: window frmServiceDate was asked for but is not defined"));
    EXPECT_TRUE(registry.loadOrder().isEmpty());
}

TEST_F(Registry, HideKeepsContentsAndUnloadDiscardsThemButNotState)
{
    registry.show(A);
    registry.find<Probe>(A)->box->setText("typed");
    registry.state<Remembered>().value = "kept";
    registry.hide(A);
    EXPECT_FALSE(registry.find(A)->isVisible());
    registry.show(A);
    EXPECT_EQ(registry.find<Probe>(A)->box->text(), "typed");

    registry.unload(A);
    settle();
    EXPECT_FALSE(registry.isLoaded(A));
    registry.show(A);
    EXPECT_TRUE(registry.find<Probe>(A)->box->text().isEmpty());
    EXPECT_EQ(registry.state<Remembered>().value, "kept");
    EXPECT_EQ(log, QStringList({"load frmCustom", "unload frmCustom", "load frmCustom"}));
}

TEST_F(Registry, TheCloseBoxUnloads)
{
    registry.show(C);
    registry.find(C)->close();
    EXPECT_FALSE(registry.isLoaded(C));
    EXPECT_EQ(log.last(), "unload frmTrip");
}

TEST_F(Registry, UnloadAllGoesLastLoadedFirst)
{
    registry.show(C);
    registry.show(A);
    registry.show(B);
    registry.unloadAll();
    EXPECT_EQ(log.mid(3), QStringList({"unload frmBeforeAfter", "unload frmCustom", "unload frmTrip"}));
    EXPECT_TRUE(registry.loadOrder().isEmpty());
}

TEST_F(Registry, MoveTakesTwips)
{
    registry.show(A);
    registry.move(A, 5600, 1690);
    EXPECT_EQ(registry.find(A)->pos(), QPoint(373, 113));
}

TEST_F(Registry, ModalWaitsUntilHiddenAndAnOpenModelessWindowIsOnlyBroughtToTheFront)
{
    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        wasModal = registry.find(A)->windowModality() == Qt::ApplicationModal;
        registry.hide(A);
    });
    registry.showModal(A);
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(registry.find(A)->windowModality(), Qt::NonModal);

    registry.show(B);
    registry.showModal(B); // returns at once: the window stays modeless
    EXPECT_TRUE(registry.find(B)->isVisible());
    EXPECT_EQ(registry.find(B)->windowModality(), Qt::NonModal);
}

TEST(SingleInstanceLock, RefusesASecondHolderAndIsFreeOnceTheHolderIsKilled)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("moltrax.lock");
    {
        SingleInstance first(path);
        EXPECT_FALSE(first.anotherIsRunning());
        SingleInstance second(path);
        EXPECT_TRUE(second.anotherIsRunning());
    }
    EXPECT_FALSE(SingleInstance(path).anotherIsRunning()) << "a lock let go of is free again";

    // Another process holds the lock, then dies as a crash would: no stale lock is left behind.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        SingleInstance held(path);
        const char taken = held.anotherIsRunning() ? 'n' : 'y';
        (void)!::write(ready[1], &taken, 1);
        ::pause();
        ::_exit(0);
    }
    char taken = 0;
    ASSERT_EQ(::read(ready[0], &taken, 1), 1);
    EXPECT_EQ(taken, 'y');
    EXPECT_TRUE(SingleInstance(path).anotherIsRunning());
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_FALSE(SingleInstance(path).anotherIsRunning());
}

TEST(Background, CoversTheWindowWithTheDarkSkyAndTheOrangeGlowBelow)
{
    QWidget window;
    window.resize(600, 400); // not the design's size: the background stretches
    QWidget *background = makeBackground(&window);
    EXPECT_EQ(background->objectName(), "Picture1");
    EXPECT_EQ(background->geometry(), window.rect());
    EXPECT_EQ(background->accessibleName(), "Moltrax");

    const QImage image = window.grab().toImage();
    const QColor sky = image.pixelColor(2, 2); // the glow does not reach the top corners
    EXPECT_NEAR(sky.red(), 0x1a, 3);
    EXPECT_NEAR(sky.green(), 0x0d, 3);
    EXPECT_NEAR(sky.blue(), 0x04, 3);
    const QColor glow = image.pixelColor(300, 370);
    EXPECT_GT(glow.red(), 100);
    EXPECT_GT(glow.red(), glow.green() + 40);
    EXPECT_GT(glow.green(), glow.blue());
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
