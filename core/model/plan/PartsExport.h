#pragma once

#include "core/model/plan/PartsDue.h"

#include <string>

namespace moltrax {

// The parts of the status for other programs and for people. Write a file with replaceFileBytes
// (core/records/RecordWriter.h).

// RFC 4180, UTF-8, CR LF, one row a part, motorcycle by motorcycle in the file's order, with the header row
// motorcycle,vin,kind,part,on_bike,fitted,removed,removal_reason,distance,distance_unit,distance_estimated,
// age_days,date_code,date_code_age_days,expected_distance,expected_distance_rule,expected_months,
// expected_months_rule,tread_mm_per_1000,tread_distance_at_minimum,life_used_percent,life_used_by,due_odometer,
// age_limit_date,estimated_date,state
// (docs/parts.md): ISO 8601 dates, whole distances in the motorcycle's unit, an empty field where there is none.
std::string partsStatusCsv(const PartsStatus &status);

// The status as aligned text for a terminal: each motorcycle with its last reading and riding rate, the parts on
// it with their figures, then those taken off, best first within each kind.
std::string partsStatusText(const PartsStatus &status);

} // namespace moltrax
