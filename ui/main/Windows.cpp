/*
 * Tells the registry how to make the main window and the six guides, whose factories refer to
 * table rows that outlive them.
 */
#include "ui/main/Windows.h"

#include "ui/main/GuideWindow.h"
#include "ui/main/frmMain2.h"
#include "ui/platform/WindowRegistry.h"

namespace moltrax {

void defineWindows(WindowRegistry &registry)
{
    registry.define<frmMain2>(QStringLiteral("frmMain2"));
    for (const GuideDefinition &guide : guideDefinitions)
        registry.define(QString::fromLatin1(guide.window),
                        [&guide](WindowRegistry &r) { return new GuideWindow(r, guide); });
}

} // namespace moltrax
