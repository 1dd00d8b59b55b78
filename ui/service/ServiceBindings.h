#pragma once

#include "core/model/service/ServiceFile.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace moltrax {

// The service manager's boxes and the fields of the service record, in file order: a text box holds a text field,
// a check box a tick. Load, save and the tests all walk this one table.
using ServiceText = std::string ServiceRecord::*;
using ServiceTick = std::optional<std::int16_t> ServiceRecord::*;

struct ServiceBinding {
    const char *control;
    std::variant<ServiceText, ServiceTick> field;
};

inline const std::array<ServiceBinding, 17> serviceBindings = {{
    {"txtDealerAddress", &ServiceRecord::dealerAddress},
    {"txtYear", &ServiceRecord::year},
    {"txtMake", &ServiceRecord::make},
    {"txtModel", &ServiceRecord::model},
    {"txtVin", &ServiceRecord::vin},
    {"txtLicence", &ServiceRecord::licencePlate},
    {"chkOil", &ServiceRecord::oilChange},
    {"chkFilter", &ServiceRecord::airFilter},
    {"chkPlugs", &ServiceRecord::sparkPlugs},
    {"chkTransmission", &ServiceRecord::transmission},
    {"chkService", &ServiceRecord::regularService},
    {"txtOdometer", &ServiceRecord::odometer},
    {"txtDate", &ServiceRecord::date},
    {"txtFax", &ServiceRecord::fax},
    {"txtDealerPhone", &ServiceRecord::phone},
    {"txtDealership", &ServiceRecord::dealership},
    {"txtNotes", &ServiceRecord::notes},
}};

} // namespace moltrax
