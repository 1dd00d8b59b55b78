#pragma once

#include "core/model/costs/CostFile.h"
#include "core/model/costs/Money.h"
#include "core/model/costs/Receipts.h"
#include "core/model/fuel/FuelLog.h"
#include "core/model/fuel/FuelUnits.h"
#include "core/records/FileError.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

// Every motorcycle's tyres, chain, sprockets, pads, battery and parts of the rider's own kinds: what was fitted
// when, taken off why, and the tread readings (docs/parts.md).
inline constexpr std::string_view partsFileName = "parts.csv";

enum class PartKind {
    FrontTyre,
    RearTyre,
    Chain,
    FrontSprocket,
    RearSprocket,
    FrontBrakePads,
    RearBrakePads,
    Battery,
};

// The kinds every motorcycle has, as the file writes them ("rear_tyre") and as a window names them ("Rear
// tyre"); a kind of the rider's own is written as typed.
struct PartKindInfo {
    PartKind kind;
    std::string_view symbol;
    std::string_view name;
    bool tyre;
};
inline constexpr std::array<PartKindInfo, 8> partKinds = {{
    {PartKind::FrontTyre, "front_tyre", "Front tyre", true},
    {PartKind::RearTyre, "rear_tyre", "Rear tyre", true},
    {PartKind::Chain, "chain", "Chain", false},
    {PartKind::FrontSprocket, "front_sprocket", "Front sprocket", false},
    {PartKind::RearSprocket, "rear_sprocket", "Rear sprocket", false},
    {PartKind::FrontBrakePads, "front_brake_pads", "Front brake pads", false},
    {PartKind::RearBrakePads, "rear_brake_pads", "Rear brake pads", false},
    {PartKind::Battery, "battery", "Battery", false},
}};

// The built-in kind of a kind as the file holds it, or nullopt for one of the rider's own.
std::optional<PartKind> builtInPartKind(std::string_view kind);
std::string_view partKindSymbol(PartKind kind);
// "Rear tyre" for "rear_tyre"; the rider's own kind as typed.
std::string_view partKindName(std::string_view kind);
// Whether two kinds are one: a built-in by its symbol, the rider's own without case and surrounding blanks.
bool samePartKind(std::string_view a, std::string_view b);
bool isTyre(std::string_view kind);

// Why a part came off.
enum class RemovalReason { Worn, Damaged, Swapped, Sold };
// "worn", "damaged", "swapped", "sold"; and back, exactly.
std::string_view removalReasonSymbol(RemovalReason reason);
std::optional<RemovalReason> removalReasonFromSymbol(std::string_view symbol);

// A day of the part's life, with the odometer then when the rider read it, in the unit it was typed in.
struct PartOdometer {
    std::chrono::year_month_day date{};
    std::optional<double> odometer;
    DistanceUnit unit = DistanceUnit::Miles;

    bool operator==(const PartOdometer &) const = default;
};

// One stretch the part was on the bike: from `on` to `off`, or to now while it has no `off`.
struct Fitment {
    PartOdometer on;
    std::optional<PartOdometer> off;
    RemovalReason why = RemovalReason::Worn; // when it came off

    bool operator==(const Fitment &) const = default;
};

enum class TreadUnit { Millimetres, ThirtySeconds };
// "mm", "32nds"; and back, exactly.
std::string_view treadUnitSymbol(TreadUnit unit);
std::optional<TreadUnit> treadUnitFromSymbol(std::string_view symbol);
double treadMillimetres(double depth, TreadUnit unit);

// No tread is this deep in either unit: a deeper reading is a typing slip.
inline constexpr double treadDepthLimit = 100;

// A tread depth as the rider measured and typed it.
struct TreadReading {
    PartOdometer at;
    double depth = 0;
    TreadUnit unit = TreadUnit::Millimetres;

    bool operator==(const TreadReading &) const = default;
};

// What the rider set for how long a part lasts; an empty field leaves it to the next rule (PartFigures.h).
struct PartLife {
    std::optional<double> distance; // in `distanceUnit`
    DistanceUnit distanceUnit = DistanceUnit::Miles;
    std::optional<int> months;      // of age: from the date code for a tyre that has one, else from the first fit
    std::optional<double> minTread; // in `treadUnit`
    TreadUnit treadUnit = TreadUnit::Millimetres;

    bool empty() const { return !distance && !months && !minTread; }
    bool operator==(const PartLife &) const = default;
};

// A part's life is set within these: beyond them a number is a typing slip.
inline constexpr double maxLifeDistance = 1'000'000;
inline constexpr int maxLifeMonths = 1200;

struct Part {
    std::uint64_t id = 0; // never reused
    FuelBike bike;
    std::string kind; // a symbol of partKinds, or a kind of the rider's own as typed
    std::string name; // brand and model, "Michelin Road 6"
    // A tyre's DOT date code: four digits, the week and the year it was made ("2323": week 23 of 2023).
    std::string dateCode;
    // Its price, kept as an expense of the costs ("tyres" for a tyre, else "parts"), so that the Costs window and
    // report count it, and its receipts are that expense's.
    std::optional<std::uint64_t> expense;
    PartLife life;                    // the rider's own for this part
    std::vector<Fitment> fitments;    // oldest first; only the last may be open
    std::vector<TreadReading> treads; // by date
    std::string notes;

    bool fitted() const { return !fitments.empty() && !fitments.back().off; }
    // "Rear tyre: Michelin Road 6", as the due list and reminders name it.
    std::string title() const;
    // The first fit, or nullopt for a part never fitted.
    std::optional<PartOdometer> firstFitted() const;
    // The last day something was recorded of it: a fit, a removal, a tread reading.
    std::optional<std::chrono::year_month_day> lastRecorded() const;

    bool operator==(const Part &) const = default;
};

// The week the date code says the tyre was made: the Monday of ISO week WW of 20YY; nullopt for anything but
// four digits with a week from 01 to 53 that the year has.
std::optional<std::chrono::year_month_day> dateCodeDay(std::string_view dateCode);

// The rider's life for a kind on one motorcycle.
struct KindLife {
    FuelBike bike;
    std::string kind;
    PartLife life;

    bool operator==(const KindLife &) const = default;
};

struct PartsList {
    std::vector<Part> parts; // in the order they were added
    std::vector<KindLife> lives;
    std::vector<UnreadCostRow> unread; // written back at the end, as they were read

    Part *find(std::uint64_t id);
    const Part *find(std::uint64_t id) const;
    // The bike's parts, in the order they were added.
    std::vector<const Part *> of(const FuelBike &bike) const;
    // The part of that kind on the bike now, or nullptr.
    const Part *fittedNow(const FuelBike &bike, std::string_view kind) const;
    // The kinds a window offers for the bike: the built-in ones in their order, then the rider's own that its
    // parts or lives name, in the order first met.
    std::vector<std::string> kindsOf(const FuelBike &bike) const;
    // The rider's life for the kind on the bike, or nullptr.
    const KindLife *lifeOf(const FuelBike &bike, std::string_view kind) const;

    bool operator==(const PartsList &) const = default;
};

// Why the part cannot be kept, or nullopt: no motorcycle, a blank kind or name, a date code that is no week, a
// stretch that ends before it starts or overlaps the next, an odometer or tread beyond any, a life out of range.
std::optional<std::string> partFault(const Part &part);

// The operations of the parts window, on a list in memory. Each refuses with a sentence the rider can act on,
// leaving the list as it was.
//
// Fits a new part at `at`; the part of its kind on the bike now comes off there, for `whyOld`. Its id.
std::expected<std::uint64_t, std::string> fitNewPart(PartsList &list, Part part, const PartOdometer &at,
                                                     RemovalReason whyOld = RemovalReason::Worn);
// Takes the part off at `at`, for `why`.
std::expected<void, std::string> takeOffPart(PartsList &list, std::uint64_t id, const PartOdometer &at,
                                             RemovalReason why);
// Fits a part taken off before (the summer set again) at `at`; the part of its kind on now comes off for `whyOld`.
// A sold part is never fitted again.
std::expected<void, std::string> refitPart(PartsList &list, std::uint64_t id, const PartOdometer &at,
                                           RemovalReason whyOld = RemovalReason::Swapped);
std::expected<void, std::string> addTreadReading(PartsList &list, std::uint64_t id, const TreadReading &reading);
// An empty life takes the part's own, or the kind's, away.
std::expected<void, std::string> setPartLife(PartsList &list, std::uint64_t id, const PartLife &life);
std::expected<void, std::string> setKindLife(PartsList &list, const FuelBike &bike, std::string_view kind,
                                             const PartLife &life);
// Name, date code and notes as edited; its stretches and readings stay.
std::expected<void, std::string> editPart(PartsList &list, const Part &edited);
// A part recorded by mistake; its expense stays in the costs, so take its price away first (setPartPrice).
bool removePart(PartsList &list, std::uint64_t id);

// The file's bytes: RFC 4180 with a header row, UTF-8, CR LF, ISO 8601 dates, "." decimals.
std::string partsCsv(const PartsList &list);
// Reads the file's text. A row that cannot be read is kept in `unread` with its line and reason; text that is not
// a parts file (its header lacks a column, a quote left open) is an error.
std::expected<PartsList, std::string> parsePartsList(std::string_view text);
// A missing file has no parts yet. Refuses what readOwnFileIfAny refuses.
std::expected<PartsList, FileError> readPartsList(const std::filesystem::path &file);
std::expected<void, FileError> writePartsList(const std::filesystem::path &file, const PartsList &list);
// Reads the file under its lock (FileLock), hands it to `change` and writes it back when `change` says true, so
// that a change made elsewhere meanwhile is kept. The list as it stands after; the file stays as it was on failure.
std::expected<PartsList, FileError> changePartsList(const std::filesystem::path &file,
                                                    const std::function<bool(PartsList &)> &change);

// The part's price in the costs: adds an expense ("tyres" or "parts", dated its first fit, named by its title,
// with its odometer) or changes the one it has, then keeps its id in the parts file; each file under its own lock.
// Without a price, its expense is deleted. The expense's id, or nullopt when it has none now.
std::expected<std::optional<std::uint64_t>, FileError>
setPartPrice(const std::filesystem::path &moltraxFolder, std::uint64_t id, const std::optional<Money> &price);
// The record its receipts belong to (its expense), for attachReceipt and receiptsOf; nullopt without a price.
std::optional<ReceiptRecord> partReceiptRecord(const Part &part);

} // namespace moltrax
