#include "core/model/plan/PartsDue.h"

namespace moltrax {

std::vector<DistanceReading> partsReadings(const MotorcycleHistory *, const BikeFuelLog *, std::span<const Expense>,
                                           const MotorcyclePlan *, std::span<const Part *const>, DistanceUnit)
{
    return {};
}
BikeParts bikeParts(const PartsList &, const FuelBike &bike, const MotorcycleHistory *, const BikeFuelLog *,
                    std::span<const Expense>, const MotorcyclePlan *, DistanceUnit unit, std::chrono::year_month_day)
{
    BikeParts parts;
    parts.bike = bike;
    parts.name = bike.name();
    parts.unit = unit;
    return parts;
}
std::expected<PartsStatus, FileError> readPartsStatus(const std::filesystem::path &, std::chrono::year_month_day,
                                                      DistanceUnit, const std::optional<std::string> &)
{
    return PartsStatus{};
}
void addPartsDue(DueList &, const PartsStatus &) {}
void addPartsDue(DueList &, const std::filesystem::path &, const std::optional<std::string> &) {}

} // namespace moltrax
