#pragma once

#include <QTimer>
#include <QWidget>

#include <string_view>

namespace moltrax {

// Starts `reread` whenever the Moltrax folder or its file `fileName` changes, for as long as `window` lives: a
// window then reads again what the command line, another window or another Moltrax wrote.
void rereadOnChange(QWidget *window, std::string_view fileName, QTimer *reread);

} // namespace moltrax
