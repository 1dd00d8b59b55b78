/*
 * Translates between window ids and two separate sets of names. One direction gives each id the
 * spelling of its constant, as used for object names; the other takes the short words of the
 * startWindows table, so "frmFuelLog" is no start name though "fuel" leads to that window.
 */
#include "ui/forms/WindowId.h"

namespace moltrax {

QString windowName(WindowId id)
{
    // Without a default label, a compiler that warns of unhandled enum values can point out a
    // constant added without its name here.
    switch (id) {
    case WindowId::frmMain2:
        return QStringLiteral("frmMain2");
    case WindowId::frmService:
        return QStringLiteral("frmService");
    case WindowId::frmServiceCalculator:
        return QStringLiteral("frmServiceCalculator");
    case WindowId::frmServiceDate:
        return QStringLiteral("frmServiceDate");
    case WindowId::frmTrip:
        return QStringLiteral("frmTrip");
    case WindowId::frmCustom:
        return QStringLiteral("frmCustom");
    case WindowId::frmBeforeAfter:
        return QStringLiteral("frmBeforeAfter");
    case WindowId::frmEngine:
        return QStringLiteral("frmEngine");
    case WindowId::frmBrakes:
        return QStringLiteral("frmBrakes");
    case WindowId::frmTransmission:
        return QStringLiteral("frmTransmission");
    case WindowId::frmElectrical:
        return QStringLiteral("frmElectrical");
    case WindowId::frmChassis:
        return QStringLiteral("frmChassis");
    case WindowId::frmLubrication:
        return QStringLiteral("frmLubrication");
    case WindowId::frmMaintenancePlan:
        return QStringLiteral("frmMaintenancePlan");
    case WindowId::frmFuelLog:
        return QStringLiteral("frmFuelLog");
    case WindowId::frmServiceCosts:
        return QStringLiteral("frmServiceCosts");
    case WindowId::frmCosts:
        return QStringLiteral("frmCosts");
    case WindowId::frmImport:
        return QStringLiteral("frmImport");
    case WindowId::frmParts:
        return QStringLiteral("frmParts");
    case WindowId::frmInvoiceReview:
        return QStringLiteral("frmInvoiceReview");
    }
    // Reached only by a value outside the listed constants, which gets a null string.
    return {};
}

std::optional<WindowId> startWindowNamed(const QString &name)
{
    // The match is exact, case included: "plan" gives frmMaintenancePlan, while "Plan" gives
    // nothing.
    for (const StartWindow &window : startWindows)
        if (name == QLatin1String(window.name))
            return window.id;
    return std::nullopt;
}

} // namespace moltrax
