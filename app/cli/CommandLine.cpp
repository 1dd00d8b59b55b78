/*
 * Turns the program's arguments into one command or into a window to open. handleCommandLine
 * chooses the Qt application from the raw arguments, parses them, sorts the options into commands
 * of which at most one may be asked for, refuses combinations that do not fit, and converts the
 * year and the day before it calls the command's function with plain values. Help and version are
 * answered before those checks. The result is an exit status when the run is over, or nullopt when
 * the caller should go on, with the window's name set if --window gave one.
 */
#include "app/cli/CommandLine.h"

#include "app/cli/CommandSupport.h"
#include "app/cli/CostsCommand.h"
#include "app/cli/DueCommand.h"
#include "app/cli/FuelCommand.h"
#include "app/cli/HistoryCommand.h"
#include "app/cli/InvoiceCommand.h"
#include "app/cli/PartsCommand.h"

#include "ui/forms/WindowId.h"
#include "ui/platform/Platform.h"
#include "ui/platform/Text.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QGuiApplication>
#include <QRegularExpression>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace moltrax {

namespace {

// The options whose work draws pages (a report, an invoice's PDF page read as an image), and so needs fonts.
bool asksForReport(int argc, char *argv[])
{
    // Works on the raw arguments, since the application must be chosen before Qt parses them. The
    // character after the name must be a null or =: --handover is 10 characters long, so
    // --handover=a.zip has = at index 10 and counts, while --handovers has an s there and does
    // not. starts_with comes first and proves the argument long enough for that index. An option
    // that comes to draw pages has to be added to this list, or it would run without a GUI
    // application.
    for (int i = 1; i < argc; ++i)
        for (const std::string_view option : {"--history-report", "--handover", "--read-invoice"})
            if (std::string_view(argv[i]).starts_with(option) &&
                (argv[i][option.size()] == '\0' || argv[i][option.size()] == '='))
                return true;
    return false;
}

// A day as YYYY-MM-DD, and nothing else.
std::optional<std::chrono::year_month_day> isoDay(const QString &text)
{
    // The pattern holds the shape and QDate the calendar, and both must agree: 2024-2-3 fails the
    // pattern, while 2024-02-30 matches it but is no valid date. The pattern is static, so it is
    // built once.
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (!form.match(text).hasMatch() || !day.isValid())
        return std::nullopt;
    return toCalendarDay(day);
}

// A year as YYYY, from 1 to 9999.
std::optional<std::chrono::year> isoYear(const QString &text)
{
    // Four digits fit an int, so toInt cannot fail after the match. 0000 matches the pattern too
    // and is refused by name; 0024 passes and gives the year 24.
    static const QRegularExpression form(QStringLiteral("^\\d{4}$"));
    if (!form.match(text).hasMatch() || text == QStringLiteral("0000"))
        return std::nullopt;
    return std::chrono::year(text.toInt());
}

} // namespace

// window is written only when --window names a known window, and the result is then nullopt; on
// every other path it keeps the caller's value. A caller that gets nullopt therefore has to look
// at window as well.
std::optional<int> handleCommandLine(int argc, char *argv[], QString &window)
{
    // Nothing to read: the window starts without a command-line application made and thrown away first.
    if (argc <= 1)
        return std::nullopt;
    // Reading the options needs no display, so --help answers over ssh. The report needs fonts and so a GUI
    // application, but it opens no window: it always runs offscreen, so neither cron, nor ssh without a display,
    // nor a stale DISPLAY can stop it.
    const bool report = asksForReport(argc, argv);
    // Must precede the construction of QGuiApplication, which loads the platform plugin this
    // variable names. Commands that draw no pages get a QCoreApplication, which needs no such
    // plugin.
    if (report)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A local, so the application is gone when the function returns and the caller can make its
    // own: Qt allows one at a time. It is also destroyed before argc, which Qt keeps by reference.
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
                       "files in the Moltrax folder and ends, without opening a window; with --due, --due-csv or "
                       "--due-ics, what maintenance is due next; with --costs or --costs-csv, what it has cost; with "
                       "--parts or --parts-csv, what the tyres and other wearing parts have done and have left; with "
                       "--read-invoice, the fields of a shop's invoice."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption historyReport(
        QStringLiteral("history-report"),
        QStringLiteral("Write the service history of every motorcycle (or of the one --vin names) as a PDF file; "
                       "- writes it to standard output."),
        QStringLiteral("FILE.pdf"));
    const QCommandLineOption historyCsv(
        QStringLiteral("history-csv"),
        QStringLiteral("Write the same services as CSV for spreadsheets: UTF-8, a header row, one row a service; "
                       "- writes it to standard output."),
        QStringLiteral("FILE.csv"));
    const QCommandLineOption vin(QStringLiteral("vin"), QStringLiteral("Only the motorcycle with this VIN."),
                                 QStringLiteral("VIN"));
    const QCommandLineOption due(QStringLiteral("due"),
                                 QStringLiteral("Show what maintenance is due next for every motorcycle (or the one "
                                                "--vin names), by miles and by months."));
    const QCommandLineOption dueCsvFile(
        QStringLiteral("due-csv"),
        QStringLiteral("Write the due list as CSV: UTF-8, a header row, one row an item; - writes it to standard "
                       "output."),
        QStringLiteral("FILE.csv"));
    const QCommandLineOption dueIcsFile(
        QStringLiteral("due-ics"),
        QStringLiteral("Write what is due as a calendar that phones and desktop calendars import; - writes it to "
                       "standard output."),
        QStringLiteral("FILE.ics"));
    const QCommandLineOption today(QStringLiteral("today"),
                                   QStringLiteral("Work out what is due (or check an invoice's date) as on this day "
                                                  "instead of today."),
                                   QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption fuelCsv(
        QStringLiteral("fuel-csv"),
        QStringLiteral("Write every fill-up of the fuel log (or of the motorcycle --vin names) as CSV, with the "
                       "economy of each; - writes it to standard output."),
        QStringLiteral("FILE.csv"));
    const QCommandLineOption importFuelFile(
        QStringLiteral("import-fuel"),
        QStringLiteral("Add the fill-ups of another fuel tracker's CSV export to the fuel log of the motorcycle "
                       "--vin or --bike names."),
        QStringLiteral("FILE.csv"));
    const QCommandLineOption bike(QStringLiteral("bike"),
                                  QStringLiteral("The motorcycle without a VIN that --import-fuel adds to."),
                                  QStringLiteral("YEAR MAKE MODEL"));
    const QCommandLineOption notifyDue(QStringLiteral("notify-due"),
                                       QStringLiteral("Remind through a desktop notification of maintenance that has "
                                                      "come due since the last reminder, and end."));
    const QCommandLineOption costs(QStringLiteral("costs"),
                                   QStringLiteral("Show what every motorcycle (or the one --vin names) has cost: by "
                                                  "category, in all, a mile or km, and the cost of owning it."));
    const QCommandLineOption costsCsvFile(
        QStringLiteral("costs-csv"),
        QStringLiteral("Write every cost (service lines, expenses, fill-ups) as CSV: UTF-8, a header row, one row a "
                       "cost; - writes it to standard output."),
        QStringLiteral("FILE.csv"));
    const QCommandLineOption handover(
        QStringLiteral("handover"),
        QStringLiteral("Write what a buyer gets with the motorcycle (or every one): the service history as a PDF, "
                       "the services, fill-ups and costs as CSV, in one zip archive; - writes it to standard "
                       "output."),
        QStringLiteral("FILE.zip"));
    const QCommandLineOption withReceipts(
        QStringLiteral("with-receipts"),
        QStringLiteral("Put the receipts of the services, expenses and fill-ups after the history, a page each."));
    const QCommandLineOption year(QStringLiteral("year"), QStringLiteral("Only the costs of this year."),
                                  QStringLiteral("YYYY"));
    const QCommandLineOption parts(
        QStringLiteral("parts"), QStringLiteral("Show the tyres, chain and other wearing parts of every motorcycle (or "
                                                "the one --vin names): the distance and age of each, its life "
                                                "used and when it will be done; then those taken off, best first."));
    const QCommandLineOption partsCsvFile(
        QStringLiteral("parts-csv"),
        QStringLiteral("Write the same parts as CSV: UTF-8, a header row, one row a part; - writes it to standard "
                       "output."),
        QStringLiteral("FILE.csv"));
    QStringList windowNames;
    for (const StartWindow &start : startWindows)
        windowNames << QLatin1String(start.name);
    const QCommandLineOption windowOption(
        QStringLiteral("window"),
        QStringLiteral("Open this window of Moltrax: %1 (the maintenance plan, the fuel log, the costs); in the "
                       "Moltrax that runs already, else in one started with it.")
            .arg(windowNames.join(QStringLiteral(", "))),
        QStringLiteral("NAME"));
    const QCommandLineOption readInvoiceFile(
        QStringLiteral("read-invoice"),
        QStringLiteral("Read a shop's invoice (a photo, a scan or a PDF) on this computer and print the fields found "
                       "in it (shop, date, VIN, odometer, lines, tax, total...) as one JSON object."),
        QStringLiteral("FILE"));
    // The parser knows only the options added here: one that is declared above but left out would
    // be refused as unknown when given.
    parser.addOptions({historyReport, historyCsv,     vin,   due,          dueCsvFile,      dueIcsFile,   today,
                       fuelCsv,       importFuelFile, bike,  notifyDue,    costs,           costsCsvFile, year,
                       handover,      withReceipts,   parts, partsCsvFile, readInvoiceFile, windowOption});
    // parse leaves errors, --help and --version to this function, where process would print and
    // end the program itself. It comes before the help check, so an unknown option next to --help
    // is still a usage error.
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "moltrax: %s\nTry 'moltrax --help' for the options.\n", qPrintable(parser.errorText()));
        return exitUsage;
    }
    // Answered before the options are checked against each other, so --help --bike X prints the
    // help and succeeds, though --bike X alone is refused.
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return exitSuccess;
    }
    if (parser.isSet(version)) {
        std::printf("moltrax %s\n", MOLTRAX_VERSION);
        return exitSuccess;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "moltrax: unexpected argument '%s'\nTry 'moltrax --help' for the options.\n",
                     qPrintable(parser.positionalArguments().constFirst()));
        return exitUsage;
    }
    // Each flag stands for one command, not one option: --due, --due-csv and --due-ics set the
    // same flag, so they can be given together and share one call.
    const bool writes = parser.isSet(historyReport) || parser.isSet(historyCsv);
    const bool dueAsked = parser.isSet(due) || parser.isSet(dueCsvFile) || parser.isSet(dueIcsFile);
    const bool fuelExport = parser.isSet(fuelCsv);
    const bool fuelImport = parser.isSet(importFuelFile);
    const bool reminds = parser.isSet(notifyDue);
    const bool costsAsked = parser.isSet(costs) || parser.isSet(costsCsvFile);
    const bool handoverAsked = parser.isSet(handover);
    const bool partsAsked = parser.isSet(parts) || parser.isSet(partsCsvFile);
    const bool invoiceAsked = parser.isSet(readInvoiceFile);
    // Handled first and apart, because it asks for a window and not for a command. The list covers
    // every other option but help and version, which have returned by now; a new option must be
    // added to it, or --window would silently ignore it.
    if (parser.isSet(windowOption)) {
        if (writes || dueAsked || fuelExport || fuelImport || reminds || costsAsked || handoverAsked || partsAsked ||
            invoiceAsked || parser.isSet(vin) || parser.isSet(bike) || parser.isSet(today) ||
            parser.isSet(withReceipts) || parser.isSet(year)) {
            std::fputs("moltrax: --window opens a window, and goes with no other option\n", stderr);
            return exitUsage;
        }
        if (!startWindowNamed(parser.value(windowOption))) {
            std::fprintf(stderr, "moltrax: there is no window '%s': --window opens %s\n",
                         qPrintable(parser.value(windowOption)), qPrintable(windowNames.join(QStringLiteral(", "))));
            return exitUsage;
        }
        window = parser.value(windowOption);
        return std::nullopt;
    }
    // Counts the commands asked for, each flag giving 0 or 1: --costs --parts makes 2 and is
    // refused, while --costs --costs-csv a.csv makes 1. From here on at most one flag is set,
    // which is why the order of the calls below does not matter.
    if (int(writes) + int(dueAsked) + int(fuelExport) + int(fuelImport) + int(reminds) + int(costsAsked) +
            int(handoverAsked) + int(partsAsked) + int(invoiceAsked) >
        1) {
        std::fputs("moltrax: the service history, the due list, the reminders, the fuel log's CSV, a fuel import, "
                   "the costs, the handover archive, the parts and an invoice are asked for one at a time\n",
                   stderr);
        return exitUsage;
    }
    // Catches --vin with --notify-due, with --read-invoice or with no command at all: those calls
    // take no VIN, so it would be dropped without a word.
    if (parser.isSet(vin) && !writes && !dueAsked && !fuelExport && !fuelImport && !costsAsked && !handoverAsked &&
        !partsAsked) {
        std::fputs("moltrax: --vin goes with --history-report, --history-csv, --due, --due-csv, --due-ics, "
                   "--fuel-csv, --import-fuel, --costs, --costs-csv, --handover, --parts or --parts-csv\n",
                   stderr);
        return exitUsage;
    }
    if (parser.isSet(bike) && !fuelImport) {
        std::fputs("moltrax: --bike goes with --import-fuel\n", stderr);
        return exitUsage;
    }
    // Equal means both or neither: with neither there is no motorcycle to add to, and with both
    // there would be two answers. importFuel therefore receives exactly one of the two values.
    if (fuelImport && parser.isSet(vin) == parser.isSet(bike)) {
        std::fputs("moltrax: --import-fuel needs the motorcycle: --vin VIN, or --bike \"YEAR MAKE MODEL\" for one "
                   "without a VIN\n",
                   stderr);
        return exitUsage;
    }
    // writeCosts is given a day as well, but that one comes straight from the system clock, so
    // --today is refused with the costs.
    if (parser.isSet(today) && !dueAsked && !reminds && !partsAsked && !invoiceAsked) {
        std::fputs("moltrax: --today goes with --due, --due-csv, --due-ics, --notify-due, --parts, --parts-csv or "
                   "--read-invoice\n",
                   stderr);
        return exitUsage;
    }
    if (parser.isSet(withReceipts) && !parser.isSet(historyReport)) {
        std::fputs("moltrax: --with-receipts goes with --history-report\n", stderr);
        return exitUsage;
    }
    // --costs-csv alone does not take a year; the option has to stand next to --costs.
    if (parser.isSet(year) && !parser.isSet(costs)) {
        std::fputs("moltrax: --year goes with --costs\n", stderr);
        return exitUsage;
    }
    // An empty result can mean an option not given or a malformed value, so isSet is asked again
    // to tell them apart: without --year the nullopt is passed on, while --year 24 ends here. The
    // day below is handled the same way.
    const auto yearValue = parser.isSet(year) ? isoYear(parser.value(year)) : std::nullopt;
    if (parser.isSet(year) && !yearValue) {
        std::fprintf(stderr, "moltrax: --year needs a year as YYYY, not '%s'\n", shown(parser.value(year)).c_str());
        return exitUsage;
    }
    const auto day = parser.isSet(today) ? isoDay(parser.value(today)) : std::nullopt;
    if (parser.isSet(today) && !day) {
        std::fprintf(stderr, "moltrax: --today needs a day as YYYY-MM-DD, not '%s'\n",
                     shown(parser.value(today)).c_str());
        return exitUsage;
    }
    // value gives an empty string for an option not given, so --due-csv= would look like no file
    // at all further down. It has to be caught here, where isSet still tells the two apart.
    for (const QCommandLineOption &option : {historyReport, historyCsv, dueCsvFile, dueIcsFile, fuelCsv, importFuelFile,
                                             costsCsvFile, handover, partsCsvFile, readInvoiceFile})
        if (parser.isSet(option) && parser.value(option).isEmpty()) {
            std::fprintf(stderr, "moltrax: --%s needs a file name\n", qPrintable(option.names().constFirst()));
            return exitUsage;
        }
    // Two files in one stream would run into each other. One of them may still go there:
    // --history-report - --history-csv a.csv passes.
    if (isStandardOutput(parser.value(historyReport)) && isStandardOutput(parser.value(historyCsv))) {
        std::fputs("moltrax: only one of --history-report and --history-csv can go to standard output (-)\n", stderr);
        return exitUsage;
    }
    const auto vinValue = parser.isSet(vin) ? std::optional(parser.value(vin)) : std::nullopt;
    if (fuelExport)
        return exportFuel(parser.value(fuelCsv), vinValue);
    if (fuelImport)
        return importFuel(parser.value(importFuelFile), vinValue,
                          parser.isSet(bike) ? std::optional(parser.value(bike)) : std::nullopt);
    // Without --today the system clock's date is used. A malformed day has already returned, so an
    // empty one here means only that the option was not given.
    if (invoiceAsked)
        return readInvoice({parser.value(readInvoiceFile), day ? *day : toCalendarDay(systemNow().date())});
    if (handoverAsked)
        return writeHandover(parser.value(handover), vinValue);
    if (costsAsked) {
        // --costs itself prints to standard output and so takes the place that - would need;
        // --costs --costs-csv a.csv passes. The parts below follow the same rule.
        if (parser.isSet(costs) && isStandardOutput(parser.value(costsCsvFile))) {
            std::fputs("moltrax: only one of --costs and --costs-csv - can go to standard output\n", stderr);
            return exitUsage;
        }
        return writeCosts(
            {parser.isSet(costs), parser.value(costsCsvFile), vinValue, yearValue, toCalendarDay(systemNow().date())});
    }
    if (partsAsked) {
        if (parser.isSet(parts) && isStandardOutput(parser.value(partsCsvFile))) {
            std::fputs("moltrax: only one of --parts and --parts-csv - can go to standard output\n", stderr);
            return exitUsage;
        }
        return writeParts({parser.isSet(parts), parser.value(partsCsvFile), vinValue,
                           day ? *day : toCalendarDay(systemNow().date())});
    }
    if (reminds)
        return sendDueReminders(day ? *day : toCalendarDay(systemNow().date()));
    if (dueAsked) {
        // Three outputs can compete here, so they are counted: --due-csv - --due-ics - makes 2 and
        // is refused, --due --due-csv a.csv makes 1 and passes, and --due-csv a.csv --due-ics
        // b.ics makes 0.
        const int toStandardOutput = int(parser.isSet(due)) + int(isStandardOutput(parser.value(dueCsvFile))) +
                                     int(isStandardOutput(parser.value(dueIcsFile)));
        if (toStandardOutput > 1) {
            std::fputs("moltrax: only one of --due, --due-csv - and --due-ics - can go to standard output\n", stderr);
            return exitUsage;
        }
        return writeDue({parser.isSet(due), parser.value(dueCsvFile), parser.value(dueIcsFile), vinValue,
                         day ? *day : toCalendarDay(systemNow().date())});
    }
    if (writes)
        return writeHistory(parser.value(historyReport), parser.value(historyCsv), vinValue,
                            parser.isSet(withReceipts));
    // Reached with arguments that ask for nothing, such as a lone --; window is unchanged, so the
    // result is the same as for a start without arguments.
    return std::nullopt;
}

} // namespace moltrax
