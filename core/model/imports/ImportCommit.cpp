/*
 * Writes a previewed import into the rider's folder and takes the last one back. commitImport
 * locks the shared files, reads the folder again, compares the import with it afresh and notes
 * each row it adds in a record, which is replaced in the same FolderChange as the data.
 * undoLastImport reads that record under the same locks and looks for each noted row, or a service
 * file's hash, in what the folder holds now; one mismatch ends it before anything is written. Both
 * work out the whole new state in memory, and FolderChange::apply then puts it on the disk.
 */
#include "core/model/imports/ImportCommit.h"

#include "core/model/costs/Sha256.h"
#include "core/model/history/ServiceHistoryFolder.h"
#include "core/model/imports/ImportFolder.h"
#include "core/model/service/ServiceFile.h"
#include "core/records/Csv.h"
#include "core/records/FileLock.h"
#include "core/records/FileOps.h"
#include "core/records/OwnFile.h"
#include "core/records/RecordWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace moltrax {

namespace {

// The words of the record's kind column. Records already on the disk hold them, and rows of a kind
// not known here are passed over, so a changed word would make undo skip what an earlier import
// added.
constexpr std::string_view fillUpKind = "fillup", serviceKind = "service", costKind = "servicecost",
                           expenseKind = "expense";

// The one row a fill-up of that bike is in the fuel log, so undo finds it exactly as it was written.
std::string fillUpRow(const FuelBike &bike, const FillUp &fillUp)
{
    // A log of this one fill-up goes through the log's own writer, and the header is cut off at
    // the first line break. Undo renders the stored fill-ups the same way and compares the text,
    // so a change to what fuelLogCsv writes stops rows recorded before it from matching.
    FuelLog one;
    one.bikes.push_back({bike, {fillUp}});
    const std::string csv = fuelLogCsv(one);
    return csv.substr(csv.find('\n') + 1);
}

// commitImport calls this once the expense has its final id, so the row noted is that of the
// expense as it is stored.
std::string expenseRow(const Expense &expense)
{
    ExpenseList one;
    one.expenses.push_back(expense);
    const std::string csv = expensesCsv(one);
    return csv.substr(csv.find('\n') + 1);
}

// Recorded beside the service file's name; undo looks a cost line up by the two together.
std::string costRow(const ServiceCostLine &line)
{
    ServiceCosts one;
    one.lines.push_back(line);
    const std::string csv = serviceCostsCsv(one);
    return csv.substr(csv.find('\n') + 1);
}

// Every file an import changes, locked in one order so two imports never wait on each other.
std::expected<std::vector<FileLock>, FileError> lockAll(const std::filesystem::path &folder)
{
    // Service files are not among these names. A new one is protected by renameNoReplace, and one
    // to be removed by the check of its hash.
    std::vector<std::filesystem::path> names = {folder / fuelLogFileName, folder / serviceCostsFileName,
                                                folder / expensesFileName, folder / lastImportFileName};
    std::ranges::sort(names);
    std::vector<FileLock> locks;
    for (const auto &name : names) {
        auto lock = FileLock::acquire(name);
        if (!lock)
            return std::unexpected(lock.error());
        locks.push_back(std::move(*lock));
    }
    return locks;
}

// Nullopt stands for a file that is not there: apply then removes the new file when it takes a
// change back, and readRecord reports no import.
std::expected<std::optional<std::string>, FileError> bytesOf(const std::filesystem::path &name)
{
    return readOwnFileIfAny(name);
}

// Files replaced and created together: everything is written aside first, then put in place; a step that fails
// puts back every file it had already changed.
class FolderChange {
public:
    explicit FolderChange(std::filesystem::path folder) : folder(std::move(folder)) {}

    // These three only queue work; the folder stays as it is until apply. Files are replaced in
    // the order queued, and both callers queue the import record last.
    void replace(std::string_view name, std::string bytes)
    {
        replaced.push_back({std::string(name), std::move(bytes)});
    }
    void create(std::string name, std::string bytes) { created.push_back({std::move(name), std::move(bytes)}); }
    void remove(std::string name) { removed.push_back(std::move(name)); }

    // The removed files are deleted only after every other step has succeeded. Until then the old
    // bytes in memory and the files moved aside are what a failed change is taken back from.
    std::expected<void, FileError> apply()
    {
        // The old bytes of each replaced file, to put back.
        std::vector<std::optional<std::string>> old;
        // Read before anything is written, so a file that cannot be read ends the change with
        // nothing to put back.
        for (const auto &[name, bytes] : replaced) {
            auto read = bytesOf(folder / name);
            if (!read)
                return std::unexpected(read.error());
            old.push_back(std::move(*read));
        }
        // New service files, written aside under a name no service file has.
        std::vector<std::filesystem::path> aside;
        const auto dropAside = [&] {
            for (const auto &path : aside)
                std::filesystem::remove(path);
        };
        // A flush a file for the few services of an ordinary history; one flush of the file system for a long one,
        // where a flush a file would take minutes. None is in place before every one is on the disk.
        const bool many = created.size() > 256;
        // The path joins aside before its file is written, so dropAside also clears one that was
        // only partly written. With 256 new files each is flushed on its own; with 257 none is,
        // and syncFolder flushes them together.
        for (const auto &[name, bytes] : created) {
            aside.push_back(folder / ("." + name + ".importing"));
            if (auto written = writeNew(aside.back(), bytes, !many); !written) {
                dropAside();
                return std::unexpected(written.error());
            }
        }
        if (many)
            if (auto synced = syncFolder(); !synced) {
                dropAside();
                return std::unexpected(synced.error());
            }
        // Removed service files, moved aside.
        std::vector<std::pair<std::filesystem::path, std::filesystem::path>> movedAway;
        const auto putBackRemoved = [&] {
            for (const auto &[from, to] : movedAway)
                std::rename(to.c_str(), from.c_str());
        };
        // A rename inside the folder keeps the file's bytes as they are, so putting it back is
        // just a rename the other way.
        for (const std::string &name : removed) {
            const auto from = folder / name, to = folder / ("." + name + ".undoing");
            if (std::rename(from.c_str(), to.c_str()) != 0) {
                // The error text is taken first, because the calls that put files back can change
                // errno.
                const FileError error{from, std::strerror(errno)};
                putBackRemoved();
                dropAside();
                return std::unexpected(error);
            }
            movedAway.push_back({from, to});
        }
        // In place: the new service files, never over a file that appeared meanwhile, then the replaced files.
        std::vector<std::filesystem::path> placed;
        // Counts the files already replaced, so that undo restores just those. If the third write
        // fails, done is 2: replaced[0] and replaced[1] get their old bytes back.
        std::size_t done = 0;
        const auto undo = [&] {
            for (std::size_t k = 0; k < done; ++k) {
                const auto path = folder / replaced[k].first;
                if (old[k])
                    (void)replaceOwnFile(path, *old[k]);
                else
                    std::filesystem::remove(path);
            }
            for (const auto &path : placed)
                std::filesystem::remove(path);
            putBackRemoved();
            dropAside();
        };
        // aside[k] belongs to created[k], since the loop above added one path a file in the same
        // order.
        for (std::size_t k = 0; k < created.size(); ++k) {
            const auto final = folder / created[k].first;
            if (auto moved = renameNoReplace(aside[k], final); !moved) {
                undo();
                return std::unexpected(moved.error());
            }
            placed.push_back(final);
        }
        // The new files now stand under their final names, and from here on undo finds them
        // through placed.
        aside.clear();
        for (; done < replaced.size(); ++done) {
            const auto &[name, bytes] = replaced[done];
            if (auto written = replaceOwnFile(folder / name, bytes); !written) {
                undo();
                return std::unexpected(written.error());
            }
        }
        // These copies were needed until the last replacement succeeded, because undo renames them
        // back.
        for (const auto &[from, to] : movedAway)
            std::filesystem::remove(to);
        return {};
    }

private:
    static std::expected<void, FileError> writeNew(const std::filesystem::path &path, std::string_view bytes,
                                                   bool flush)
    {
        // O_EXCL makes the open fail if the name exists already, instead of writing into that
        // file.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            return std::unexpected(FileError{path, std::strerror(errno)});
        // write may take fewer bytes than asked. Of 10000 bytes it might take 4096; done is then
        // 4096 and the next call offers the remaining 5904. A call interrupted by a signal is
        // simply repeated.
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                const FileError error{path, n < 0 ? std::strerror(errno) : "nothing could be written"};
                ::close(fd);
                return std::unexpected(error);
            }
            done += static_cast<std::size_t>(n);
        }
        if (flush && ::fsync(fd) != 0) {
            const FileError error{path, std::strerror(errno)};
            ::close(fd);
            return std::unexpected(error);
        }
        // Some file systems report a failed write only at close, so its result counts as well.
        if (::close(fd) != 0)
            return std::unexpected(FileError{path, std::strerror(errno)});
        return {};
    }

    std::expected<void, FileError> syncFolder() const
    {
        // syncfs flushes the whole file system a descriptor lies on, so the folder's own
        // descriptor is enough for all the files written into it.
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return std::unexpected(FileError{folder, std::strerror(errno)});
        const bool synced = ::syncfs(fd) == 0;
        // Kept before close, which may set errno itself.
        const int error = errno;
        ::close(fd);
        if (!synced)
            return std::unexpected(FileError{folder, std::strerror(error)});
        return {};
    }

    // Never over a file that appeared meanwhile: the kernel refuses where it can, else a look just before.
    static std::expected<void, FileError> renameNoReplace(const std::filesystem::path &from,
                                                          const std::filesystem::path &to)
    {
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return {};
        if (errno == EEXIST)
            return std::unexpected(FileError{to, "a file of that name appeared meanwhile"});
        // EINVAL means the file system does not support the flag, ENOSYS that the kernel lacks the
        // call. Only these two go on to the plain rename below; any other error is final.
        if (errno != EINVAL && errno != ENOSYS)
            return std::unexpected(FileError{to, std::strerror(errno)});
        std::error_code ec;
        // symlink_status does not follow links, so a link that points nowhere still counts as a
        // file in the way.
        if (std::filesystem::exists(std::filesystem::symlink_status(to, ec)))
            return std::unexpected(FileError{to, "a file of that name appeared meanwhile"});
        if (std::rename(from.c_str(), to.c_str()) != 0)
            return std::unexpected(FileError{to, std::strerror(errno)});
        return {};
    }

    std::filesystem::path folder;
    std::vector<std::pair<std::string, std::string>> replaced;
    std::vector<std::pair<std::string, std::string>> created;
    std::vector<std::string> removed;
};

// The bytes a service file of this record has, as the service manager writes it.
std::string serviceFileBytes(const ServiceRecord &record)
{
    return RecordWriter::formatLine(serviceRecordValues(record));
}

// What record and detail hold depends on the kind: for a fill-up its row and nothing, for a
// service its file name and the SHA-256 of its bytes, for a cost line the service's file name and
// the line's row, for an expense its id and its row.
struct RecordedRow {
    std::string kind;
    std::string record;
    std::string detail;
};

struct Recorded {
    std::string source;
    std::vector<RecordedRow> rows;
};

// Nullopt without a record file; a file of the header alone, as an undo leaves it, gives a
// Recorded without rows. The callers treat both as no import.
std::expected<std::optional<Recorded>, FileError> readRecord(const std::filesystem::path &folder)
{
    const auto path = folder / lastImportFileName;
    auto bytes = bytesOf(path);
    if (!bytes)
        return std::unexpected(bytes.error());
    if (!*bytes)
        return std::nullopt;
    auto rows = parseCsv(**bytes);
    if (!rows)
        return std::unexpected(FileError{path, csvErrorText(rows.error())});
    // Only the first name and the number of columns are checked, so a header with further columns
    // is still read.
    if (rows->empty() || rows->front().fields.size() < 4 || rows->front().fields[0] != "source")
        return std::unexpected(
            FileError{path, "not the record of an import: its header is not source,kind,record,detail"});
    Recorded recorded;
    for (std::size_t r = 1; r < rows->size(); ++r) {
        const auto &f = (*rows)[r].fields;
        // One short row refuses the whole record, since going by the other rows would take back
        // only part of the import.
        if (f.size() < 4)
            return std::unexpected(FileError{path, "line " + std::to_string((*rows)[r].line) + " is cut short"});
        // commitImport writes the same source in every row, so the last one read speaks for all.
        recorded.source = f[0];
        recorded.rows.push_back({f[1], f[2], f[3]});
    }
    return recorded;
}

} // namespace

// Stops at the first file that cannot be read and returns its error, never a folder read in part.
// It takes no lock itself; commitImport and undoLastImport call it while they hold theirs.
std::expected<ImportFolder, FileError> readImportFolder(const std::filesystem::path &folder)
{
    ImportFolder read;
    auto fuel = readFuelLog(folder / fuelLogFileName);
    if (!fuel)
        return std::unexpected(fuel.error());
    read.fuel = std::move(*fuel);
    auto units = readFuelUnits(folder / fuelUnitsFileName);
    if (!units)
        return std::unexpected(units.error());
    read.units = std::move(*units);
    auto history = readServiceHistory(folder);
    if (!history)
        return std::unexpected(history.error());
    read.history = std::move(*history);
    auto costs = readServiceCosts(folder / serviceCostsFileName);
    if (!costs)
        return std::unexpected(costs.error());
    read.costs = std::move(*costs);
    auto expenses = readExpenses(folder / expensesFileName);
    if (!expenses)
        return std::unexpected(expenses.error());
    read.expenses = std::move(*expenses);
    return read;
}

std::expected<ImportCounts, FileError> commitImport(const ImportPreview &preview, const ImportTarget &target)
{
    // Held until the function returns, so the comparison, the new ids and the files written all
    // rest on the same state of the shared files.
    const auto locks = lockAll(target.folder);
    if (!locks)
        return std::unexpected(locks.error());
    auto folder = readImportFolder(target.folder);
    if (!folder)
        return std::unexpected(folder.error());
    // Compared again under the locks: what another window added since the preview is not added twice.
    auto fresh = previewImport(preview.file, preview.choices, target, *folder);
    if (!fresh)
        return std::unexpected(fresh.error());

    ImportCounts counts;
    std::string record;
    appendCsvRow(record, {"source", "kind", "record", "detail"});
    const auto note = [&](std::string_view kind, std::string_view row, std::string_view detail) {
        appendCsvRow(record, {target.source, kind, row, detail});
    };
    FolderChange change(target.folder);
    bool fuelChanged = false, costsChanged = false, expensesChanged = false;
    // Ids as ExpenseList::add gives them, the list sorted once at the end: adding one by one is quadratic.
    std::uint64_t highestId = 0;
    // If the highest id in the list is 41, the expenses added below get 42, 43 and so on, whatever
    // vehicle they belong to. An empty list starts at 1.
    for (const Expense &e : folder->expenses.expenses)
        highestId = std::max(highestId, e.id);
    for (const VehiclePreview &v : fresh->vehicles) {
        // A vehicle without a bike is passed over: nothing of it is added, counted or noted.
        if (!v.bike)
            continue;
        if (!v.fillUps.empty()) {
            mergeFillUps(folder->fuel.logOf(*v.bike).fillUps, v.fillUps);
            for (const FillUp &f : v.fillUps)
                note(fillUpKind, fillUpRow(*v.bike, f), "");
            counts.fillUps += v.fillUps.size();
            fuelChanged = true;
        }
        for (const ServiceToAdd &s : v.services) {
            std::string bytes = serviceFileBytes(s.record);
            // The hash must be of the very bytes the file gets, and is taken before they are moved
            // into the change. Undo compares it with the file on the disk to see whether it was
            // edited since.
            note(serviceKind, s.fileName, sha256Hex(bytes));
            change.create(s.fileName, std::move(bytes));
            for (const ServiceCostLine &line : s.costs) {
                folder->costs.lines.push_back(line);
                note(costKind, s.fileName, costRow(line));
                costsChanged = true;
            }
            ++counts.services;
        }
        for (const Expense &e : v.expenses) {
            Expense &added = folder->expenses.expenses.emplace_back(e);
            // The id must be set before the row is noted, or undo would look for another expense
            // than the one stored.
            added.id = ++highestId;
            note(expenseKind, std::to_string(added.id), expenseRow(added));
            expensesChanged = true;
            ++counts.expenses;
        }
    }
    if (counts == ImportCounts{})
        return counts; // nothing new: the last import stays the one undo takes back
    // A file that gained no row is not rewritten.
    if (fuelChanged)
        change.replace(fuelLogFileName, fuelLogCsv(folder->fuel));
    if (costsChanged)
        change.replace(serviceCostsFileName, serviceCostsCsv(folder->costs));
    if (expensesChanged) {
        // The id settles the order within a day: expenses 42 and 43 of the same date stay in the
        // order they were added.
        std::ranges::stable_sort(folder->expenses.expenses, [](const Expense &a, const Expense &b) {
            return std::pair(std::chrono::sys_days(a.date), a.id) < std::pair(std::chrono::sys_days(b.date), b.id);
        });
        change.replace(expensesFileName, expensesCsv(folder->expenses));
    }
    // Takes the place of the record before it, so only the latest import can be undone.
    change.replace(lastImportFileName, std::move(record));
    if (auto applied = change.apply(); !applied)
        return std::unexpected(applied.error());
    return counts;
}

// Reads the record without taking the locks and checks nothing against the data files; whether the
// import can still be undone shows only in undoLastImport.
std::expected<std::optional<LastImport>, FileError> readLastImport(const std::filesystem::path &folder)
{
    auto recorded = readRecord(folder);
    if (!recorded)
        return std::unexpected(recorded.error());
    if (!*recorded || (*recorded)->rows.empty())
        return std::nullopt;
    LastImport last;
    last.source = (*recorded)->source;
    // Cost lines are not counted, as they belong to a service that has a row of its own.
    for (const RecordedRow &row : (*recorded)->rows) {
        if (row.kind == fillUpKind)
            ++last.counts.fillUps;
        else if (row.kind == serviceKind)
            ++last.counts.services;
        else if (row.kind == expenseKind)
            ++last.counts.expenses;
    }
    return last;
}

std::expected<ImportCounts, FileError> undoLastImport(const std::filesystem::path &folder)
{
    const auto locks = lockAll(folder);
    if (!locks)
        return std::unexpected(locks.error());
    const auto recordPath = folder / lastImportFileName;
    auto recorded = readRecord(folder);
    if (!recorded)
        return std::unexpected(recorded.error());
    if (!*recorded || (*recorded)->rows.empty())
        return std::unexpected(FileError{recordPath, "there is no import to undo"});
    auto files = readImportFolder(folder);
    if (!files)
        return std::unexpected(files.error());
    // Each use returns this error at once, before apply is reached, so the folder is left as it
    // was.
    const auto changed = [&](const std::filesystem::path &path, const std::string &what) {
        return std::unexpected(
            FileError{path, what + " has been changed or removed since the import, so nothing was undone"});
    };

    ImportCounts counts;
    FolderChange change(folder);
    bool fuelChanged = false, costsChanged = false, expensesChanged = false;
    // Counted rather than just listed, because a service may have two cost lines with exactly the
    // same row.
    std::map<std::pair<std::string, std::string>, std::size_t> costRows;
    std::map<std::uint64_t, std::string> expenseRows;
    // Fill-ups by the exact row they were written as.
    std::map<std::string, std::size_t> fillUps;
    for (const RecordedRow &row : (*recorded)->rows)
        if (row.kind == fillUpKind)
            ++fillUps[row.record];
    if (!fillUps.empty()) {
        for (BikeFuelLog &bike : files->fuel.bikes)
            std::erase_if(bike.fillUps, [&](const FillUp &f) {
                // Each match uses up one of the recorded rows. If a row was recorded twice and the
                // log holds it three times, two are erased and the third stays; which two does not
                // matter, since their rows are equal.
                const auto it = fillUps.find(fillUpRow(bike.bike, f));
                if (it == fillUps.end() || it->second == 0)
                    return false;
                --it->second;
                ++counts.fillUps;
                return true;
            });
        // A count above zero is a recorded row the log no longer holds, because the fill-up was
        // edited or deleted.
        for (const auto &[row, left] : fillUps)
            if (left > 0)
                return changed(folder / fuelLogFileName, "A fill-up it added to the fuel log");
        std::erase_if(files->fuel.bikes, [](const BikeFuelLog &bike) { return bike.fillUps.empty(); });
        fuelChanged = true;
    }
    for (const RecordedRow &row : (*recorded)->rows) {
        if (row.kind == serviceKind) {
            auto bytes = bytesOf(folder / row.record);
            if (!bytes)
                return std::unexpected(bytes.error());
            // A missing file and one with other bytes are treated alike: either refuses the whole
            // undo.
            if (!*bytes || sha256Hex(**bytes) != row.detail)
                return changed(folder / row.record, "The service file " + row.record);
            change.remove(row.record);
            ++counts.services;
        } else if (row.kind == costKind) {
            ++costRows[{row.record, row.detail}];
        } else if (row.kind == expenseKind) {
            std::uint64_t id = 0;
            // An id that is not a number stays 0, which commitImport never gives, as it counts up
            // before using one.
            try {
                id = std::stoull(row.record);
            } catch (const std::exception &) {
            }
            expenseRows.emplace(id, row.detail);
        }
    }
    // The cost lines and expenses it added, each found once by its file or id and its exact row.
    if (!costRows.empty()) {
        std::erase_if(files->costs.lines, [&](const ServiceCostLine &line) {
            const auto it = costRows.find({line.serviceFile, costRow(line)});
            if (it == costRows.end() || it->second == 0)
                return false;
            --it->second;
            return true;
        });
        for (const auto &[key, left] : costRows)
            if (left > 0)
                return changed(folder / serviceCostsFileName, "A cost line of " + key.first);
        costsChanged = true;
    }
    if (!expenseRows.empty()) {
        std::size_t found = 0;
        // Both the id and the row must match. An expense edited since keeps its id but no longer
        // its row, so found falls short of the number recorded.
        for (const Expense &e : files->expenses.expenses)
            if (const auto it = expenseRows.find(e.id); it != expenseRows.end() && it->second == expenseRow(e))
                ++found;
        if (found != expenseRows.size())
            return changed(folder / expensesFileName, "An expense it added");
        // The id alone is enough here, because the check above has matched every recorded expense.
        std::erase_if(files->expenses.expenses, [&](const Expense &e) { return expenseRows.contains(e.id); });
        counts.expenses = found;
        expensesChanged = true;
    }
    if (fuelChanged)
        change.replace(fuelLogFileName, fuelLogCsv(files->fuel));
    if (costsChanged)
        change.replace(serviceCostsFileName, serviceCostsCsv(files->costs));
    if (expensesChanged)
        change.replace(expensesFileName, expensesCsv(files->expenses));
    // Forgotten once undone: a second undo finds nothing to take back.
    std::string header;
    appendCsvRow(header, {"source", "kind", "record", "detail"});
    // Replaced by a bare header in the same change as the data, so if a step fails the record is
    // put back along with the rows it describes.
    change.replace(lastImportFileName, header);
    if (auto applied = change.apply(); !applied)
        return std::unexpected(applied.error());
    return counts;
}

} // namespace moltrax
