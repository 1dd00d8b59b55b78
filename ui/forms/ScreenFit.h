#pragma once

class QScreen;
class QWidget;

namespace moltrax {

// Places a window inside the available area of the screen it opens on. A window that fits keeps its size and
// every control's place. A window laid out with Qt layouts that is larger than the area is made as large as the
// area, and its layout gives each control its share; only when even its smallest layout does not fit does its
// form scroll, growing with the window. Any other window larger than the area is made as large as the area, and
// its form scrolls inside it with each control where it was. Call once, before the window is first shown.
void fitToScreen(QWidget *window);

// Makes a window laid out with Qt layouts no larger than the available area of `screen` less the frame the desktop
// puts around it, as far as its layout lets it shrink; it is not moved. For a dialog, which Qt places over its
// parent and inside that screen when it is shown. False when its smallest layout is still larger than the area.
bool fitSizeToScreen(QWidget *window, const QScreen *screen);

} // namespace moltrax
