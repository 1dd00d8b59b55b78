#include "ui/report/HistoryReportCommand.h"

#include "core/model/history/ServiceHistory.h"
#include "core/model/projects/ProjectFile.h"
#include "ui/forms/FileErrorText.h"
#include "ui/forms/LocaleText.h"
#include "ui/platform/Text.h"
#include "ui/report/HistoryDocument.h"
#include "ui/state/OpenProject.h"

#include <QFileInfo>
#include <QPagedPaintDevice>

namespace moltrax {

namespace {

const QString commandTitle = QStringLiteral("History Report");

QString motorcycleItem(const MotorcycleHistory &bike)
{
    QString item = toQ(bike.name());
    const QString services = bike.services.size() == 1
                                 ? QStringLiteral("1 service")
                                 : QStringLiteral("%1 services").arg(wholeText(bike.services.size()));
    // Two motorcycles of the same year, make and model differ by their VIN.
    if (!bike.vin.empty() && bike.name() != "VIN " + bike.vin)
        return item + QStringLiteral(" (VIN %1, %2)").arg(toQ(bike.vin), services);
    return item + QStringLiteral(" (%1)").arg(services);
}

QString unreadList(const ServiceHistory &history)
{
    QStringList lines;
    for (const UnreadServiceFile &file : history.unread)
        lines << shownPath(file.fileName) + QStringLiteral(": ") + toQ(file.reason);
    return lines.join(QLatin1Char('\n'));
}

// The project of the main window, when one is open: its picture and what its file says of it.
std::optional<HistoryCover> projectCover(const OpenProject &project)
{
    if (project.file.isEmpty() || project.file == OpenProject::noProjectText)
        return std::nullopt;
    HistoryCover cover;
    cover.picture = project.picture.toImage();
    // A project file that cannot be read still leaves the picture the main window shows.
    if (const auto read = readProjectFile(toPath(project.file), projectBaseFieldCount)) {
        const ProjectRecord &r = read->record;
        QStringList name;
        for (const std::string *part : {&r.year, &r.make, &r.model})
            if (!QString::fromStdString(*part).trimmed().isEmpty())
                name << toQ(*part).trimmed();
        cover.description << QStringLiteral("Project: ") + name.join(QLatin1Char(' '));
        if (read->has(4))
            cover.description << QStringLiteral("Purchased: ") + toQ(r.bought);
        if (read->has(5))
            cover.description << QStringLiteral("Sold: ") + toQ(r.sold);
    }
    if (cover.description.isEmpty() && cover.picture.isNull())
        return std::nullopt;
    return cover;
}

// Nothing to report: say why, naming the files that could not be read.
void reportNothing(Platform &platform, const ServiceHistory &history)
{
    QString text = QStringLiteral("There are no saved services in the Moltrax folder yet, so there is no history to "
                                  "report.");
    if (!history.unread.empty())
        text += QStringLiteral("\n\nThese service files could not be read:\n") + unreadList(history);
    platform.message(text, MessageStyle::Ok, commandTitle);
}

} // namespace

void runHistoryReport(Platform &platform, HistoryReportState &state, const OpenProject &project,
                      const std::filesystem::path &serviceFolder, QWidget *parent)
{
    const auto all = readServiceHistory(serviceFolder);
    if (!all) {
        platform.message(QStringLiteral("The service folder could not be read:\n%1\n%2.")
                             .arg(shownPath(all.error().path), toQ(all.error().reason)),
                         MessageStyle::Ok, commandTitle);
        return;
    }
    if (all->motorcycles.empty()) {
        reportNothing(platform, *all);
        return;
    }

    ServiceHistory history = *all;
    if (all->motorcycles.size() > 1) {
        QStringList items;
        for (const MotorcycleHistory &bike : all->motorcycles)
            items << motorcycleItem(bike);
        items << QStringLiteral("All motorcycles");
        const auto picked =
            platform.choose(QStringLiteral("Which motorcycle should the service history cover?"), commandTitle, items);
        if (!picked)
            return;
        if (static_cast<std::size_t>(*picked) < all->motorcycles.size())
            history = historyOf(*all, static_cast<std::size_t>(*picked));
    }

    FileDialog &dialog = state.dialog;
    dialog.title = QStringLiteral("Save Service History As");
    dialog.filter = QStringLiteral("PDF Documents (*.pdf)|*.pdf|");
    dialog.defaultSuffix = QStringLiteral("pdf");
    dialog.initDir = toQ(serviceFolder);
    dialog.proposedName = historyFileName(history);
    dialog.askBeforeReplacing = true;
    if (!platform.showSave(dialog, parent))
        return;
    const QString path = dialog.fileName;

    const std::optional<HistoryCover> cover = projectCover(project);
    const QDate madeOn = platform.today();
    // A history of many or long services takes a while: it is made off the window thread, and a cancel writes
    // nothing.
    std::expected<void, FileError> written;
    const bool finished = platform.runWithProgress(
        QStringLiteral("Writing the service history..."), commandTitle,
        [&](const std::atomic<bool> &cancelled) {
            written = writeHistoryPdf(toPath(path), history, cover, madeOn, &cancelled);
            // A cancel that came too late to stop the writing still leaves a report to tell of.
            return written.has_value() || !cancelled;
        },
        parent);
    if (!finished)
        return;
    if (!written) {
        platform.message(fileErrorText(QStringLiteral("saved"), written.error()), MessageStyle::Ok, commandTitle);
        return;
    }

    const QStringList next{QStringLiteral("Open it in the PDF viewer"), QStringLiteral("Print it"),
                           QStringLiteral("Nothing more")};
    const auto choice = platform.choose(
        QStringLiteral("The service history was saved as:\n%1\n\nWhat would you like to do with it now?").arg(path),
        commandTitle, next);
    if (choice == 0 && !platform.openWithDesktop(path))
        platform.message(QStringLiteral("No program to show PDF files was found. The service history is saved "
                                        "as:\n%1")
                             .arg(path),
                         MessageStyle::Ok, commandTitle);
    if (choice == 1)
        platform.printPages(
            QFileInfo(path).completeBaseName(),
            [&](QPagedPaintDevice &printer) { return renderHistory(printer, history, cover, madeOn); }, parent);
}

} // namespace moltrax
