/*
 * Answers a start of the program that has arguments: writes the service history as PDF or CSV,
 * prints the help or the version, or reports a usage error. handleCommandLine picks the kind of Qt
 * application from the raw arguments, parses the options, checks them against each other, and only
 * then hands the file names and the VIN to writeHistory. An exit status in the result means the
 * run is over; nullopt means the caller should go on. Status 0 is success, 1 a history that could
 * not be read, found or written, 2 a usage error.
 */
#include "app/CommandLine.h"

#include "core/model/ServiceHistory.h"
#include "ui/platform/MoltraxFolder.h"
#include "ui/platform/Text.h"
#include "ui/report/HistoryDocument.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <memory>

namespace moltrax {

namespace {

bool asksForReport(int argc, char *argv[])
{
    // Looks at the raw arguments because the kind of application must be chosen before Qt can
    // parse anything. The name is 16 characters long, so the character at index 16 must end it: a
    // null when the file name is a separate argument, or = as in --history-report=a.pdf.
    // --history-reports does not count.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--history-report", 16) == 0 && (argv[i][16] == '\0' || argv[i][16] == '='))
            return true;
    return false;
}

// Writes the files the options name; the exit status.
int writeHistory(const QString &pdf, const QString &csv, const std::optional<QString> &vin)
{
    const std::filesystem::path folder = moltraxFolder();
    auto history = readServiceHistory(folder);
    if (!history) {
        std::fprintf(stderr, "moltrax: the service folder %s could not be read: %s\n", history.error().path.c_str(),
                     history.error().reason.c_str());
        return 1;
    }
    // The narrowed history replaces the whole one, so the unread list and both writers below work
    // from it. An unknown VIN ends here, before any file is written.
    if (vin) {
        auto one = historyForVin(*history, toStd(*vin));
        if (!one) {
            std::fprintf(stderr, "moltrax: no service file in %s has the VIN '%s'\n", folder.c_str(), qPrintable(*vin));
            return 1;
        }
        history = std::move(*one);
    }
    // The report lists them too; a script should hear of them all the same.
    for (const UnreadServiceFile &file : history->unread)
        std::fprintf(stderr, "moltrax: left out %s: %s\n", file.fileName.c_str(), file.reason.c_str());

    // One failed file does not stop the other: complain turns the status to 1 and nothing sets it
    // back, so a failed PDF followed by a good CSV still ends with 1.
    int status = 0;
    const auto complain = [&status](const char *what, const FileError &error) {
        std::fprintf(stderr, "moltrax: the %s could not be written to %s: %s\n", what, error.path.c_str(),
                     error.reason.c_str());
        status = 1;
    };
    if (!pdf.isEmpty())
        if (const auto written = writeHistoryPdf(toPath(pdf), *history, std::nullopt, QDate::currentDate()); !written)
            complain("service history", written.error());
    if (!csv.isEmpty())
        if (const auto written = writeHistoryCsv(toPath(csv), *history); !written)
            complain("service list", written.error());
    return status;
}

} // namespace

std::optional<int> handleCommandLine(int argc, char *argv[])
{
    // Nothing to read: the window starts without a command-line application made and thrown away first.
    if (argc <= 1)
        return std::nullopt;
    // Reading the options needs no display, so --help answers over ssh. The report needs fonts and so a GUI
    // application, but it opens no window: it always runs offscreen, so neither cron, nor ssh without a display,
    // nor a stale DISPLAY can stop it.
    const bool report = asksForReport(argc, argv);
    // Set before the application is made, because Qt chooses its platform plugin while
    // QGuiApplication is constructed.
    if (report)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
    if (report)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("moltrax"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MOLTRAX_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Moltrax keeps your own motorcycle maintenance records: projects with their pictures and "
                       "custom work, service files, the service schedule, a service alert and gas mileage.\n\n"
                       "With --history-report or --history-csv it writes the service history from the service "
                       "files in the Moltrax folder and ends, without opening a window."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption historyReport(
        QStringLiteral("history-report"),
        QStringLiteral("Write the service history of every motorcycle (or of the one --vin names) as a PDF file."),
        QStringLiteral("FILE.pdf"));
    const QCommandLineOption historyCsv(
        QStringLiteral("history-csv"),
        QStringLiteral("Write the same services as CSV for spreadsheets: UTF-8, a header row, one row a service."),
        QStringLiteral("FILE.csv"));
    const QCommandLineOption vin(QStringLiteral("vin"), QStringLiteral("Only the motorcycle with this VIN."),
                                 QStringLiteral("VIN"));
    parser.addOptions({historyReport, historyCsv, vin});
    // parse, unlike process, neither prints nor ends the program, so errors, --help and --version
    // are answered here by return values.
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "moltrax: %s\nTry 'moltrax --help' for the options.\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("moltrax %s\n", MOLTRAX_VERSION);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "moltrax: unexpected argument '%s'\nTry 'moltrax --help' for the options.\n",
                     qPrintable(parser.positionalArguments().constFirst()));
        return 2;
    }
    const bool writes = parser.isSet(historyReport) || parser.isSet(historyCsv);
    if (parser.isSet(vin) && !writes) {
        std::fputs("moltrax: --vin goes with --history-report or --history-csv\n", stderr);
        return 2;
    }
    // writeHistory takes an empty name for a file not asked for, so --history-report= would
    // otherwise write nothing and still report success.
    for (const QCommandLineOption &option : {historyReport, historyCsv})
        if (parser.isSet(option) && parser.value(option).isEmpty()) {
            std::fprintf(stderr, "moltrax: --%s needs a file name\n", qPrintable(option.names().constFirst()));
            return 2;
        }
    if (writes)
        return writeHistory(parser.value(historyReport), parser.value(historyCsv),
                            parser.isSet(vin) ? std::optional(parser.value(vin)) : std::nullopt);
    // Reached when the arguments set no option, as with a lone --.
    return std::nullopt;
}

} // namespace moltrax
