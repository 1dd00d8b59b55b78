/*
 * Ties copied receipt files to the records they belong to, through one CSV index and one folder of
 * files. A row is checked by receiptFrom on its way in and laid out by rowOf on its way out, both
 * following the order of Column. Attaching and detaching run inside changeIndex, which takes the
 * lock and reads the index, while the callback edits it and writes it itself. Several rows may
 * name the same stored file, so a file is given up only when no row, readable or unread, names it
 * any longer.
 */
#include "core/model/costs/Receipts.h"

#include "core/records/FileLock.h"

#include "core/model/common/BoxNumber.h"
#include "core/model/costs/Sha256.h"
#include "core/model/service/ServiceDate.h"
#include "core/records/FileDescriptor.h"
#include "core/records/PrintableText.h"
#include "core/records/RecordWriter.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <sys/stat.h>

namespace moltrax {

namespace {

// The values index columnNames and each parsed row, and rowOf lists its fields in the same order,
// so a new column has to be added in all three. ColumnCount stays last because it sizes the
// arrays.
enum Column { File, Sha256Column, Kind, Record, Vin, Year, Make, Model, AddedOn, OriginalName, ColumnCount };
constexpr std::array<std::string_view, ColumnCount> columnNames = {
    "file", "sha256", "kind", "record", "vin", "year", "make", "model", "added_on", "original_name"};

std::string inQuotes(std::string_view text)
{
    return "\"" + printableName(text) + "\"";
}

// Takes lower-case digits only, so receiptFrom lowers the text before asking.
bool isHexDigest(std::string_view text)
{
    return text.size() == 64 &&
           std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string lowercase(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The parse has to end at the end of the text: "12" passes, "12a" stops early and fails, and "0",
// "-3", an empty text and a number too large for 64 bits are refused too.
bool isWholeNumberAboveZero(std::string_view text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && value > 0;
}

// "2026-03-10 15210": a fill-up's day and its odometer as a number with "." decimals.
bool isFillUpRecord(std::string_view text)
{
    // Twelve is the shortest possible record: ten characters of date, a space and one digit. The
    // length is tested first, so text[10] and both substr calls stay within the text.
    if (text.size() < 12 || text[10] != ' ' || !readIsoDate(text.substr(0, 10)))
        return false;
    const std::string_view reading = text.substr(11);
    double odometer = 0;
    // from_chars ignores the locale, so "." is the decimal mark on every system. A reading such as
    // "15210 km" stops at the space and is refused.
    const auto [end, error] = std::from_chars(reading.data(), reading.data() + reading.size(), odometer);
    return error == std::errc() && end == reading.data() + reading.size();
}

// Checks one row field by field and returns the first problem as a sentence for the reader. The
// record's own date stays unset, since no column holds it.
std::expected<Receipt, std::string> receiptFrom(const std::array<std::string, ColumnCount> &row)
{
    Receipt r;
    // The name is later joined to the receipts folder, so anything with a separator, such as
    // "../x", has to be stopped before it becomes a path.
    if (!isStoredReceiptName(row[File]))
        return std::unexpected("The file " + inQuotes(row[File]) + " is not a name in the receipts folder.");
    r.file = row[File];
    // attachReceipt compares digests as plain text, so a row written with A to F is brought to one
    // spelling here.
    r.sha256 = lowercase(row[Sha256Column]);
    if (!isHexDigest(r.sha256))
        return std::unexpected("The SHA-256 " + inQuotes(row[Sha256Column]) + " is not 64 hexadecimal digits.");
    const auto kind = receiptKindFromSymbol(row[Kind]);
    if (!kind)
        return std::unexpected("The kind " + inQuotes(row[Kind]) + " is not service, expense or fillup.");
    r.record.kind = *kind;
    r.record.record = row[Record];
    r.record.bike = {row[Vin], row[Year], row[Make], row[Model]};
    // What the record column must look like depends on the kind. Only a fill-up must name its
    // motorcycle, because sameRecord compares the motorcycle for that kind alone.
    switch (*kind) {
    case ReceiptKind::Service:
        if (r.record.record.empty())
            return std::unexpected(std::string("The row names no service file."));
        break;
    case ReceiptKind::Expense:
        if (!isWholeNumberAboveZero(r.record.record))
            return std::unexpected("The expense " + inQuotes(row[Record]) + " is not a whole number above 0.");
        break;
    case ReceiptKind::FillUp:
        if (!isFillUpRecord(r.record.record))
            return std::unexpected("The fill-up " + inQuotes(row[Record]) +
                                   " is not a date written YYYY-MM-DD and an odometer reading.");
        if (namesNoMotorcycle(row[Vin], row[Year], row[Make], row[Model]))
            return std::unexpected(std::string("The row names no motorcycle."));
        break;
    }
    const auto added = readIsoDate(row[AddedOn]);
    if (!added)
        return std::unexpected("The date " + inQuotes(row[AddedOn]) + " is not a date written YYYY-MM-DD.");
    r.addedOn = *added;
    r.originalName = row[OriginalName];
    return r;
}

// The reverse of receiptFrom: the order must stay that of Column, or the next read would take one
// field for another.
std::vector<std::string> rowOf(const Receipt &r)
{
    return {r.file,
            r.sha256,
            std::string(receiptKindSymbol(r.record.kind)),
            r.record.record,
            r.record.bike.vin,
            r.record.bike.year,
            r.record.bike.make,
            r.record.bike.model,
            isoDate(r.addedOn),
            r.originalName};
}

// A UTF-8 sequence's length from its first byte, 0 for a byte that cannot start one.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only start an overlong one, and
    // bytes above 0xF4 would lie beyond U+10FFFF.
    return 0;
}

// The text as part of a file name: path separators, control characters and bytes that are no UTF-8 become "_".
std::string storedNamePart(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = sequenceLength(lead);
        // Each following byte must exist and have the form 10xxxxxx. Setting the length to 0 marks
        // the sequence as broken and also ends this loop.
        for (std::size_t k = 1; k < length; ++k)
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                length = 0;
        if (length == 0 || lead < 0x20 || lead == 0x7F || lead == '/' || lead == '\\') {
            out += '_';
            // Moves on by one byte only, so a good character after a broken lead byte is kept:
            // 0xC3 followed by "A" becomes "_A".
            ++i;
            continue;
        }
        // The C1 controls, U+0080 to U+009F.
        if (length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0)
            out += '_';
        else
            out.append(text.substr(i, length));
        // Steps over the whole character in both cases, so a two-byte C1 control leaves a single
        // "_".
        i += length;
    }
    return out;
}

// The whole file, refusing what is not a regular file (never blocking on a pipe) and what is larger than a receipt.
std::expected<std::string, FileError> readReceiptSource(const std::filesystem::path &source)
{
    // Without O_NONBLOCK, opening a pipe for reading would wait for a writer. The checks below use
    // the open descriptor, not the path, so they describe the very file that is read.
    FileDescriptor file(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        return std::unexpected(fileErrorFromErrno(source, errno));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return std::unexpected(fileErrorFromErrno(source, errno));
    if (!S_ISREG(info.st_mode))
        return std::unexpected(FileError{source, "it is not a file"});
    // Tested before the buffer is allocated, as the buffer takes the full size reported. A file of
    // exactly the limit still passes.
    if (static_cast<std::uintmax_t>(info.st_size) > receiptSizeLimit)
        return std::unexpected(FileError{source, "it is larger than 256 MB, more than a receipt can be"});
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    const ssize_t count = file.readUpTo(bytes.data(), bytes.size());
    if (count < 0)
        return std::unexpected(fileErrorFromErrno(source, errno));
    // The file may have shrunk since fstat; cutting to the count read keeps leftover zero bytes
    // out of the digest and the stored copy.
    bytes.resize(static_cast<std::size_t>(count));
    return bytes;
}

// Looks at the link itself and does not follow it, so a link to nowhere still counts as present
// and its name as taken. A path whose status cannot be found out counts as absent.
bool present(const std::filesystem::path &path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// The one read, change and write of the index: `change` edits it and gives what the caller gets, or an error
// that leaves the index as it was.
template <class Change>
auto changeIndex(const std::filesystem::path &moltraxFolder, Change change)
    -> decltype(change(std::declval<ReceiptIndex &>()))
{
    const std::filesystem::path name = moltraxFolder / receiptsFileName;
    // From the read to the rename: a second writer (another window, the command line) waits, and both land.
    const auto lock = FileLock::acquire(name);
    if (!lock)
        return std::unexpected(lock.error());
    // An index that cannot be read ends the change here, before the callback could write anything
    // over it.
    auto index = readReceiptIndex(name);
    if (!index)
        return std::unexpected(index.error());
    // Nothing is saved after this call: the callback must write the index itself before it
    // returns, while `lock` is still in scope.
    return change(*index);
}

// Expects the index with the rows already taken out, otherwise those rows would still count as
// uses. It only lists paths and deletes nothing; a name that occurs twice in `files` is listed
// once.
std::vector<std::filesystem::path> unusedFiles(const std::filesystem::path &moltraxFolder, const ReceiptIndex &index,
                                               const std::vector<std::string> &files)
{
    std::vector<std::filesystem::path> unused;
    for (const std::string &file : files)
        if (!index.uses(file) && std::ranges::find(unused, receiptsFolder(moltraxFolder) / file) == unused.end())
            unused.push_back(receiptsFolder(moltraxFolder) / file);
    return unused;
}

} // namespace

std::string_view receiptKindSymbol(ReceiptKind kind)
{
    switch (kind) {
    case ReceiptKind::Service:
        return "service";
    case ReceiptKind::Expense:
        return "expense";
    case ReceiptKind::FillUp:
        break;
    }
    return "fillup";
}

// Goes through receiptKindSymbol, so reading and writing share one spelling, and "Service" with a
// capital is not found. A new kind must join this list, or rows written with it could not be read
// back.
std::optional<ReceiptKind> receiptKindFromSymbol(std::string_view symbol)
{
    for (ReceiptKind kind : {ReceiptKind::Service, ReceiptKind::Expense, ReceiptKind::FillUp})
        if (receiptKindSymbol(kind) == symbol)
            return kind;
    return std::nullopt;
}

// The motorcycle may be left empty: a service is recognised by its file name alone.
ReceiptRecord ReceiptRecord::service(std::string serviceFile, std::optional<std::chrono::year_month_day> date,
                                     FuelBike bike)
{
    return {ReceiptKind::Service, std::move(serviceFile), std::move(bike), date};
}

ReceiptRecord ReceiptRecord::expense(const Expense &expense)
{
    return {ReceiptKind::Expense, std::to_string(expense.id), expense.bike, expense.date};
}

// The text must come out the same each time, since sameRecord compares it with the index letter by
// letter, and it must pass isFillUpRecord. A fill-up whose day or reading changes is therefore
// another record.
ReceiptRecord ReceiptRecord::fillUp(const FuelBike &bike, const FillUp &fillUp)
{
    return {ReceiptKind::FillUp, isoDate(fillUp.date) + " " + formatBoxNumber(fillUp.odometer, "."), bike, fillUp.date};
}

// Leaves out the date, which a record read from the index lacks, and the motorcycle of a service
// or an expense. The defaulted == compares both and would miss such matches.
bool ReceiptRecord::sameRecord(const ReceiptRecord &other) const
{
    return kind == other.kind && record == other.record &&
           (kind != ReceiptKind::FillUp || bike.key() == other.bike.key());
}

// Needs to be neither unique nor fit for a file name: receiptFileName replaces unsuitable
// characters and numbers repeats, such as two fill-ups of one motorcycle on one day.
std::string ReceiptRecord::label() const
{
    switch (kind) {
    case ReceiptKind::Service:
        return record;
    case ReceiptKind::Expense:
        return "expense " + record;
    case ReceiptKind::FillUp:
        break;
    }
    return "fill-up " + bike.name();
}

std::vector<Receipt> ReceiptIndex::of(const ReceiptRecord &record) const
{
    std::vector<Receipt> found;
    for (const Receipt &r : receipts)
        if (r.record.sameRecord(record))
            found.push_back(r);
    return found;
}

// An unread row may have no fields at all, so that is tested before its first one, the file name,
// is looked at.
bool ReceiptIndex::uses(std::string_view file) const
{
    return std::ranges::any_of(receipts, [&](const Receipt &r) { return r.file == file; }) ||
           std::ranges::any_of(
               unread, [&](const UnreadCostRow &row) { return !row.fields.empty() && row.fields[File] == file; });
}

// Judges by content, never by the file's name. The signatures at fixed places come first and the
// search for a PDF header last, so a photo that happens to contain "%PDF-" near its start is still
// a photo. Empty content matches nothing.
std::optional<ReceiptFormat> receiptFormat(std::string_view b)
{
    if (b.starts_with("\xFF\xD8\xFF"))
        return ReceiptFormat::Jpeg;
    if (b.starts_with("\x89PNG\r\n\x1A\n"))
        return ReceiptFormat::Png;
    // RIFF also holds sound and video, so the type after the four size bytes decides. The length
    // test comes first because substr throws when it starts beyond the end.
    if (b.size() >= 12 && b.starts_with("RIFF") && b.substr(8, 4) == "WEBP")
        return ReceiptFormat::WebP;
    // The lengths are given because both signatures contain a zero byte, at which a plain literal
    // would end: "MM\0*" would shrink to "MM" and match far too much.
    if (b.starts_with(std::string_view("II*\0", 4)) || b.starts_with(std::string_view("MM\0*", 4)))
        return ReceiptFormat::Tiff;
    // MP4 video has the same "ftyp" box at byte 4, so only the brands listed here are accepted as
    // photos.
    if (b.size() >= 12 && b.substr(4, 4) == "ftyp") {
        const std::string_view brand = b.substr(8, 4);
        for (std::string_view heif : {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1"})
            if (brand == heif)
                return ReceiptFormat::Heif;
    }
    // A PDF's header may follow a few bytes of something else; readers look within the first kilobyte.
    if (b.substr(0, 1024).find("%PDF-") != std::string_view::npos)
        return ReceiptFormat::Pdf;
    return std::nullopt;
}

// The stored extension comes from the detected format, so a PNG attached as "scan.jpg" is stored
// with ".png".
std::string_view receiptExtension(ReceiptFormat format)
{
    switch (format) {
    case ReceiptFormat::Jpeg:
        return "jpg";
    case ReceiptFormat::Png:
        return "png";
    case ReceiptFormat::WebP:
        return "webp";
    case ReceiptFormat::Tiff:
        return "tif";
    case ReceiptFormat::Heif:
        return "heic";
    case ReceiptFormat::Pdf:
        break;
    }
    return "pdf";
}

// Builds the name from day and label, cuts it to fit and then counts upwards until `taken` answers
// no; a `taken` that always says yes would never let it return.
std::string receiptFileName(const ReceiptRecord &record, std::chrono::year_month_day today, ReceiptFormat format,
                            const std::function<bool(const std::string &)> &taken)
{
    const std::string extension = "." + std::string(receiptExtension(format));
    // Room for the extension and " (9999)" within the 255 bytes a file name may have.
    const std::size_t room = 255 - extension.size() - 7;
    // Cleaning the text here is what lets the finished name pass isStoredReceiptName when the
    // index is read again.
    std::string base = storedNamePart(isoDate(record.date.value_or(today)) + " " + record.label());
    if (base.size() > room) {
        // Steps back while the first byte cut off is a continuation byte, so no character is
        // split. With ".jpg" the room is 255 - 4 - 7 = 244; a two-byte character at 243 and 244
        // moves the end to 243 and is dropped whole.
        std::size_t end = room;
        while (end > 0 && (static_cast<unsigned char>(base[end]) & 0xC0) == 0x80)
            --end;
        base.resize(end);
    }
    std::string name = base + extension;
    // The first name has no number, so the second file of that name gets " (2)".
    for (int n = 2; taken(name); ++n)
        name = base + " (" + std::to_string(n) + ")" + extension;
    return name;
}

bool isStoredReceiptName(std::string_view file)
{
    return !file.empty() && file != "." && file != ".." && file.size() <= 255 && std::ranges::none_of(file, [](char c) {
        // char may be signed, and then the bytes of UTF-8 letters would be negative and pass for
        // control characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || c == '/' || c == '\\';
    });
}

std::filesystem::path receiptsFolder(const std::filesystem::path &moltraxFolder)
{
    return moltraxFolder / receiptsFolderName;
}

// Relies on receipt.file being a plain name, as receiptFrom ensures for rows of the index; joining
// an absolute path would replace the folder altogether.
std::filesystem::path receiptPath(const std::filesystem::path &moltraxFolder, const Receipt &receipt)
{
    return receiptsFolder(moltraxFolder) / receipt.file;
}

std::expected<ReceiptIndex, FileError> readReceiptIndex(const std::filesystem::path &name)
{
    ReceiptIndex index;
    const auto read = readCostFile(name, "a receipt index", columnNames, receiptFrom, index.receipts, index.unread);
    if (!read)
        return std::unexpected(read.error());
    return index;
}

// The unread rows are handed over with the others, so saving a change does not lose a line that
// could not be understood.
std::string receiptIndexCsv(const ReceiptIndex &index)
{
    return costFileCsv(columnNames, index.receipts, index.unread, rowOf);
}

std::expected<void, FileError> writeReceiptIndex(const std::filesystem::path &name, const ReceiptIndex &index)
{
    return replaceOwnFile(name, receiptIndexCsv(index));
}

// Takes no lock, so the answer shows the index at one moment. A change has to go through
// changeIndex and not start from this result.
std::expected<std::vector<Receipt>, FileError> receiptsOf(const std::filesystem::path &moltraxFolder,
                                                          const ReceiptRecord &record)
{
    const auto index = readReceiptIndex(moltraxFolder / receiptsFileName);
    if (!index)
        return std::unexpected(index.error());
    return index->of(record);
}

std::expected<Receipt, FileError> attachReceipt(const std::filesystem::path &moltraxFolder,
                                                const std::filesystem::path &source, const ReceiptRecord &record,
                                                std::chrono::year_month_day today)
{
    return changeIndex(moltraxFolder, [&](ReceiptIndex &index) -> std::expected<Receipt, FileError> {
        // The source is read once, and the same bytes are recognised, hashed and stored, so digest
        // and copy agree even if the source changes meanwhile.
        const auto bytes = readReceiptSource(source);
        if (!bytes)
            return std::unexpected(bytes.error());
        const auto format = receiptFormat(*bytes);
        if (!format)
            return std::unexpected(FileError{source, "it is not a photo, a scan or a PDF"});

        Receipt receipt;
        receipt.sha256 = sha256Hex(*bytes);
        receipt.record = record;
        // The index does not keep this day, so the returned receipt should not carry it either.
        // `record` still has it for the file name below.
        receipt.record.date.reset();
        receipt.addedOn = today;
        receipt.originalName = source.filename().string();
        // The same content on the same record gives back the earlier row, with its own day and
        // original name, and writes nothing.
        for (const Receipt &r : index.receipts)
            if (r.sha256 == receipt.sha256 && r.record.sameRecord(record))
                return r;

        const std::filesystem::path folder = receiptsFolder(moltraxFolder);
        // The same content on another record shares the stored file: one photo attached to a
        // service and to an expense gives two rows and one file, named after whichever came first.
        const auto same = std::ranges::find(index.receipts, receipt.sha256, &Receipt::sha256);
        receipt.file = same != index.receipts.end()
                           ? same->file
                           : receiptFileName(record, today, *format, [&](const std::string &name) {
                                 // Both places are asked: the index may name a file that is gone
                                 // from the folder, and the folder may hold a file that no row
                                 // names.
                                 return index.uses(name) || present(folder / name);
                             });
        // A stored file that somebody removed by hand is put back, for every row that names it.
        const bool copied = !present(folder / receipt.file);
        // The file is stored before its row is written, so a failure here leaves the saved index
        // as it was.
        if (copied) {
            std::error_code error;
            std::filesystem::create_directories(folder, error);
            if (error)
                return std::unexpected(fileErrorFromErrno(folder, error.value()));
            if (auto stored = replaceFileBytes(folder / receipt.file, *bytes); !stored)
                return std::unexpected(stored.error());
        }
        index.receipts.push_back(receipt);
        if (auto written = writeReceiptIndex(moltraxFolder / receiptsFileName, index); !written) {
            // Without its row the copy would belong to nobody.
            if (copied) {
                // Only a copy made by this call is removed; one that was there before may belong
                // to other rows. A failed removal is ignored so that the caller gets the write
                // error.
                std::error_code ignored;
                std::filesystem::remove(folder / receipt.file, ignored);
            }
            return std::unexpected(written.error());
        }
        return receipt;
    });
}

std::expected<std::vector<std::filesystem::path>, FileError>
detachReceipt(const std::filesystem::path &moltraxFolder, std::string_view file, const ReceiptRecord &record)
{
    return changeIndex(moltraxFolder,
                       [&](ReceiptIndex &index) -> std::expected<std::vector<std::filesystem::path>, FileError> {
                           // Both must match: the file alone could also take away another record's
                           // row for shared content.
                           const auto removed = std::erase_if(index.receipts, [&](const Receipt &r) {
                               return r.file == file && r.record.sameRecord(record);
                           });
                           if (removed == 0)
                               return {};
                           if (auto written = writeReceiptIndex(moltraxFolder / receiptsFileName, index); !written)
                               return std::unexpected(written.error());
                           // Reached only after the index is saved, so the caller is never handed
                           // a file that the saved index still names. The list is empty if another
                           // row uses the file.
                           return unusedFiles(moltraxFolder, index, {std::string(file)});
                       });
}

std::expected<std::vector<std::filesystem::path>, FileError>
detachAllReceipts(const std::filesystem::path &moltraxFolder, const ReceiptRecord &record)
{
    return changeIndex(moltraxFolder,
                       [&](ReceiptIndex &index) -> std::expected<std::vector<std::filesystem::path>, FileError> {
                           // The names are collected before the rows go, since afterwards nothing
                           // would tell which files to check.
                           std::vector<std::string> files;
                           for (const Receipt &r : index.of(record))
                               files.push_back(r.file);
                           if (files.empty())
                               return {};
                           // Uses the same test as ReceiptIndex::of, so the rows erased are
                           // exactly those whose files were collected.
                           std::erase_if(index.receipts, [&](const Receipt &r) { return r.record.sameRecord(record); });
                           if (auto written = writeReceiptIndex(moltraxFolder / receiptsFileName, index); !written)
                               return std::unexpected(written.error());
                           return unusedFiles(moltraxFolder, index, files);
                       });
}

} // namespace moltrax
