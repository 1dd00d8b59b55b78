#pragma once

class QWidget;

namespace moltrax {

// The keys as riders know them from other desktop programs: Enter and Return click the focused button, and Tab
// and Shift+Tab leave every text box, multi-line ones too, instead of typing a tab into the record.
void useDesktopKeys(QWidget *window);

} // namespace moltrax
