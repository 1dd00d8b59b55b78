#include "core/model/parts/Parts.h"

#include "core/model/common/AsciiText.h"

#include <algorithm>

namespace moltrax {

std::optional<PartKind> builtInPartKind(std::string_view kind)
{
    const auto it = std::ranges::find(partKinds, kind, &PartKindInfo::symbol);
    if (it == partKinds.end())
        return std::nullopt;
    return it->kind;
}

std::string_view partKindSymbol(PartKind kind)
{
    return partKinds[static_cast<std::size_t>(kind)].symbol;
}

std::string_view partKindName(std::string_view kind)
{
    const auto it = std::ranges::find(partKinds, kind, &PartKindInfo::symbol);
    return it == partKinds.end() ? kind : it->name;
}

bool samePartKind(std::string_view a, std::string_view b)
{
    return ascii::folded(a) == ascii::folded(b);
}

bool isTyre(std::string_view kind)
{
    const auto it = std::ranges::find(partKinds, kind, &PartKindInfo::symbol);
    return it != partKinds.end() && it->tyre;
}

std::string_view removalReasonSymbol(RemovalReason)
{
    return {};
}
std::optional<RemovalReason> removalReasonFromSymbol(std::string_view)
{
    return std::nullopt;
}
std::string_view treadUnitSymbol(TreadUnit)
{
    return {};
}
std::optional<TreadUnit> treadUnitFromSymbol(std::string_view)
{
    return std::nullopt;
}
double treadMillimetres(double depth, TreadUnit)
{
    return depth;
}

std::string Part::title() const
{
    return std::string(partKindName(kind)) + ": " + name;
}

std::optional<PartOdometer> Part::firstFitted() const
{
    if (fitments.empty())
        return std::nullopt;
    return fitments.front().on;
}

std::optional<std::chrono::year_month_day> Part::lastRecorded() const
{
    return std::nullopt;
}
std::optional<std::chrono::year_month_day> dateCodeDay(std::string_view)
{
    return std::nullopt;
}

Part *PartsList::find(std::uint64_t)
{
    return nullptr;
}
const Part *PartsList::find(std::uint64_t) const
{
    return nullptr;
}
std::vector<const Part *> PartsList::of(const FuelBike &) const
{
    return {};
}
const Part *PartsList::fittedNow(const FuelBike &, std::string_view) const
{
    return nullptr;
}
std::vector<std::string> PartsList::kindsOf(const FuelBike &) const
{
    return {};
}
const KindLife *PartsList::lifeOf(const FuelBike &, std::string_view) const
{
    return nullptr;
}

std::optional<std::string> partFault(const Part &)
{
    return std::nullopt;
}

std::expected<std::uint64_t, std::string> fitNewPart(PartsList &, Part, const PartOdometer &, RemovalReason)
{
    return std::unexpected(std::string("Not yet."));
}
std::expected<void, std::string> takeOffPart(PartsList &, std::uint64_t, const PartOdometer &, RemovalReason)
{
    return std::unexpected(std::string("Not yet."));
}
std::expected<void, std::string> refitPart(PartsList &, std::uint64_t, const PartOdometer &, RemovalReason)
{
    return std::unexpected(std::string("Not yet."));
}
std::expected<void, std::string> addTreadReading(PartsList &, std::uint64_t, const TreadReading &)
{
    return std::unexpected(std::string("Not yet."));
}
std::expected<void, std::string> setPartLife(PartsList &, std::uint64_t, const PartLife &)
{
    return std::unexpected(std::string("Not yet."));
}
std::expected<void, std::string> setKindLife(PartsList &, const FuelBike &, std::string_view, const PartLife &)
{
    return std::unexpected(std::string("Not yet."));
}
std::expected<void, std::string> editPart(PartsList &, const Part &)
{
    return std::unexpected(std::string("Not yet."));
}
bool removePart(PartsList &, std::uint64_t)
{
    return false;
}

std::string partsCsv(const PartsList &)
{
    return {};
}
std::expected<PartsList, std::string> parsePartsList(std::string_view)
{
    return PartsList{};
}
std::expected<PartsList, FileError> readPartsList(const std::filesystem::path &)
{
    return PartsList{};
}
std::expected<void, FileError> writePartsList(const std::filesystem::path &, const PartsList &)
{
    return {};
}
std::expected<PartsList, FileError> changePartsList(const std::filesystem::path &,
                                                    const std::function<bool(PartsList &)> &)
{
    return PartsList{};
}
std::expected<std::optional<std::uint64_t>, FileError> setPartPrice(const std::filesystem::path &, std::uint64_t,
                                                                    const std::optional<Money> &)
{
    return std::nullopt;
}
std::optional<ReceiptRecord> partReceiptRecord(const Part &)
{
    return std::nullopt;
}

} // namespace moltrax
