/*
 * Finds the Moltrax folder and creates it if needed, on each call.
 */
#include "ui/platform/MoltraxFolder.h"

#include "ui/platform/Text.h"

#include <QDir>
#include <QStandardPaths>

namespace moltrax {

std::filesystem::path moltraxFolder()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt gives an empty path when it cannot determine the location.
    if (documents.isEmpty())
        documents = QDir::homePath();
    const QString folder = QDir(documents).filePath(QStringLiteral("Moltrax"));
    QDir().mkpath(folder);
    return toPath(folder);
}

} // namespace moltrax
