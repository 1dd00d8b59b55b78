#include "ui/report/HistoryReportCommand.h"

#include "core/model/common/AsciiText.h"
#include "core/model/fuel/FuelUnits.h"
#include "core/model/history/ServiceHistory.h"
#include "core/model/projects/ProjectFile.h"
#include "ui/forms/FileErrorText.h"
#include "ui/forms/LocaleText.h"
#include "ui/forms/MoneyText.h"
#include "ui/platform/Text.h"
#include "ui/report/HistoryDocument.h"
#include "ui/state/OpenProject.h"

#include <QFileInfo>
#include <QLocale>
#include <QPagedPaintDevice>

#include <algorithm>
#include <optional>
#include <vector>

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

// A project holds no VIN: it is a motorcycle's when its year, make and model are, compared as the history
// compares them.
bool isProjectOf(const std::string &year, const std::string &make, const std::string &model,
                 const MotorcycleHistory &bike)
{
    if (ascii::trimmed(bike.year).empty() && ascii::trimmed(bike.make).empty() && ascii::trimmed(bike.model).empty())
        return false;
    return motorcycleKey("", year, make, model) == motorcycleKey("", bike.year, bike.make, bike.model);
}

QStringList coverDescription(const std::string &year, const std::string &make, const std::string &model,
                             const std::string *bought, const std::string *sold)
{
    QStringList name;
    for (const std::string *part : {&year, &make, &model})
        if (!QString::fromStdString(*part).trimmed().isEmpty())
            name << toQ(*part).trimmed();
    QStringList description{QStringLiteral("Project: ") + name.join(QLatin1Char(' '))};
    if (bought)
        description << QStringLiteral("Purchased: ") + toQ(*bought);
    if (sold)
        description << QStringLiteral("Sold: ") + toQ(*sold);
    return description;
}

// Where each motorcycle's project comes from: the project open in the main window when it is that motorcycle,
// with the picture the window shows; else the latest project the project list names for it, with the picture
// chosen for it; else none, rather than another motorcycle's.
class ProjectCovers {
public:
    explicit ProjectCovers(const OpenProject &project) : project(project)
    {
        if (!project.file.isEmpty() && project.file != OpenProject::noProjectText)
            if (auto read = readProjectFile(toPath(project.file), projectBaseFieldCount))
                open = std::move(*read);
        if (auto read = readProjectList(std::string(projectListFileName)))
            listed = std::move(*read);
    }

    HistoryCovers of(const ServiceHistory &history) const
    {
        HistoryCovers covers;
        for (const MotorcycleHistory &bike : history.motorcycles)
            covers.push_back(of(bike));
        return covers;
    }

private:
    std::optional<HistoryCover> of(const MotorcycleHistory &bike) const
    {
        if (open && isProjectOf(open->record.year, open->record.make, open->record.model, bike)) {
            const ProjectRecord &r = open->record;
            return HistoryCover{coverDescription(r.year, r.make, r.model, open->has(4) ? &r.bought : nullptr,
                                                 open->has(5) ? &r.sold : nullptr),
                                project.picture.toImage()};
        }
        const auto line = std::ranges::find_if(listed.rbegin(), listed.rend(), [&](const ProjectListLine &l) {
            return isProjectOf(l.year, l.make, l.model, bike);
        });
        if (line == listed.rend())
            return std::nullopt;
        QImage picture;
        if (line->pictureChoice && !line->pictureChoice->empty())
            picture.load(toQ(*line->pictureChoice));
        return HistoryCover{coverDescription(line->year, line->make, line->model, &line->bought, &line->sold), picture};
    }

    const OpenProject &project;
    std::optional<ProjectFields> open;
    std::vector<ProjectListLine> listed;
};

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
    // Before the save dialog moves the working folder, against which the project list is found.
    const ProjectCovers projects(project);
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

    // What the motorcycles cost goes in with their services; their receipts, when the rider wants them, after.
    std::optional<HistoryCosts> costs =
        historyCostsOf(serviceFolder, history, localeCurrency(), defaultFuelUnits(toStd(QLocale().name())), true);
    if (costs && !costs->receipts.empty() &&
        platform.message(QStringLiteral("Put the %1 receipts of these services and costs after the history, a page "
                                        "each, so that a buyer sees the invoices too?")
                             .arg(wholeText(costs->receipts.size())),
                         MessageStyle::YesNoQuestion, commandTitle) != Answer::Yes)
        costs->receipts.clear();
    // And the tyres and other parts of each motorcycle that has them, a page each.
    const std::optional<HistoryParts> parts = historyPartsOf(serviceFolder, history, toCalendarDay(platform.today()),
                                                             defaultFuelUnits(toStd(QLocale().name())).distance);
    const HistoryParts *shownParts = parts ? &*parts : nullptr;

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

    const HistoryCovers covers = projects.of(history);
    const QDate madeOn = platform.today();
    // A history of many or long services takes a while: it is made off the window thread, and a cancel writes
    // nothing.
    std::expected<void, FileError> written;
    const bool finished = platform.runWithProgress(
        QStringLiteral("Writing the service history..."), commandTitle,
        [&](const std::atomic<bool> &cancelled) {
            written = writeHistoryPdf(toPath(path), history, covers, madeOn, &cancelled, costs ? &*costs : nullptr,
                                      shownParts);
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
    if (choice == 0)
        platform.openWithDesktop(path, [&platform, path] {
            platform.message(QStringLiteral("No program to show PDF files was found. The service history is saved "
                                            "as:\n%1")
                                 .arg(path),
                             MessageStyle::Ok, commandTitle);
        });
    if (choice == 1)
        platform.printPages(
            QFileInfo(path).completeBaseName(),
            [&](QPagedPaintDevice &printer) {
                return renderHistory(printer, history, covers, madeOn, nullptr, costs ? &*costs : nullptr, shownParts);
            },
            parent);
}

} // namespace moltrax
