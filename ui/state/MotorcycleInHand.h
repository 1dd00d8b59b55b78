#pragma once

#include "ui/state/OpenProject.h"
#include "ui/state/OpenServiceFile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace moltrax {

// The motorcycle that a window about one motorcycle (the plan, the fuel log, the costs) showed last.
struct ShownMotorcycle {
    std::string key; // as motorcycleKey gives it; empty: none yet
};

// A motorcycle such a window lists, as its services name it.
struct ListedMotorcycle {
    std::string vin;
    std::string year;
    std::string make;
    std::string model;
};

template <class Bike> std::vector<ListedMotorcycle> listedMotorcycles(const std::vector<Bike> &bikes)
{
    std::vector<ListedMotorcycle> listed;
    for (const Bike &bike : bikes)
        listed.push_back({bike.vin, bike.year, bike.make, bike.model});
    return listed;
}

// Which of `bikes` such a window opens on, the motorcycle in hand: that of the service file open in the service
// manager, else that of the project open in the main window (by year, make and model: a project has no VIN), else
// the one shown last; nullopt when none of them is listed.
std::optional<std::size_t> motorcycleInHand(const std::vector<ListedMotorcycle> &bikes, const OpenServiceFile &service,
                                            const OpenProject &project, const ShownMotorcycle &shown);

} // namespace moltrax
