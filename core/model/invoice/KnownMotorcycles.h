#pragma once

#include "core/model/fuel/FuelLog.h"
#include "core/model/history/ServiceHistoryGrouping.h"
#include "core/model/invoice/InvoiceFields.h"

#include <filesystem>
#include <vector>

namespace moltrax {

// The motorcycles of the service history, each with its earliest date and highest odometer reading among its
// services and its fill-ups, and then the bikes only the fuel log knows. Fill-up readings are taken in the unit they
// were entered in, as the service files' readings carry none.
std::vector<KnownMotorcycle> knownMotorcycles(const ServiceHistory &history, const FuelLog &log);

// The same from the service files and fuel log of the Moltrax folder. What cannot be read is left out: the checks
// then have less to go on, and reading an invoice never fails for it.
std::vector<KnownMotorcycle> knownMotorcycles(const std::filesystem::path &moltraxFolder);

} // namespace moltrax
