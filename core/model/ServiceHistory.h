#pragma once

// The service history report, one part a header: reading what was typed into the date and odometer boxes, the
// jobs done, grouping the services into motorcycles, reading the service folder, and the CSV export.
#include "core/model/ServiceDate.h"
#include "core/model/ServiceHistoryCsv.h"
#include "core/model/ServiceHistoryFolder.h"
#include "core/model/ServiceHistoryGrouping.h"
#include "core/model/ServiceOdometer.h"
#include "core/model/ServiceWork.h"
