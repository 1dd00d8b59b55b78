#pragma once

#include "core/model/ServiceHistoryGrouping.h"

#include <string>

namespace moltrax {

// The services as CSV (RFC 4180) for spreadsheets: UTF-8, a header row, one row a service in report order,
// every row ended by CR LF.
std::string serviceHistoryCsv(const ServiceHistory &history);

} // namespace moltrax
