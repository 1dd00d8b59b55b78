#pragma once

#include "core/model/costs/CostFile.h"
#include "core/model/costs/Expenses.h"
#include "core/model/fuel/FuelLog.h"
#include "core/records/FileError.h"

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

// Photos, scans and PDFs of receipts are copied into this folder of the Moltrax folder, each content once, and the
// index beside the other costs files says which record each belongs to (docs/costs.md).
inline constexpr std::string_view receiptsFolderName = "receipts";
inline constexpr std::string_view receiptsFileName = "receipts.csv";
// A receipt is a photo or a few scanned pages; a larger file is a slip of the hand, refused before it is read.
inline constexpr std::uintmax_t receiptSizeLimit = 256u * 1024 * 1024;

enum class ReceiptKind { Service, Expense, FillUp };

// "service", "expense", "fillup": as the index writes them; and back, exactly.
std::string_view receiptKindSymbol(ReceiptKind kind);
std::optional<ReceiptKind> receiptKindFromSymbol(std::string_view symbol);

// The record a receipt belongs to.
struct ReceiptRecord {
    ReceiptKind kind = ReceiptKind::Service;
    // The service file's name ("Shadow.mrs"), the expense's id ("12"), or a fill-up's day and odometer reading
    // ("2026-03-10 15210"); a fill-up has no id of its own, so its motorcycle belongs to it too.
    std::string record;
    FuelBike bike;
    // The record's own day, which the stored file's name starts with; not kept in the index.
    std::optional<std::chrono::year_month_day> date;

    static ReceiptRecord service(std::string serviceFile, std::optional<std::chrono::year_month_day> date = {},
                                 FuelBike bike = {});
    static ReceiptRecord expense(const Expense &expense);
    static ReceiptRecord fillUp(const FuelBike &bike, const FillUp &fillUp);

    // The same record: kind and record, and for a fill-up the same motorcycle (FuelBike::key).
    bool sameRecord(const ReceiptRecord &other) const;
    // "Shadow.mrs", "expense 12", "fill-up 1999 Honda Shadow": what the stored file is named after.
    std::string label() const;

    bool operator==(const ReceiptRecord &) const = default;
};

struct Receipt {
    std::string file; // its name in the receipts folder
    std::string sha256;
    ReceiptRecord record;
    std::chrono::year_month_day addedOn{};
    std::string originalName; // the name it had where it was attached from

    bool operator==(const Receipt &) const = default;
};

struct ReceiptIndex {
    std::vector<Receipt> receipts; // in the order they were attached
    std::vector<UnreadCostRow> unread;

    std::vector<Receipt> of(const ReceiptRecord &record) const;
    // Whether any row names the stored file, an unread one too: such a file is never given up.
    bool uses(std::string_view file) const;
};

enum class ReceiptFormat { Jpeg, Png, WebP, Tiff, Heif, Pdf };

// What the file's first bytes say it is, or nullopt for anything but a photo, a scan or a PDF.
std::optional<ReceiptFormat> receiptFormat(std::string_view firstBytes);
// "jpg", "png", "webp", "tif", "heic", "pdf"
std::string_view receiptExtension(ReceiptFormat format);

// The name a new stored receipt gets: its record's day (or `today`), what it belongs to and its format's
// extension, "2026-03-10 Shadow.mrs.jpg"; no path separator or control character, at most 255 bytes, and
// " (2)", " (3)"... before the extension while `taken` says a name is in use.
std::string receiptFileName(const ReceiptRecord &record, std::chrono::year_month_day today, ReceiptFormat format,
                            const std::function<bool(const std::string &)> &taken);
// A stored name is a plain name of that folder: never a path, ".", "..", or a name with a control character.
bool isStoredReceiptName(std::string_view file);

std::filesystem::path receiptsFolder(const std::filesystem::path &moltraxFolder);
std::filesystem::path receiptPath(const std::filesystem::path &moltraxFolder, const Receipt &receipt);

// A missing index has no receipts; a row that cannot be read is kept in `unread`, and a file that is not a receipt
// index is an error, which nothing may then be saved over.
std::expected<ReceiptIndex, FileError> readReceiptIndex(const std::filesystem::path &name);
std::expected<void, FileError> writeReceiptIndex(const std::filesystem::path &name, const ReceiptIndex &index);
std::string receiptIndexCsv(const ReceiptIndex &index);

// The receipts of one record in the Moltrax folder, in the order they were attached.
std::expected<std::vector<Receipt>, FileError> receiptsOf(const std::filesystem::path &moltraxFolder,
                                                          const ReceiptRecord &record);

// Each of these is one read, change and write of the index, and the one place its lock belongs.
//
// Copies `source` (never moves it) into the receipts folder, unless a stored file has the same content, and
// gives it to `record`. Attaching what the record has already changes nothing. `today` is the added_on day.
std::expected<Receipt, FileError> attachReceipt(const std::filesystem::path &moltraxFolder,
                                                const std::filesystem::path &source, const ReceiptRecord &record,
                                                std::chrono::year_month_day today);
// Takes the stored file off the record; the stored files no record has any longer, which the caller moves to the
// desktop's trash (none, or that one).
std::expected<std::vector<std::filesystem::path>, FileError>
detachReceipt(const std::filesystem::path &moltraxFolder, std::string_view file, const ReceiptRecord &record);
// Takes every receipt off a record that is being deleted; the same.
std::expected<std::vector<std::filesystem::path>, FileError>
detachAllReceipts(const std::filesystem::path &moltraxFolder, const ReceiptRecord &record);

} // namespace moltrax
