#pragma once

#include <QString>

#include <optional>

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
    frmImport,
    frmParts,
    frmInvoiceReview,
};

// The window's object name, the same as its constant.
QString windowName(WindowId id);

// The windows that `moltrax --window NAME` opens, and the desktop entry's actions with it.
struct StartWindow {
    const char *name; // "plan"
    WindowId id;
};
inline constexpr StartWindow startWindows[] = {
    {"plan", WindowId::frmMaintenancePlan},
    {"fuel", WindowId::frmFuelLog},
    {"costs", WindowId::frmCosts},
    {"parts", WindowId::frmParts},
};
std::optional<WindowId> startWindowNamed(const QString &name);

} // namespace moltrax
