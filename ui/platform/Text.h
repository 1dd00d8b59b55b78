#pragma once

#include <QString>

#include <filesystem>
#include <string>

namespace moltrax {

inline std::string toStd(const QString &text)
{
    return text.toStdString();
}

inline QString toQ(const std::string &text)
{
    return QString::fromStdString(text);
}

inline std::filesystem::path toPath(const QString &text)
{
    return std::filesystem::path(text.toStdU16String());
}

inline QString toQ(const std::filesystem::path &path)
{
    return QString::fromStdU16String(path.u16string());
}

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
