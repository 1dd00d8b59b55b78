#pragma once

class QWidget;

namespace moltrax {

// Places a window inside the available area of the screen it opens on. A window that fits keeps its size and
// every control's place; one larger than the area is made as large as the area, and its form scrolls inside it
// with each control where it was. Call once, before the window is first shown.
void fitToScreen(QWidget *window);

} // namespace moltrax
