/*
 * Moves the process into a temporary home by rewriting environment variables and the working
 * folder, and puts HOME and the working folder back on destruction.
 */
#include "support/TempHome.h"

#include "core/records/WorkingFolder.h"
#include "ui/platform/MoltraxFolder.h"
#include "ui/platform/Text.h"

#include <QStandardPaths>

namespace moltrax::testing {

TempHome::TempHome() : oldHome(qgetenv("HOME")), oldWorking(workingFolder())
{
    qputenv("HOME", dir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/.config").toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (dir.path() + "/Documents").toUtf8());
    std::filesystem::create_directories(work());
    setWorkingFolder(work());
}

TempHome::~TempHome()
{
    // Leaves the temporary folder first: dir is a member, so its folder is removed only after this
    // body ends.
    setWorkingFolder(oldWorking);
    qputenv("HOME", oldHome);
}

std::filesystem::path TempHome::path() const
{
    return toPath(dir.path());
}

std::filesystem::path TempHome::moltrax() const
{
    return moltraxFolder();
}

std::filesystem::path TempHome::work() const
{
    return path() / "work";
}

} // namespace moltrax::testing
