#pragma once

#include "core/model/gas/GasCalculation.h"
#include "core/model/gas/GasReport.h"
#include "core/model/alert/ServiceAlert.h"
#include "core/records/Value.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

// Readable failures: gtest would otherwise print these core types as raw bytes. Each sits in the type's own
// namespace, where gtest looks for it.
namespace moltrax {

inline void PrintTo(const Value &value, std::ostream *out)
{
    static constexpr const char *kinds[] = {"None", "Text", "Number", "DateTime"};
    *out << kinds[static_cast<int>(value.kind())];
    if (!value.isNone())
        *out << "(" << testing::PrintToString(displayText(value)) << ")";
}

inline void PrintTo(const GasCalculation &c, std::ostream *out)
{
    *out << "{" << testing::PrintToString(c.distanceText) << ", " << testing::PrintToString(c.mileageText) << "}";
}

inline void PrintTo(const GasReportFields &f, std::ostream *out)
{
    *out << "{";
    for (const std::string *field : {&f.title, &f.date, &f.spacer, &f.lead, &f.distance, &f.milesIs, &f.mileage,
                                     &f.unit, &f.firstOdometer, &f.secondOdometer, &f.gallons})
        *out << testing::PrintToString(*field) << " ";
    *out << "}";
}

inline void PrintTo(const ServiceAlert &a, std::ostream *out)
{
    *out << "{" << testing::PrintToString(a.dateText) << ", " << testing::PrintToString(a.message) << "}";
}

} // namespace moltrax
