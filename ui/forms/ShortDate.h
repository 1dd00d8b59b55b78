#pragma once

#include <QDate>
#include <QString>

namespace moltrax {

// A date in the user's short date format, always with the year in full ("8/11/2012" where the format is month,
// day, year): a caption or a saved report with two year digits could be read as another century.
QString shortDate(const QDate &date);

} // namespace moltrax
