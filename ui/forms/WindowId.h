#pragma once

#include <QString>

namespace moltrax {

// One constant per window of the program. Windows ask for each other through these, so no window folder needs
// another's headers; the program's window list maps each to its class.
enum class WindowId {
    frmMain2,
    frmService,
    frmServiceCalculator,
    frmServiceDate,
    frmTrip,
    frmCustom,
    frmBeforeAfter,
    frmEngine,
    frmBrakes,
    frmTransmission,
    frmElectrical,
    frmChassis,
    frmLubrication,
    frmMaintenancePlan,
    frmFuelLog,
    frmServiceCosts,
    frmCosts,
};

// The window's object name, the same as its constant.
QString windowName(WindowId id);

} // namespace moltrax
