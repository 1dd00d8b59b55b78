#pragma once

#include <string>

namespace moltrax {

// What the Costs window keeps between its openings: the motorcycle and period last shown.
struct CostsState {
    std::string bikeKey;
    int period = 0; // the index of the period box
};

} // namespace moltrax
