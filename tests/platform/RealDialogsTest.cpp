/*
 * Opens the real Qt dialogs through QtPlatform and checks both what they show and what the caller
 * gets back. Each test queues an answer with whenShown before the call that blocks in the dialog's
 * own event loop. The answer runs inside that loop, copies the dialog's state into locals and
 * closes it; the expectations follow once the call has returned.
 */
#include "support/Drive.h"
#include "ui/platform/QtPlatform.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace moltrax;
using namespace moltrax::testing;

namespace {

// The real dialogs behind the seam calls of the history report, answered by a timer as the user would.
class RealDialogs : public ::testing::Test {
protected:
    // Members are built before this body runs, so the folder exists although it is declared
    // further down.
    RealDialogs() { qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8()); }

    template <class Dialog> void whenShown(std::function<void(Dialog *)> answer)
    {
        // The timer fires only once an event loop runs, here the dialog's own, so it has to be
        // queued before the blocking call.
        QTimer::singleShot(0, [answer] {
            Dialog *dialog = nullptr;
            // On a timeout ASSERT_TRUE leaves just this lambda, so the answer never gets a null
            // dialog.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return (dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget())) != nullptr; }));
            answer(dialog);
        });
    }

    QTemporaryDir runtime;
};

TEST_F(RealDialogs, AChoiceGivesTheIndexPickedOrNothingOnCancel)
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
        // Answered by text; choose has to turn it back into index 1.
        dialog->setTextValue(items[1]);
        dialog->accept();
    });
    EXPECT_EQ(platform.choose("Which motorcycle?", "History Report", items), 1);
    EXPECT_EQ(title, "History Report");
    EXPECT_EQ(prompt, "Which motorcycle?");
    EXPECT_EQ(shown, items);

    whenShown<QInputDialog>([](QInputDialog *dialog) { dialog->reject(); });
    EXPECT_EQ(platform.choose("Which motorcycle?", "History Report", items), std::nullopt);
}

TEST_F(RealDialogs, ASaveDialogProposesTheNameAndAsksBeforeReplacingOnlyWhenTold)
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
        // Starts as the opposite of what is expected, so an answer that never ran fails the check
        // below.
        bool confirms = !ask;
        QString suffix, proposed;
        whenShown<QFileDialog>([&](QFileDialog *box) {
            confirms = !box->testOption(QFileDialog::DontConfirmOverwrite);
            suffix = box->defaultSuffix();
            proposed = box->selectedFiles().value(0);
            box->reject();
        });
        EXPECT_FALSE(platform.showSave(dialog, nullptr));
        EXPECT_EQ(confirms, ask);
        EXPECT_EQ(suffix, "pdf");
        EXPECT_EQ(proposed, folder.filePath("Service history Honda Shadow.pdf"));
    }
}

} // namespace
