/*
 * Builds the message for a failed file operation from the action, the path and the reason.
 */
#include "ui/forms/FileErrorText.h"

#include "core/records/PrintableText.h"
#include "ui/platform/Text.h"

namespace moltrax {

QString fileErrorText(const QString &done, const FileError &error)
{
    // A single arg call fills all three places in one pass, so a "%2" inside a file name stays as
    // it is.
    return QStringLiteral("The file could not be %1:\n%2\n%3.").arg(done, shownPath(error.path), toQ(error.reason));
}

QString shownPath(const std::filesystem::path &path)
{
    return QString::fromStdString(printableName(path.native()));
}

} // namespace moltrax
