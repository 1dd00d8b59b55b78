/*
 * Ties window constants to what makes their windows: a class for the forms, a function for the
 * guides. Nothing is kept here: the entries go into the caller's registry, so a new form needs its
 * own line in defineWindows.
 */
#include "app/Windows.h"

#include "ui/costs/frmCosts.h"
#include "ui/costs/frmServiceCosts.h"
#include "ui/custom/frmBeforeAfter.h"
#include "ui/custom/frmCustom.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/fuel/frmFuelLog.h"
#include "ui/imports/frmImport.h"
#include "ui/invoice/frmInvoiceReview.h"
#include "ui/main/GuideWindow.h"
#include "ui/main/frmMain2.h"
#include "ui/parts/frmParts.h"
#include "ui/plan/frmMaintenancePlan.h"
#include "ui/service/frmService.h"
#include "ui/service/frmServiceCalculator.h"
#include "ui/service/frmServiceDate.h"
#include "ui/service/frmTrip.h"

namespace moltrax {

void defineWindows(WindowRegistry &registry)
{
    registry.define<frmMain2>(WindowId::frmMain2);
    registry.define<frmService>(WindowId::frmService);
    registry.define<frmServiceCalculator>(WindowId::frmServiceCalculator);
    registry.define<frmServiceDate>(WindowId::frmServiceDate);
    registry.define<frmTrip>(WindowId::frmTrip);
    registry.define<frmCustom>(WindowId::frmCustom);
    registry.define<frmBeforeAfter>(WindowId::frmBeforeAfter);
    registry.define<frmMaintenancePlan>(WindowId::frmMaintenancePlan);
    registry.define<frmFuelLog>(WindowId::frmFuelLog);
    registry.define<frmServiceCosts>(WindowId::frmServiceCosts);
    registry.define<frmCosts>(WindowId::frmCosts);
    registry.define<frmImport>(WindowId::frmImport);
    registry.define<frmParts>(WindowId::frmParts);
    registry.define<frmInvoiceReview>(WindowId::frmInvoiceReview);
    // The guides share one class and differ by their definition. The function captures a reference
    // to the element of guideDefinitions, not a copy, so that element must live as long as the
    // registry can call the function.
    for (const GuideDefinition &guide : guideDefinitions)
        registry.define(guide.window, [&guide](WindowRegistry &r) { return new GuideWindow(r, guide); });
}

} // namespace moltrax
