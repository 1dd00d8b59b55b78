#pragma once

namespace moltrax {

class WindowRegistry;

// Makes every window of the program known to the registry by its constant.
void defineWindows(WindowRegistry &registry);

} // namespace moltrax
