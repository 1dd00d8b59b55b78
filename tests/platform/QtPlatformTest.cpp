/*
 * Drives the real Qt side of the platform layer: choices, file dialogs, message boxes, the
 * desktop's opener, printing to PDF, work with a progress dialog and the web view's placeholder.
 * The dialog calls block in an event loop of their own, so a test first queues a timer that finds
 * the active modal widget, notes what it shows and answers it, and only then makes the call.
 * Working folder, umask and PATH belong to the whole process, so the tests that change them put
 * them back for those that follow.
 */
#include "ui/platform/QtPlatform.h"

#include "core/records/WorkingFolder.h"
#include "support/Drive.h"
#include "ui/platform/Text.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace moltrax;
using namespace moltrax::testing;

namespace {

// The real dialogs behind the seam calls of the history report, answered by a timer as the user would.
class QtPlatformTest : public ::testing::Test {
protected:
    // Members are built before the constructor's body runs, so the temporary folder exists by the
    // time its path goes into the environment.
    QtPlatformTest() { qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8()); }

    // Call this before the call that opens the dialog: the timer fires once that dialog's own
    // event loop runs, then polls until a modal widget of the wanted type is up. The answer is
    // copied into the timer, but what it captures by reference must live until then. It has to
    // close the dialog, or the blocked call does not return.
    template <class Dialog> void whenShown(std::function<void(Dialog *)> answer)
    {
        QTimer::singleShot(0, [answer] {
            Dialog *dialog = nullptr;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return (dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget())) != nullptr; }));
            answer(dialog);
        });
    }

    QTemporaryDir runtime;
};

TEST_F(QtPlatformTest, AChoiceGivesTheIndexPickedOrNothingOnCancel)
{
    QtPlatform platform;
    const QStringList items{"2004 Harley-Davidson Road King", "1999 Honda Shadow", "All motorcycles"};
    QString title, prompt;
    QStringList shown;
    whenShown<QInputDialog>([&](QInputDialog *dialog) {
        title = dialog->windowTitle();
        prompt = dialog->labelText();
        shown = dialog->comboBoxItems();
        EXPECT_FALSE(dialog->isComboBoxEditable());
        // In a dialog with a fixed list this selects the entry with that text. It is the second of
        // three, hence the index 1 expected from choose.
        dialog->setTextValue(items[1]);
        dialog->accept();
    });
    EXPECT_EQ(platform.choose("Which motorcycle?", "History Report", items), 1);
    EXPECT_EQ(title, "History Report");
    EXPECT_EQ(prompt, "Which motorcycle?");
    EXPECT_EQ(shown, items);

    // Cancel must be told apart from a choice, so it gives no value rather than an index such as 0
    // that also names an item.
    whenShown<QInputDialog>([](QInputDialog *dialog) { dialog->reject(); });
    EXPECT_EQ(platform.choose("Which motorcycle?", "History Report", items), std::nullopt);
}

TEST_F(QtPlatformTest, ASaveDialogProposesTheNameAndAsksBeforeReplacingOnlyWhenTold)
{
    QtPlatform platform;
    QTemporaryDir folder;
    for (const bool ask : {true, false}) {
        FileDialog dialog;
        dialog.initDir = folder.path();
        dialog.filter = "PDF Documents (*.pdf)|*.pdf|";
        dialog.proposedName = "Service history Honda Shadow.pdf";
        dialog.defaultSuffix = "pdf";
        dialog.askBeforeReplacing = ask;
        // Starts as the opposite of what is expected, so the check below fails if the answer never
        // ran.
        bool confirms = !ask;
        QString suffix, proposed;
        whenShown<QFileDialog>([&](QFileDialog *box) {
            // Qt's option is a negative one: set, it means that an existing file is replaced
            // without a question, so it is turned round here.
            confirms = !box->testOption(QFileDialog::DontConfirmOverwrite);
            suffix = box->defaultSuffix();
            // The box gives full paths, so this shows both the proposed name and the folder it
            // would go to.
            proposed = box->selectedFiles().value(0);
            box->reject();
        });
        EXPECT_FALSE(platform.showSave(dialog, nullptr));
        EXPECT_EQ(confirms, ask);
        EXPECT_EQ(suffix, "pdf");
        EXPECT_EQ(proposed, folder.filePath("Service history Honda Shadow.pdf"));
    }
}

TEST_F(QtPlatformTest, FileDialogsStartInTheirFolderOrTheWorkingFolderAndOpenTakesAMissingName)
{
    QtPlatform platform;
    QTemporaryDir working, given;
    // The working folder is shared by the whole process, so it is noted here and put back after
    // the last case.
    const std::filesystem::path before = workingFolder();
    setWorkingFolder(toPath(working.path()));
    struct Case {
        const char *name;
        bool save;
        QString initDir;
        QString startsIn;
    };
    const Case cases[] = {
        {"an open dialog given no folder", false, {}, working.path()},
        {"a save dialog given no folder", true, {}, working.path()},
        {"an open dialog given a folder", false, given.path(), given.path()},
    };
    for (const Case &c : cases) {
        FileDialog dialog;
        dialog.initDir = c.initDir;
        dialog.filter = "All Files (*.*)|*.*|";
        QString startedIn;
        whenShown<QFileDialog>([&](QFileDialog *box) {
            startedIn = box->directory().absolutePath();
            // A bare name of a file that does not exist, typed as the user would.
            box->selectFile("missing");
            // QFileDialog's accept is protected; as a slot it can still be called by name through
            // the meta-object.
            QMetaObject::invokeMethod(box, "accept");
        });
        const bool chosen = c.save ? platform.showSave(dialog, nullptr) : platform.showOpen(dialog, nullptr);
        // Even the open dialog accepts a file that does not exist, so the caller has to cope with
        // a name that leads to nothing.
        EXPECT_TRUE(chosen) << c.name;
        EXPECT_EQ(startedIn, c.startsIn) << c.name;
        EXPECT_EQ(dialog.fileName, QDir(c.startsIn).filePath("missing")) << c.name;
        // The dialog keeps its own setting; only the working folder moves.
        EXPECT_EQ(dialog.initDir, c.initDir) << c.name;
        // An accepted dialog can move the working folder. It is set again so that one case does
        // not decide where the next dialog starts.
        setWorkingFolder(toPath(working.path()));
    }
    setWorkingFolder(before);
}

// The real message box, answered by a timer that presses one of its buttons as the user would.
struct SeenBox {
    QString title, text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

TEST_F(QtPlatformTest, TheRealMessageBoxShowsTitleTextAndButtonsAndGivesTheAnswer)
{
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
            // Everything is copied before the click, because the click ends the box and the checks
            // run after message has returned.
            seen = {box->windowTitle(), box->text(), box->standardButtons(), box->icon()};
            box->button(c.press)->click();
        });
        EXPECT_EQ(platform.message("Are you sure you want to delete \r\nthe project?", c.style, c.title), c.answer);
        // An empty title is replaced by the program's name, as the first and last cases expect; a
        // title that was given is shown as it is.
        EXPECT_EQ(seen.title, c.shownTitle);
        // The "\r\n" in the text passed in comes out as a plain "\n", so no carriage return
        // reaches the box.
        EXPECT_EQ(seen.text, "Are you sure you want to delete \nthe project?");
        EXPECT_EQ(seen.buttons, c.buttons);
        EXPECT_EQ(seen.icon, c.icon);
    }
}

// The desktop's opener on the path: one that takes the file, one that finds no program for it (as xdg-open ends
// then), and none at all.
TEST_F(QtPlatformTest, OpeningWithTheDesktopSaysWhenNoProgramTookTheFile)
{
    QtPlatform platform;
    QTemporaryDir bin;
    const QByteArray path = qgetenv("PATH");
    const QString file = bin.filePath("Service history.pdf");
    const QString opened = bin.filePath("opened");
    struct Case {
        const char *name;
        const char *opener; // empty: none installed
        bool fails;
    };
    const Case cases[] = {
        {"a viewer takes it", "#!/bin/sh\nprintf '%s' \"$1\" > \"$OPENED\"\n", false},
        {"no viewer", "#!/bin/sh\necho 'xdg-open: no method available for opening' >&2\nexit 3\n", true},
        {"no opener", "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both files may be left from the case before: an old script would serve as the opener in
        // the last case, and an old "opened" would pass for a fresh result.
        QFile::remove(bin.filePath("xdg-open"));
        QFile::remove(opened);
        if (*c.opener) {
            QFile script(bin.filePath("xdg-open"));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(c.opener);
            script.close();
            // Without the execute permission the script could not be started, and the first two
            // cases would look like the one with no opener.
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // The stand-ins use the shell's own commands alone.
        qputenv("PATH", bin.path().toUtf8());
        qputenv("OPENED", opened.toUtf8());
        bool failed = false;
        bool ended = false;
        platform.openWithDesktop(file, [&] { failed = true; });
        // The path goes back before the first check that can leave the test early, so a failure
        // here does not take the system's commands from later tests.
        qputenv("PATH", path);
        // The opener's end: its process object goes once it has answered.
        auto *opener = qApp->findChild<QProcess *>();
        // With no process object left there is nothing to wait for, so a failure must already have
        // been reported by the time it is checked below. Otherwise the result is judged only after
        // the object has gone.
        if (opener) {
            QObject::connect(opener, &QObject::destroyed, [&] { ended = true; });
            EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }));
        }
        EXPECT_EQ(failed, c.fails);
        if (!c.fails) {
            QFile written(opened);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            // The script writes only its first argument, so a path split at its spaces would come
            // back ending in "Service" instead of whole.
            EXPECT_EQ(QString::fromUtf8(written.readAll()), file);
        }
    }
}

TEST_F(QtPlatformTest, PrintingRendersTheWindowOntoOnePdfPage)
{
    QTemporaryDir dir;
    QWidget window;
    window.resize(300, 200);
    window.setStyleSheet("background: rgb(128,128,128);");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setOutputFileName(dir.filePath("page.pdf"));
    // A page kept as PDF is the rider's file like any other: 0666 less the umask.
    const mode_t mask = ::umask(027);
    const bool rendered = renderWindow(&window, printer);
    ::umask(mask);
    ASSERT_TRUE(rendered);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("page.pdf")).constData(), &info), 0);
    // 07777 leaves out the bits for the kind of file and keeps the permissions with the setuid,
    // setgid and sticky bits, so none of those may be set either.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    QFile pdf(dir.filePath("page.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The character after "Page" is part of what is counted, because the page tree's "/Type
    // /Pages" would otherwise count as a page too.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
}

TEST_F(QtPlatformTest, APrintKeptAsPdfIsNamedAfterItsDocumentAndDayAndNeverReplacesOne)
{
    QTemporaryDir dir;
    const QDate day(2026, 12, 16);
    // Cuts the folder off the path that unusedPdfName gives, so the expectations below can name
    // the file alone.
    const auto name = [&](const QString &document) {
        return QFileInfo(unusedPdfName(dir.path(), document, day)).fileName();
    };
    // The document's own ".mrs" is kept, and the day and ".pdf" follow it.
    EXPECT_EQ(name("Service record Shadow.mrs"), "Service record Shadow.mrs 2026-12-16.pdf");
    for (const QString taken : {"Before and after 2026-12-16.pdf", "Before and after 2026-12-16 (2).pdf"}) {
        QFile file(dir.filePath(taken));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The plain name and the one with (2) now exist, so the first free number is 3. Empty files
    // are enough, since only the names count.
    EXPECT_EQ(name("Before and after"), "Before and after 2026-12-16 (3).pdf");
    // A name from a file the rider typed stays one file in the folder.
    EXPECT_EQ(name("Service record ../x\n.mrs"), "Service record ..-x-.mrs 2026-12-16.pdf");
}

// The work runs while the dialog keeps the windows answered; Cancel tells the work, which stops and says so.
TEST_F(QtPlatformTest, WorkWithProgressRunsOffTheWindowThreadUntilCancelled)
{
    QtPlatform platform;
    // Written by the work on its own thread and read here, hence atomic. The reference stays valid
    // because runWithProgress returns only after the work has ended.
    std::atomic<bool> sawCancel = false;
    bool answered = false;
    QTimer::singleShot(0, [&] {
        QProgressDialog *dialog = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (dialog = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget())) != nullptr; }));
        EXPECT_EQ(dialog->labelText(), "Writing...");
        EXPECT_EQ(dialog->windowTitle(), "History Report");
        // This timer fires only when the window thread gets round to its events while the work is
        // still running.
        QTimer::singleShot(0, [&] { answered = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered; })) << "the window thread is not kept waiting";
        QPushButton *cancel = dialog->findChild<QPushButton *>();
        ASSERT_NE(cancel, nullptr);
        cancel->click();
    });
    const bool finished = platform.runWithProgress(
        "Writing...", "History Report",
        [&](const std::atomic<bool> &cancelled) {
            // Bounded, so that work run on the window thread fails the test rather than hanging it.
            for (int wait = 0; wait < 2000 && !cancelled; ++wait)
                QThread::msleep(5);
            // The loop ends on a cancel or after 2000 waits of 5 ms, about ten seconds. Reading
            // the flag once more tells the two apart.
            sawCancel = cancelled.load();
            return false;
        },
        nullptr);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(sawCancel);

    // Nobody presses Cancel this time, so the call can return only because the work has ended, and
    // it passes on the work's own true.
    EXPECT_TRUE(platform.runWithProgress(
        "Writing...", "", [](const std::atomic<bool> &) { return true; }, nullptr))
        << "work that ends by itself closes the dialog";
}

// The web engine part is looked for only once the view has shown its note; the test programs have no such part.
TEST_F(QtPlatformTest, AWebViewSaysLoadingBeforeItsPageOrItsMissingPart)
{
    QtPlatform platform;
    QWidget host;
    host.resize(400, 300);
    WebView *view = platform.createWebView(&host);
    view->navigate(QUrl("http://localhost:9/"));
    auto *loading = view->findChild<QLabel *>("webViewLoading");
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->text(), "Loading...");
    // The event loop has not run since navigate, so a part looked for at once, rather than later
    // from an event, would show here.
    EXPECT_EQ(view->findChild<QWidget *>("webViewMissing"), nullptr) << "nothing looked for yet";
    // A child of a hidden window never counts as visible, so the host must be shown for the last
    // check to hold.
    host.show();
    QLabel *missing = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (missing = view->findChild<QLabel *>("webViewMissing")) != nullptr; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return missing->isVisible() && !loading->isVisible(); }));
}

} // namespace
