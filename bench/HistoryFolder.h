/*
 * Fills a temporary folder with service files for a benchmark to read, and deletes it when the
 * object goes out of scope. The contents follow from the index alone, so equal counts give equal
 * files. Check `ready` after construction, since the constructor reports failure only there.
 */
#pragma once

#include "core/model/service/ServiceFile.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace moltrax::bench {

// A service folder of `count` saved services of five motorcycles, dates in the forms people type, some notes
// long: what a rider who kept every invoice for years would have.
class HistoryFolder {
public:
    explicit HistoryFolder(int count)
    {
        // mkdtemp replaces the six X's in place, so it needs a string it can write to.
        std::string pattern = (std::filesystem::temp_directory_path() / "moltrax-history-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        folder = pattern;
        const char *models[] = {"Road King", "Shadow", "Bonneville", "R 1200 GS", "Monster"};
        ready = true;
        for (int i = 0; i < count; ++i) {
            ServiceRecord r;
            const int bike = i % 5;
            r.year = std::to_string(1999 + bike);
            r.make = bike == 0 ? "Harley-Davidson" : "Make " + std::to_string(bike);
            r.model = models[bike];
            // Motorcycles 1 and 3 have no VIN, leaving year, make and model to tell them apart.
            r.vin = bike % 2 == 0 ? "VIN" + std::to_string(bike) : std::string();
            // Forty services a year: 500 files run from 2000 to 2012. Days stop at 28, which every
            // month has.
            const int month = i % 12 + 1, day = i % 28 + 1, year = 2000 + i / 40;
            // File 0 gets 1/1/2000, file 1 2000-02-02, file 2 March 3, 2000.
            switch (i % 4) {
            case 0:
                r.date = std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
                break;
            case 1:
                r.date = std::to_string(year) + "-" + (month < 10 ? "0" : "") + std::to_string(month) + "-" +
                         (day < 10 ? "0" : "") + std::to_string(day);
                break;
            case 2:
                r.date = "March " + std::to_string(day) + ", " + std::to_string(year);
                break;
            default:
                // File 3 gets "spring", with no day or year in it, and file 7 gets 8 Oct 2000.
                r.date = i % 8 == 3 ? "spring" : std::to_string(day) + " Oct " + std::to_string(year);
            }
            r.odometer = std::to_string(1000 + i * 250);
            r.dealership = "Shop " + std::to_string(i % 7);
            r.dealerAddress = std::to_string(i) + " Main St\r\nSpringfield";
            r.phone = "555-01" + std::to_string(i % 100);
            r.oilChange = 1;
            r.sparkPlugs = i % 3 == 0 ? 1 : 0;
            r.notes = "Changed the oil and checked the chain, tyres and brakes.\r\n";
            if (i % 10 == 0)
                for (int line = 0; line < 20; ++line)
                    r.notes += "A longer note, line " + std::to_string(line) + ", about the work done.\r\n";
            // With `ready` tested first, one failed write stops all later ones and the flag stays
            // false.
            ready = ready && writeServiceFile(folder / ("service" + std::to_string(i) + ".mrs"), r).has_value();
        }
    }
    ~HistoryFolder()
    {
        // The error_code overload reports failure without throwing a filesystem error, which would
        // end the program if it left a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // A copy would delete the same folder a second time, perhaps while the other object still uses
    // it.
    HistoryFolder(const HistoryFolder &) = delete;
    HistoryFolder &operator=(const HistoryFolder &) = delete;

    std::filesystem::path folder;
    bool ready = false;
};

} // namespace moltrax::bench
