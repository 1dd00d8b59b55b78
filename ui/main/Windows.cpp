#include "ui/main/Windows.h"

#include "ui/main/frmMain2.h"
#include "ui/platform/WindowRegistry.h"
#include "ui/service/frmService.h"
#include "ui/service/frmServiceCalculator.h"

namespace moltrax {

void defineWindows(WindowRegistry &registry)
{
    registry.define<frmMain2>(QStringLiteral("frmMain2"));
    registry.define<frmService>(QStringLiteral("frmService"));
    registry.define<frmServiceCalculator>(QStringLiteral("frmServiceCalculator"));
}

} // namespace moltrax
