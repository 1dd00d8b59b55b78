#include "core/model/service/ServiceSchedule.h"

#include <algorithm>

namespace moltrax::ServiceSchedule {

namespace {

// R replace, I inspect, T tighten, L lubricate, D disassemble, PL perform and lubricate, IL inspect and
// lubricate, N1 "Not at this time", N2 "Nothing at this time". The two "no work" texts differ by item on purpose.
enum Code { R, I, T, L, D, PL, IL, N1, N2 };

using Row = std::array<Code, mileages.size()>;

// clang-format off
constexpr std::array<Row, itemCount> table{{
    /*  1 Battery */                        {I,  I,  I,  I,  I,  I,  I,  I,  I,  I,  I},
    /*  2 Engine Oil */                     {R,  R,  R,  R,  R,  R,  R,  R,  R,  R,  R},
    /*  3 Engine Oil Filter */              {R,  R,  R,  R,  R,  R,  R,  R,  R,  R,  R},
    /*  4 Primary Chain Lubricant */        {R,  R,  R,  R,  R,  R,  R,  R,  R,  R,  R},
    /*  5 Primary Chain Tension */          {I,  I,  I,  I,  I,  I,  I,  I,  I,  I,  I},
    /*  6 Clutch Adjustment */              {PL, PL, PL, PL, PL, PL, PL, PL, PL, PL, PL},
    /*  7 Transmission Lubricant */         {R,  R,  R,  R,  R,  R,  R,  R,  R,  R,  R},
    /*  8 Tire Condition and Pressure */    {I,  I,  I,  I,  I,  I,  I,  I,  I,  I,  I},
    /*  9 Wheel Spokes */                   {I,  I,  N2, N2, I,  N2, N2, I,  N2, N2, N2},
    /* 10 Steering Head Bearings */         {L,  N1, L,  N1, L,  I,  L,  N2, L,  N2, D},
    /* 11 Brake Fluid Reservoir */          {I,  I,  I,  I,  I,  I,  I,  I,  I,  I,  I},
    /* 12 Brake Pad Linings and Discs */    {I,  I,  I,  I,  I,  I,  I,  I,  I,  I,  I},
    /* 13 Drive Belt */                     {I,  I,  I,  I,  I,  I,  I,  I,  I,  I,  I},
    /* 14 Rear Shock Absorbers */           {I,  I,  I,  I,  I,  I,  I,  I,  I,  I,  I},
    /* 15 Air Cleaner */                    {I,  I,  I,  I,  I,  I,  I,  I,  I,  I,  I},
    /* 16 Fuel Valve, Lines and Fittings */ {I,  I,  I,  I,  I,  I,  I,  I,  I,  I,  I},
    /* 17 Fuel Tank Filter */               {N1, N1, N1, N1, N1, I,  N1, N1, N1, N1, I},
    /* 18 Enrichener Control */             {I,  I,  I,  I,  I,  I,  I,  I,  I,  I,  I},
    /* 19 Throttle Cables */                {IL, IL, IL, IL, IL, IL, IL, IL, IL, IL, IL},
    /* 20 Spark Plugs */                    {I,  I,  R,  I,  R,  I,  R,  I,  R,  I,  R},
    /* 21 Electrical Components */          {I,  I,  I,  I,  I,  I,  I,  I,  I,  I,  I},
    /* 22 Engine Idle Speed */              {I,  I,  I,  I,  I,  I,  I,  I,  I,  I,  I},
    /* 23 Critical Fastener Torque */       {T,  N2, T,  N2, T,  N2, T,  N2, T,  N2, T},
    /* 24 Stabilizer Links and Mounts */    {N1, N1, T,  N2, T,  N2, T,  N2, T,  N2, T},
    /* 25 Front Fork Oil */                 {N1, N1, N1, N1, N1, N1, N1, N1, N1, N1, D},
}};
// clang-format on

constexpr std::array<std::string_view, itemCount> itemNames{
    "Battery",
    "Engine Oil",
    "Engine Oil Filter",
    "Primary Chain Lubricant",
    "Primary Chain Tension",
    "Clutch Adjustment",
    "Transmission Lubricant",
    "Tire Condition and Pressure",
    "Wheel Spokes",
    "Steering Head Bearings",
    "Brake Fluid Reservoir Level and Condition",
    "Brake Pad Linings and Discs",
    "Drive Belt",
    "Rear Shock Absorbers",
    "Air Cleaner",
    "Fuel Valve, Lines and Fittings",
    "Fuel Tank Filter",
    "Enrichener Control",
    "Throttle Cables",
    "Spark Plugs",
    "Electrical Components",
    "Engine Idle Speed",
    "Critical Fastener Torque",
    "Stabilizer Links and Engine Mounts",
    "Front Fork Oil",
};

constexpr std::array<std::string_view, actionCount> actionPhrases{
    "Replace or Change",
    "Perform",
    "Inspect",
    "Tighten to proper torque",
    "Lubricate with specified lubricant",
    "Disasemble lube and inspect as required",
};

std::string text(Code code)
{
    const auto phrase = [](int number) { return std::string(actionPhrases[static_cast<std::size_t>(number - 1)]); };
    switch (code) {
    case R:
        return phrase(1);
    case I:
        return phrase(3);
    case T:
        return phrase(4);
    case L:
        return phrase(5);
    case D:
        return phrase(6);
    case PL:
        return phrase(2) + " " + phrase(5);
    case IL:
        return phrase(3) + " " + phrase(5);
    case N1:
        return "Not at this time";
    case N2:
        return "Nothing at this time";
    }
    return {};
}

std::optional<std::size_t> column(int mileage)
{
    const auto found = std::find(mileages.begin(), mileages.end(), mileage);
    if (found == mileages.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - mileages.begin());
}

} // namespace

const std::array<std::string_view, itemCount> &items()
{
    return itemNames;
}

const std::array<std::string_view, actionCount> &actions()
{
    return actionPhrases;
}

std::optional<std::string> action(std::size_t item, int mileage)
{
    const auto at = column(mileage);
    if (!at || item < 1 || item > itemCount)
        return std::nullopt;
    return text(table[item - 1][*at]);
}

std::vector<std::string> workList(int mileage)
{
    if (!column(mileage))
        return {};
    std::vector<std::string> lines{"Service Department Work List: ", " ", " "};
    for (std::size_t item = 1; item <= itemCount; ++item)
        lines.push_back(std::string(itemNames[item - 1]) + " you need to:  " + *action(item, mileage));
    lines.insert(lines.end(), {" ", " "});
    lines.push_back("Service Department Signature:" + std::string(44, ' ') + "Date:");
    return lines;
}

} // namespace moltrax::ServiceSchedule
