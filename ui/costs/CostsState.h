#pragma once

namespace moltrax {

// What the Costs window keeps between its openings: the period last shown.
struct CostsState {
    int period = 0; // the index of the period box
};

} // namespace moltrax
