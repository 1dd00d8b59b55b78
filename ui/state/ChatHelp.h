#pragma once

#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QUrl>

namespace moltrax {

// Moltrax's own help page, carried inside the program so that it shows without a network.
inline const QString helpPageUrl = QStringLiteral("qrc:/help/moltrax.html");

// The program's settings: one file in the user's configuration folder ("~/.config/Moltrax/moltrax.conf"), looked
// up on each use rather than once a process as QSettings would.
inline QString programSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Moltrax/moltrax.conf");
}

// The page the chat tab and the gas mileage tool show: the "chat/address" setting, else the help page. An address
// that cannot be read as one falls back to the help page too.
inline QUrl chatAddress()
{
    const QSettings settings(programSettingsFile(), QSettings::IniFormat);
    const QUrl set = QUrl::fromUserInput(settings.value(QStringLiteral("chat/address")).toString().trimmed());
    return set.isValid() && !set.isEmpty() ? set : QUrl(helpPageUrl);
}

} // namespace moltrax
