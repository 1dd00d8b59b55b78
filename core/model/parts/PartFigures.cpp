#include "core/model/parts/PartFigures.h"

namespace moltrax {

DefaultLife defaultLife(PartKind)
{
    return {};
}
std::optional<double> ridingRate(std::span<const DistanceReading>)
{
    return std::nullopt;
}
std::optional<OdometerAt> odometerOn(std::chrono::year_month_day, std::span<const DistanceReading>,
                                     std::optional<double>)
{
    return std::nullopt;
}
PartDistance partDistance(std::span<const Fitment>, std::span<const DistanceReading>, std::optional<double>,
                          DistanceUnit, std::chrono::year_month_day)
{
    return {};
}
PartDistance partDistanceUntil(std::span<const Fitment>, const PartOdometer &, std::span<const DistanceReading>,
                               std::optional<double>, DistanceUnit)
{
    return {};
}
std::string_view lifeRuleSymbol(LifeRule)
{
    return {};
}
std::string lifeRuleText(LifeRule, std::string_view, std::size_t)
{
    return {};
}
std::string_view lifeMeasureSymbol(LifeMeasure)
{
    return {};
}
std::vector<PartFigures> partFigures(std::span<const Part *const> parts, std::span<const KindLife>,
                                     std::span<const DistanceReading>, DistanceUnit, std::chrono::year_month_day)
{
    std::vector<PartFigures> figures(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i)
        figures[i].part = parts[i]->id;
    return figures;
}
std::vector<const PartFigures *> removedBestFirst(std::span<const Part *const>, std::span<const PartFigures>,
                                                  std::string_view)
{
    return {};
}

} // namespace moltrax
