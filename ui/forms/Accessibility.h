#pragma once

#include <QString>

class QWidget;

namespace moltrax {

// Gives every control of a window that has no name of its own a name a screen reader can say: a box takes the
// caption of the label beside or above it (and that label becomes its buddy), a button or check box its caption,
// a picture its tool tip. Runs once when the window loads; names a window sets itself are kept.
void nameControls(QWidget *window);

// A caption as it is spoken: no "&" marks, no closing colon, blanks folded, an all-capitals caption in ordinary
// capitals ("SHOP/DEALERSHIP" becomes "Shop/Dealership").
QString spokenName(const QString &caption);

} // namespace moltrax
