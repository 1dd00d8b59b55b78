#include "ui/platform/ReceiptTrash.h"

#include "ui/platform/Text.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace moltrax {

std::expected<void, FileError> moveReceiptsToTrash(std::span<const std::filesystem::path> files)
{
    std::expected<void, FileError> result;
    // Without the desktop's data folder Qt cannot make the trash in it, and puts the files in the working folder.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!data.isEmpty())
        QDir().mkpath(data);
    for (const std::filesystem::path &file : files) {
        QFile stored(toQ(file));
        if (!stored.moveToTrash() && result)
            result = std::unexpected(FileError{file, toStd(stored.errorString())});
    }
    return result;
}

std::expected<void, FileError> takeOffAllReceipts(const std::filesystem::path &moltraxFolder,
                                                  const ReceiptRecord &record)
{
    const auto unused = detachAllReceipts(moltraxFolder, record);
    if (!unused)
        return std::unexpected(unused.error());
    return moveReceiptsToTrash(*unused);
}

} // namespace moltrax
