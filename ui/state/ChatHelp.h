#pragma once

#include <QString>

namespace moltrax {

// The address of the chat help page, shown by the main window's chat tab and by the gas mileage tool. The host
// sits under a reserved domain so no user's traffic reaches a stranger's site.
inline const QString chatHelpUrl = QStringLiteral("https://chat.moltrax.invalid/chathelp/default.asp");

} // namespace moltrax
