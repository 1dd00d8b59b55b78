#pragma once

#include "core/model/fuel/FuelLog.h"

#include <cstdint>

namespace moltrax {

// What another window asks of the costs window, reached through the registry without knowing its class: the
// parts window keeps a part's price as an expense, whose receipts are attached there.
class CostsWindow {
public:
    // Shows the motorcycle's costs of all time with that expense chosen, its receipts beside it.
    virtual void chooseExpense(const FuelBike &bike, std::uint64_t expense) = 0;

protected:
    ~CostsWindow() = default;
};

} // namespace moltrax
