#pragma once

#include "core/model/history/ServiceHistoryGrouping.h"

#include <string>

namespace moltrax {

// The services as CSV (RFC 4180) for spreadsheets: valid UTF-8, a header row, one row a service in report order,
// every row ended by CR LF. File names are written as printableName shows them: a folder may hold any bytes.
std::string serviceHistoryCsv(const ServiceHistory &history);

} // namespace moltrax
