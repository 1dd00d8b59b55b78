#pragma once

class QAbstractItemView;
class QWidget;

namespace moltrax {

// A list cell too narrow for its text shows it cut with "..."; its tooltip then shows the whole text. A cell with
// a tooltip of its own keeps it.
void tipCutText(QAbstractItemView *view);

// The same for every list of a window.
void tipCutTextIn(QWidget *window);

} // namespace moltrax
