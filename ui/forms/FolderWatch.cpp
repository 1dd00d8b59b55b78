/*
 * Starts a timer on each change reported for the Moltrax folder or one file in it; the timer's
 * owner does the rereading.
 */
#include "ui/forms/FolderWatch.h"

#include "ui/platform/MoltraxFolder.h"
#include "ui/platform/Text.h"

#include <QFileSystemWatcher>

namespace moltrax {

void rereadOnChange(QWidget *window, std::string_view fileName, QTimer *reread)
{
    auto *watcher = new QFileSystemWatcher(window);
    watcher->addPath(toQ(moltraxFolder()));
    const QString file = toQ(moltraxFolder() / fileName);
    watcher->addPath(file);
    QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, reread, qOverload<>(&QTimer::start));
    QObject::connect(watcher, &QFileSystemWatcher::fileChanged, window, [watcher, file, reread] {
        // A file replaced by rename drops out of the watch.
        if (!watcher->files().contains(file))
            watcher->addPath(file);
        // start() on a running timer begins its interval anew, so changes in quick succession can
        // end in one timeout.
        reread->start();
    });
}

} // namespace moltrax
