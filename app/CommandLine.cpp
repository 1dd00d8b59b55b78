#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace moltrax {

std::optional<int> handleCommandLine(int argc, char *argv[])
{
    // A plain application object is enough to read the options; it needs no display, so --help answers over ssh.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("moltrax"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MOLTRAX_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Moltrax keeps your own motorcycle maintenance records: projects with their pictures and "
                       "custom work, service files, the service schedule, a service alert and gas mileage."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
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
    return std::nullopt;
}

} // namespace moltrax
