#include "ui/forms/FileErrorText.h"

#include "ui/platform/Text.h"

namespace moltrax {

QString fileErrorText(const QString &done, const FileError &error)
{
    return QStringLiteral("The file could not be %1:\n%2\n%3.").arg(done, toQ(error.path), toQ(error.reason));
}

} // namespace moltrax
