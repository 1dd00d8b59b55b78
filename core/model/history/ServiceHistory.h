#pragma once

// The service history report, one part a header: reading what was typed into the date and odometer boxes, the
// jobs done, grouping the services into motorcycles, reading the service folder, and the CSV export.
#include "core/model/service/ServiceDate.h"
#include "core/model/history/ServiceHistoryCsv.h"
#include "core/model/history/ServiceHistoryFolder.h"
#include "core/model/history/ServiceHistoryGrouping.h"
#include "core/model/service/ServiceOdometer.h"
#include "core/model/service/ServiceWork.h"
