/*
 * Checks two parts of the platform layer that need no real dialog: turning filter strings into Qt
 * name filters, and what a FileDialog keeps from one showing to the next. The second test uses a
 * scripted platform whose queued answers stand for the user's choice or cancel.
 */
#include "ui/platform/Platform.h"
#include "core/records/WorkingFolder.h"
#include "support/ScriptedPlatform.h"
#include "support/TempHome.h"
#include "ui/platform/Text.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace moltrax;
using namespace moltrax::testing;

namespace {

TEST(Platform, FileDialogFiltersBecomeQtNameFilters)
{
    struct Case {
        const char *filter;
        QStringList expected;
    };
    // A filter is a run of label and pattern pairs split by bars. A label that already shows its
    // pattern stays as it is; otherwise the patterns are added, so "B|*.b;*.c|" becomes "B (*.b
    // *.c)", with blanks for the semicolons.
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

TEST(Platform, AFileDialogStartsEmptyKeepsSettingsAndMovesTheWorkingFolderOnlyOnAChoice)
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

    // The same dialog object is shown again, so its file name and title from the first choice must
    // be cleared by the cancel.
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

} // namespace
