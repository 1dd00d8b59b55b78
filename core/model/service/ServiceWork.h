#pragma once

#include "core/model/service/ServiceFile.h"

#include <array>
#include <string_view>

namespace moltrax {

// The five jobs of the service manager, in the order of its window.
enum class ServiceWork { OilChange, AirFilter, SparkPlugs, Transmission, RegularService };
inline constexpr std::array<ServiceWork, 5> allServiceWork = {ServiceWork::OilChange, ServiceWork::AirFilter,
                                                              ServiceWork::SparkPlugs, ServiceWork::Transmission,
                                                              ServiceWork::RegularService};
std::string_view serviceWorkName(ServiceWork work); // "Oil change"
// Only a ticked box counts; a greyed or unreadable one does not.
bool didWork(const ServiceRecord &record, ServiceWork work);

} // namespace moltrax
