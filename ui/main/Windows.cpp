#include "ui/main/Windows.h"

#include "ui/main/frmMain2.h"
#include "ui/platform/WindowRegistry.h"

namespace moltrax {

void defineWindows(WindowRegistry &registry)
{
    registry.define<frmMain2>(QStringLiteral("frmMain2"));
}

} // namespace moltrax
