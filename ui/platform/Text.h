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

} // namespace moltrax
