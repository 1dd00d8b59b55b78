#pragma once

#include <QString>

#include <string>

namespace moltrax {

// Stored texts keep line breaks as CR LF; text boxes use LF alone.
inline std::string toStored(const QString &boxText)
{
    QString text = boxText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text.toStdString();
}

inline QString fromStored(const std::string &stored)
{
    QString text = QString::fromStdString(stored);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace moltrax
