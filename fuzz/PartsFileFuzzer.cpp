// Any bytes at all, as the parts file on disk. Whatever is read is written back and read again the same, byte for
// byte, and every part read has figures: finite, whatever its days and readings, in either unit.
#include "FuzzCheck.h"
#include "PrivateFolder.h"
#include "core/model/parts/PartFigures.h"
#include "core/model/parts/Parts.h"
#include "core/model/plan/PartsDue.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace {

using namespace moltrax;
using namespace std::chrono_literals;

// Groups the parts by bike and asks bikeParts for each bike's figures twice, once in miles and
// once in kilometres, so a fault that shows in one unit only is still met.
void checkFigures(const PartsList &list)
{
    for (const Part &part : list.parts)
        if (partFault(part))
            wrong("a part that cannot be kept was read");
    // One bike for each distinct key, the first part with that key supplying it: three parts on
    // two bikes give two entries.
    std::vector<FuelBike> bikes;
    for (const Part &part : list.parts)
        if (std::ranges::none_of(bikes, [&](const FuelBike &b) { return b.key() == part.bike.key(); }))
            bikes.push_back(part.bike);
    for (const FuelBike &bike : bikes)
        for (const DistanceUnit unit : {DistanceUnit::Miles, DistanceUnit::Kilometres}) {
            // The day is fixed rather than taken from the clock, so the same input gives the same
            // figures on every run.
            const BikeParts parts = bikeParts(list, bike, nullptr, nullptr, {}, nullptr, unit, 2030y / 1 / 1);
            if (parts.figures.size() != parts.parts.size())
                wrong("a part without its figures");
            for (const PartFigures &f : parts.figures) {
                // NaN < 0 is false, so the sign test alone would let a NaN distance through.
                if (!std::isfinite(f.distance.distance) || f.distance.distance < 0 || !finite(f.lifeUsed) ||
                    !finite(f.dueOdometer) || !finite(f.life.distance))
                    wrong("a figure that is not finite");
                if (f.life.tread && !std::isfinite(f.life.tread->distanceAtMinimum))
                    wrong("a tread figure that is not finite");
                // A year_month_day can hold a day such as 30 February; ok() is what tells it from
                // a real one.
                if (f.estimatedDate && !f.estimatedDate->ok())
                    wrong("an estimate that is no day");
            }
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Made at the first input and kept for the whole run; each later input reuses the same path.
    static const PrivateFolder folder;
    const auto path = folder.path / partsFileName;
    put(path, std::string_view(reinterpret_cast<const char *>(data), size));
    const auto read = readPartsList(path);
    if (!read)
        return 0;
    checkFigures(*read);
    // The text to compare with comes from the list, not from the input, whose bytes may spell the
    // same parts differently.
    const std::string written = partsCsv(*read);
    // Writes over the input, so the second read sees the writer's output.
    if (!writePartsList(path, *read))
        wrong("the parts file could not be written");
    const auto again = readPartsList(path);
    if (!again)
        wrong("the written parts file cannot be read");
    if (again->parts != read->parts || again->lives != read->lives)
        wrong("the parts did not read back the same");
    if (partsCsv(*again) != written)
        wrong("the parts file did not read back the same");
    return 0;
}
