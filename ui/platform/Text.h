/*
 * Converts strings, paths and dates between Qt's types and the standard library's, with strings
 * crossing as UTF-8 and paths as UTF-16.
 */
#pragma once

#include <QDate>
#include <QString>

#include <chrono>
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

// A day as the core counts days.
inline std::chrono::year_month_day toCalendarDay(QDate day)
{
    // A null QDate gives 0 for each part, so the result is 0/0/0 and its ok() is false.
    return {std::chrono::year(day.year()), std::chrono::month(static_cast<unsigned>(day.month())),
            std::chrono::day(static_cast<unsigned>(day.day()))};
}

} // namespace moltrax
