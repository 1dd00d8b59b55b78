#pragma once

#include <string>

namespace moltrax {

// What a window that asks for an import (the fuel log, the costs) tells the import window, and what it learns
// back: set each time it asks.
struct ImportRequest {
    std::string bikeKey;    // the motorcycle in hand, as FuelBike::key gives it: a file of one vehicle goes to it
    bool committed = false; // the import was written, so the asking window reads its files again
};

} // namespace moltrax
