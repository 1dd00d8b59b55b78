/*
 * Builds fill-ups for the fuel tests and prints them when a check fails. fillUp makes a full one;
 * partial, missed and costing take a fill-up by value and return it with one field changed, so
 * they can be nested.
 */
#pragma once

#include "core/model/fuel/FuelLog.h"
#include "core/model/service/ServiceDate.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string_view>

// Fill-ups as the fuel tests write them: "2024-03-07", odometer, quantity, and the rest only where it matters.
namespace moltrax {

inline FillUp fillUp(std::string_view date, double odometer, double quantity,
                     DistanceUnit distance = DistanceUnit::Miles, VolumeUnit volume = VolumeUnit::UsGallons)
{
    FillUp f;
    // The date must be one readServiceDate accepts, as its result is dereferenced without a check.
    f.date = *readServiceDate(date);
    f.odometer = odometer;
    f.distanceUnit = distance;
    f.quantity = quantity;
    f.volumeUnit = volume;
    return f;
}

inline FillUp partial(FillUp f)
{
    f.full = false;
    return f;
}

inline FillUp missed(FillUp f)
{
    f.missed = true;
    return f;
}

inline FillUp costing(double cost, FillUp f)
{
    f.totalCost = cost;
    return f;
}

// GoogleTest finds this through the namespace of FillUp, so it must stay in moltrax.
inline void PrintTo(const FillUp &f, std::ostream *out)
{
    *out << "{" << isoDate(f.date) << " " << f.odometer << " " << unitSymbol(f.distanceUnit) << " " << f.quantity << " "
         << unitSymbol(f.volumeUnit) << (f.full ? " full" : " partial") << (f.missed ? " missed" : "") << " cost "
         << (f.totalCost ? std::to_string(*f.totalCost) : "none") << " " << testing::PrintToString(f.notes) << "}";
}

} // namespace moltrax
