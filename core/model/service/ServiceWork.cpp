/*
 * Gives each kind of service work its display name and finds the tick in a service record that
 * belongs to it.
 */
#include "core/model/service/ServiceWork.h"

namespace moltrax {

std::string_view serviceWorkName(ServiceWork work)
{
    switch (work) {
    case ServiceWork::OilChange:
        return "Oil change";
    case ServiceWork::AirFilter:
        return "Air filter";
    case ServiceWork::SparkPlugs:
        return "Spark plugs";
    case ServiceWork::Transmission:
        return "Transmission";
    case ServiceWork::RegularService:
        return "Regular service";
    }
    // Reached only by a value without a case above, which gets an empty name.
    return {};
}

bool didWork(const ServiceRecord &record, ServiceWork work)
{
    const std::optional<std::int16_t> *tick = nullptr;
    switch (work) {
    case ServiceWork::OilChange:
        tick = &record.oilChange;
        break;
    case ServiceWork::AirFilter:
        tick = &record.airFilter;
        break;
    case ServiceWork::SparkPlugs:
        tick = &record.sparkPlugs;
        break;
    case ServiceWork::Transmission:
        tick = &record.transmission;
        break;
    case ServiceWork::RegularService:
        tick = &record.regularService;
        break;
    }
    // An optional without a value never equals 1, so an unreadable tick counts as work not done,
    // just like 0 or another number. A work value without a case leaves tick null and gives false.
    return tick && *tick == 1;
}

} // namespace moltrax
