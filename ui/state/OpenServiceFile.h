#pragma once

#include <QString>

namespace moltrax {

// The service file the service manager has open, as the windows about one service (its costs) read it: set each
// time the service manager asks for such a window, so they never read it out of another window's boxes.
struct OpenServiceFile {
    QString folder;   // the service folder
    QString fileName; // name and extension, no folder; empty when no file is open
    // The motorcycle as the file's boxes name it.
    QString vin;
    QString year;
    QString make;
    QString model;
    QString date; // as typed in its date box
};

} // namespace moltrax
