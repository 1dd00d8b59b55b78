// Any bytes at all as another tracker's export: detected, and read by the reader of each format's tables (the first
// byte picks a header or section that sends the rest to one of them), then by the mapping the mapping step would
// suggest. Nothing may crash or hang, and what is read keeps the rules every reader promises: rows that were added
// have numbers a fill-up may have, problems are in line order, and no line is past the end of the text.
#include "FuzzCheck.h"
#include "core/model/imports/ColumnMapping.h"
#include "core/model/imports/ImportReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace moltrax;

// Before the fuzzed bytes: a line that sends them to one format's reader, or nothing.
constexpr std::string_view leads[] = {
    "",
    "car_name,model,mpg,odometer,miles,gallons,price,fuelup_date,missed_fuelup,partial_fuelup,brand\n",
    "Vehicle Name,Type,Date,Odometer,Volume,Filled Up,Price Per Unit,Total Cost,Services,Notes\n",
    "## Vehicle\nName,DistUnit,FuelUnit\nBike,1,1\n## Log\nData,Odo (km),Fuel (litres),Full,Price (optional),Missed,"
    "VolumePrice\n",
    "## CostCategories\nCostTypeID,Name\n1,Service\n## Costs\nCostTitle,Date,Odo,CostTypeID,Notes,Cost\n",
    "##Refuelling\nOdometer,Date,Fuel,Price,Total cost,Volume,Full tank?,Gas station,Notes\n",
    "##Serviço\nOdômetro,Data,Valor total,Tipo de serviço,Local,Observação\n",
    "##Gasto\nOdómetro,Fecha,Valor total,Tipo de gasto,Lugar,Observación\n",
    "Date,Odometer,FuelConsumed,Cost,FuelEconomy,IsFillToFull,MissedFuelUp,Notes,Tags\n",
    "Date,Description,Cost,Notes,Odometer,Tags\n",
    "Date,Description,Cost,Notes,Tags\n",
    "Datum;Km-Stand;Teil-Km;Spritmenge;Kosten;Währung;Tankart;Bemerkung;Tankstelle\n",
    "Datum;Km-Stand;Kostenart;Bezeichnung;Kosten;Währung;Bemerkung\n",
    "Road Trip CSV File\nFUEL RECORDS\nOdometer (mi),Date,Fill Amount,Fill Units,Price per Unit,Total Price,"
    "Partial Fill\n",
    "MAINTENANCE RECORDS\nDescription,Date,Odometer (km),Cost,Note,Location\n",
    "Vehicle,Odometer,Day,Month,Year,Qty,Price,Total Cost,Partial Tank,Record Type\n",
};

void check(std::string_view text, const ImportReadOptions &options)
{
    const auto file = readImport(text, options);
    if (!file)
        return;
    const std::size_t lines = static_cast<std::size_t>(std::ranges::count(text, '\n')) + 1;
    for (const ImportedVehicle &vehicle : file->vehicles) {
        if (!std::ranges::is_sorted(vehicle.unreadable, {}, &ImportProblem::line))
            wrong("problems out of line order");
        for (const ImportProblem &p : vehicle.unreadable)
            if (p.line == 0 || p.line > lines)
                wrong("a problem on a line the text does not have");
        for (const ImportedFillUp &f : vehicle.fillUps)
            if (fillUpNumberFault(f.fillUp))
                wrong("a fill-up read with numbers no fill-up may have");
        for (const ImportedExpense &e : vehicle.expenses)
            if (!(e.amount > 0))
                wrong("an expense of no amount");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string text = std::string(leads[data[0] % std::size(leads)]) +
                             std::string(reinterpret_cast<const char *>(data + 1), size - 1);
    (void)detectImportFormat(text);
    ImportReadOptions options;
    check(text, options);
    options.dateOrder = DateOrder::DayFirst;
    check(text, options);
    ColumnMapping mapping = suggestedMapping(text);
    if (!mappingProblem(mapping)) {
        options.mapping = mapping;
        check(text, options);
    }
    return 0;
}
