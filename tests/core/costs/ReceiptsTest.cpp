/*
 * Checks the store of receipts: a folder of copied files and a CSV index that ties each file to a
 * service, an expense or a fill-up. attachReceipt judges the source by its first bytes, finds out
 * by content whether it is stored already, copies it under a readable name if not, and adds a row.
 * Detaching removes rows and returns the paths that no row needs any longer, but leaves the files
 * where they are. Each test works in a temporary folder of its own, with a fixed day for today.
 */
#include "core/model/costs/Receipts.h"
#include "core/model/costs/Sha256.h"
#include "support/files/Bytes.h"
#include "support/files/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

using namespace moltrax;
using namespace std::chrono;

namespace {

const FuelBike shadow{"", "1999", "Honda", "Shadow"};
const FuelBike roadKing{"1HD1FRW", "2004", "Harley-Davidson", "Road King"};
// Fixed so that the added_on column and the names of records without a day can be compared as
// text.
constexpr year_month_day today = 2026y / April / 2d;

// Bytes that start as the format does; the rest does not matter to the store.
const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "a photo of an invoice";
// Starts with the same four bytes as the first photo, so it is the same format, but its content
// and therefore its digest differ.
const std::string otherJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "another photo";
const std::string pdf = "%PDF-1.4\nan invoice\n%%EOF\n";

// The day serves the stored name. It is no part of what identifies the service, which is found
// again by its file name alone.
ReceiptRecord shadowService()
{
    return ReceiptRecord::service("Shadow.mrs", 2026y / March / 10d);
}

// The id becomes the text \"12\" in the record column and \"expense 12\" in a stored name.
ReceiptRecord expense12()
{
    Expense e;
    e.id = 12;
    e.bike = roadKing;
    e.date = 2026y / February / 1d;
    return ReceiptRecord::expense(e);
}

// Puts the source in a folder beside the store, so that a test can tell the original from the
// copy. A second call with the same name writes over the first file.
std::filesystem::path sourceFile(const TempFolder &folder, const std::string &name, const std::string &bytes)
{
    std::filesystem::create_directories(folder / "from");
    writeBytes(folder / "from" / name, bytes);
    return folder / "from" / name;
}

// Needs the receipts folder to exist, as directory_iterator throws otherwise.
std::set<std::string> storedNames(const TempFolder &folder)
{
    std::set<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(receiptsFolder(folder.path())))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(Receipts, TheSameContentAttachedToTwoRecordsIsStoredOnce)
{
    TempFolder folder;
    // The mode of a new file depends on the umask, so it is set to 022 for the 0644 expected
    // below. It is put back before the first ASSERT, which could leave the test early and pass the
    // changed mask on to later tests.
    const mode_t oldMask = ::umask(022);
    const auto source = sourceFile(folder, "IMG_0042.JPG", jpeg);
    const auto first = attachReceipt(folder.path(), source, shadowService(), today);
    const auto second = attachReceipt(folder.path(), sourceFile(folder, "copy.jpeg", jpeg), expense12(), today);
    // The same record twice gets no second row.
    const auto again = attachReceipt(folder.path(), source, shadowService(), today);
    ::umask(oldMask);
    ASSERT_TRUE(first) << describe(first.error());
    ASSERT_TRUE(second) << describe(second.error());
    ASSERT_TRUE(again);

    EXPECT_EQ(first->file, "2026-03-10 Shadow.mrs.jpg");
    // The expense shares the file that was named after the service; a stored file is not renamed
    // for its second record.
    EXPECT_EQ(second->file, first->file);
    // Attaching the same content to the same record again succeeds and gives the row that is there
    // already.
    EXPECT_EQ(*again, *first);
    EXPECT_EQ(storedNames(folder), std::set<std::string>{"2026-03-10 Shadow.mrs.jpg"});
    EXPECT_EQ(readBytes(receiptPath(folder.path(), *first)), jpeg);
    EXPECT_EQ(readBytes(source), jpeg) << "the original is copied, never moved";
    struct stat info {};
    ASSERT_EQ(::stat(receiptPath(folder.path(), *first).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);

    const std::string digest = sha256Hex(jpeg);
    // Two rows with one file and one digest. The service row leaves the motorcycle's columns
    // empty, since its file name identifies it, and each row keeps the original name of its own
    // source.
    EXPECT_EQ(readBytes(folder / receiptsFileName),
              "file,sha256,kind,record,vin,year,make,model,added_on,original_name\r\n"
              "2026-03-10 Shadow.mrs.jpg," +
                  digest +
                  ",service,Shadow.mrs,,,,,2026-04-02,IMG_0042.JPG\r\n"
                  "2026-03-10 Shadow.mrs.jpg," +
                  digest +
                  ",expense,12,1HD1FRW,2004,Harley-Davidson,Road King,2026-04-02,"
                  "copy.jpeg\r\n");
}

TEST(Receipts, OtherContentForTheSameRecordGetsANameOfItsOwn)
{
    TempFolder folder;
    std::filesystem::create_directories(receiptsFolder(folder.path()));
    // A file that is in the folder without a row is not replaced either.
    writeBytes(receiptsFolder(folder.path()) / "2026-03-10 Shadow.mrs (2).jpg", "a rider's own file");
    const auto first = attachReceipt(folder.path(), sourceFile(folder, "a.jpg", jpeg), shadowService(), today);
    const auto second = attachReceipt(folder.path(), sourceFile(folder, "b.jpg", otherJpeg), shadowService(), today);
    const auto third = attachReceipt(folder.path(), sourceFile(folder, "c.pdf", pdf), shadowService(), today);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->file, "2026-03-10 Shadow.mrs.jpg");
    // The plain name belongs to the first photo and (2) to the rider's file, so the next free name
    // is (3). The PDF needs no number, because its ending already makes the name different.
    EXPECT_EQ(second->file, "2026-03-10 Shadow.mrs (3).jpg");
    EXPECT_EQ(third->file, "2026-03-10 Shadow.mrs.pdf");
    EXPECT_EQ(readBytes(receiptsFolder(folder.path()) / "2026-03-10 Shadow.mrs (2).jpg"), "a rider's own file");
    // Looks the service up without its day and still finds all three, in the order they were
    // attached.
    const auto listed = receiptsOf(folder.path(), ReceiptRecord::service("Shadow.mrs"));
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 3u);
    EXPECT_EQ((*listed)[1].file, second->file);
    EXPECT_TRUE(receiptsOf(folder.path(), expense12())->empty());
}

TEST(Receipts, StoredNamesSayTheDayAndTheRecordAndNothingThatBreaksAPath)
{
    FillUp fill;
    fill.date = 2026y / March / 12d;
    fill.odometer = 15210.5;
    // Far longer than a file name may be, so the stored name has to be cut.
    const std::string longName = std::string(300, 'e').replace(251, 2, "\xC3\xA9");
    struct Case {
        const char *name;
        ReceiptRecord record;
        ReceiptFormat format;
        std::string expected;
    } cases[] = {
        {"service", shadowService(), ReceiptFormat::Jpeg, "2026-03-10 Shadow.mrs.jpg"},
        {"expense", expense12(), ReceiptFormat::Pdf, "2026-02-01 expense 12.pdf"},
        {"fill-up", ReceiptRecord::fillUp(shadow, fill), ReceiptFormat::Png,
         "2026-03-12 fill-up 1999 Honda Shadow.png"},
        {"no day: today's", ReceiptRecord::service("Old.mrs"), ReceiptFormat::Tiff, "2026-04-02 Old.mrs.tif"},
        {"separators and controls", ReceiptRecord::service("a/b\\c\x01\x7F\xC2\x85\xFF.mrs", 2026y / March / 10d),
         ReceiptFormat::WebP, "2026-03-10 a_b_c____\xC2\xA0_.mrs.webp"},
        {"too long", ReceiptRecord::service(longName, 2026y / March / 10d), ReceiptFormat::Heif, ""},
    };
    // "\xC2\x85" (NEL) is a control; a lone "\xFF" is no UTF-8.
    cases[4].expected = "2026-03-10 a_b_c____.mrs.webp";
    // In the fifth case the slash and the backslash become one underscore each, and the four after
    // the c stand for \\x01, \\x7F, the two bytes of NEL taken as one character, and the stray
    // \\xFF.
    for (Case &c : cases) {
        // The callback says whether a name is taken; here none is, so no number is added.
        const std::string name = receiptFileName(c.record, today, c.format, [](const std::string &) { return false; });
        // An empty expected text marks the case that is checked by length and ending. With 7 bytes
        // to spare below 255 the name may have 248 at most, and the cut must spare the ending
        // .heic.
        if (c.expected.empty()) {
            EXPECT_LE(name.size() + 7, 255u) << c.name;
            EXPECT_TRUE(name.ends_with("eee.heic")) << c.name << ": a cut character is left out whole: " << name;
        } else {
            EXPECT_EQ(name, c.expected) << c.name;
        }
        EXPECT_TRUE(isStoredReceiptName(name)) << c.name;
    }
    // The record has the odometer reading as well as the day, while the stored name above shows
    // the motorcycle instead.
    EXPECT_EQ(ReceiptRecord::fillUp(shadow, fill).record, "2026-03-12 15210.5");
    // Says taken for the first two names asked about, the plain one and (2), so the third, (3), is
    // used and the search ends there.
    int asked = 0;
    EXPECT_EQ(
        receiptFileName(shadowService(), today, ReceiptFormat::Jpeg, [&](const std::string &) { return ++asked < 3; }),
        "2026-03-10 Shadow.mrs (3).jpg");
}

TEST(Receipts, TellsPhotosScansAndPdfsByTheirFirstBytes)
{
    // Samples with zero bytes are built with an explicit length, since a plain literal would end
    // at the first zero. The ftyp literals are split because the f is a hexadecimal digit and
    // would otherwise be read as part of \\x18. RIFF and ftyp are containers for other formats
    // too, so the name after them decides: WEBP and heic pass, WAVE and mp42 do not. The PDF mark
    // may come a few bytes in.
    struct Case {
        std::string bytes;
        std::optional<ReceiptFormat> format;
    } cases[] = {
        {jpeg, ReceiptFormat::Jpeg},
        {"\x89PNG\r\n\x1A\n....", ReceiptFormat::Png},
        {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), ReceiptFormat::WebP},
        {std::string("II*\0\x08\0\0\0", 8), ReceiptFormat::Tiff},
        {std::string("MM\0*\0\0\0\x08", 8), ReceiptFormat::Tiff},
        {std::string("\0\0\0\x18"
                     "ftypheic\0\0\0\0",
                     16),
         ReceiptFormat::Heif},
        {std::string("\0\0\0\x18"
                     "ftypmp42\0\0\0\0",
                     16),
         std::nullopt},
        {pdf, ReceiptFormat::Pdf},
        {"\r\n%PDF-1.7 after a few bytes", ReceiptFormat::Pdf},
        {std::string("RIFF\x10\0\0\0WAVEfmt ", 16), std::nullopt},
        {"GIF89a", std::nullopt},
        {"Invoice 42, total 12.50", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(receiptFormat(c.bytes), c.format) << c.bytes;
}

TEST(Receipts, RefusesWhatIsNoReceiptAndStoresNothing)
{
    // Opening a FIFO for reading normally waits for a writer, so the pipe made here would hang the
    // test if it were opened like a file before its type was looked at.
    TempFolder folder;
    ::mkfifo((folder / "pipe.jpg").c_str(), 0600);
    std::filesystem::create_directories(folder / "a folder.pdf");
    struct Case {
        std::filesystem::path source;
        std::string reason;
    } cases[] = {
        {sourceFile(folder, "notes.jpg", "Invoice 42, total 12.50"), "it is not a photo, a scan or a PDF"},
        {folder / "missing.jpg", "No such file or directory"},
        {folder / "pipe.jpg", "it is not a file"},
        {folder / "a folder.pdf", "it is not a file"},
    };
    for (const Case &c : cases) {
        const auto attached = attachReceipt(folder.path(), c.source, shadowService(), today);
        ASSERT_FALSE(attached) << c.source;
        EXPECT_EQ(attached.error(), (FileError{c.source, c.reason}));
    }
    // A refusal must come before anything is created: neither the index nor the folder is there
    // afterwards.
    EXPECT_FALSE(std::filesystem::exists(folder / receiptsFileName));
    EXPECT_FALSE(std::filesystem::exists(receiptsFolder(folder.path())));
}

TEST(Receipts, TakingOffGivesUpAFileOnlyWhenNoRecordHasItAnyLonger)
{
    TempFolder folder;
    FillUp fill;
    // Both motorcycles get a fill-up with this day and reading, so just the motorcycle tells the
    // two records apart.
    fill.date = 2026y / March / 12d;
    fill.odometer = 15210;
    // The first photo is held by the service and the expense, the PDF by the service alone, and
    // the second photo by the two fill-ups.
    const auto shared = attachReceipt(folder.path(), sourceFile(folder, "a.jpg", jpeg), shadowService(), today);
    ASSERT_TRUE(shared);
    ASSERT_TRUE(attachReceipt(folder.path(), sourceFile(folder, "a.jpg", jpeg), expense12(), today));
    const auto own = attachReceipt(folder.path(), sourceFile(folder, "b.pdf", pdf), shadowService(), today);
    ASSERT_TRUE(own);
    // Another motorcycle's fill-up on the same day at the same reading is another record.
    ASSERT_TRUE(attachReceipt(folder.path(), sourceFile(folder, "c.jpg", otherJpeg),
                              ReceiptRecord::fillUp(shadow, fill), today));
    const auto fillUpPhoto = attachReceipt(folder.path(), sourceFile(folder, "c.jpg", otherJpeg),
                                           ReceiptRecord::fillUp(roadKing, fill), today);
    ASSERT_TRUE(fillUpPhoto);

    // An empty list is a success: the row is gone, but another still needs the file. Taking it off
    // once more succeeds in the same way.
    const auto fromOneOfTwo = detachReceipt(folder.path(), shared->file, expense12());
    ASSERT_TRUE(fromOneOfTwo);
    EXPECT_TRUE(fromOneOfTwo->empty()) << "the service still has it";
    EXPECT_TRUE(detachReceipt(folder.path(), shared->file, expense12())->empty()) << "nothing left to take off";
    const auto fromShadow = detachReceipt(folder.path(), fillUpPhoto->file, ReceiptRecord::fillUp(shadow, fill));
    ASSERT_TRUE(fromShadow);
    EXPECT_TRUE(fromShadow->empty()) << "the Road King's fill-up still has it";

    // Gives the expense its row back, so that the next call drops both rows of the service but may
    // return just the PDF.
    ASSERT_TRUE(attachReceipt(folder.path(), sourceFile(folder, "a.jpg", jpeg), expense12(), today));
    const auto service = detachAllReceipts(folder.path(), ReceiptRecord::service("Shadow.mrs"));
    ASSERT_TRUE(service);
    EXPECT_EQ(*service, std::vector<std::filesystem::path>{receiptPath(folder.path(), *own)});
    // The expense was the last record with the photo, so now its path is returned.
    const auto last = detachReceipt(folder.path(), shared->file, expense12());
    ASSERT_TRUE(last);
    EXPECT_EQ(*last, std::vector<std::filesystem::path>{receiptPath(folder.path(), *shared)});
    const auto index = readReceiptIndex(folder / receiptsFileName);
    ASSERT_TRUE(index);
    // Of all the rows attached, the one for the Road King's fill-up is left.
    ASSERT_EQ(index->receipts.size(), 1u);
    EXPECT_TRUE(index->receipts[0].record.sameRecord(ReceiptRecord::fillUp(roadKing, fill)));
    // The core never removes a stored file: the window moves it to the trash.
    EXPECT_TRUE(std::filesystem::exists(receiptPath(folder.path(), *own)));
}

TEST(Receipts, ReadsBackWhatItWroteAndKeepsTheRowsItCannotRead)
{
    TempFolder folder;
    const std::string digest = sha256Hex(jpeg);
    const std::string header = "file,sha256,kind,record,vin,year,make,model,added_on,original_name\r\n";
    // Each row has one fault of its own: a path instead of a name, a short digest, an unknown
    // kind, an id that is no number, a fill-up without a motorcycle, one without a reading, and a
    // date in another form.
    const std::string bad = "../../.bashrc," + digest +
                            ",service,Shadow.mrs,,,,,2026-04-02,x\r\n"
                            "kept.jpg,12ab,service,Shadow.mrs,,,,,2026-04-02,x\r\n"
                            "odd.jpg," +
                            digest +
                            ",invoice,Shadow.mrs,,,,,2026-04-02,x\r\n"
                            "noid.jpg," +
                            digest +
                            ",expense,twelve,,,,,2026-04-02,x\r\n"
                            "nobike.jpg," +
                            digest +
                            ",fillup,2026-03-12 15210,,,,,2026-04-02,x\r\n"
                            "noreading.jpg," +
                            digest +
                            ",fillup,2026-03-12,,1999,Honda,Shadow,2026-04-02,x\r\n"
                            "late.jpg," +
                            digest + ",service,Shadow.mrs,,,,,02/04/2026,x\r\n";
    // Columns in another order, and one of another program's, which is not kept.
    writeBytes(folder / receiptsFileName,
               "sha256,file,note,kind,record,vin,year,make,model,added_on,original_name\r\n" + std::string(digest) +
                   ",\"2026-03-10 Shadow, front.jpg\",n,service,Shadow.mrs,,,,,2026-04-02,"
                   "\"Scan \"\"1\"\".JPG\"\r\n" +
                   digest + ",fill.jpg,n,fillup,2026-03-12 15210.5,,1999,Honda,Shadow,2026-04-01,f.jpg\r\n");
    // Columns are found by their heading, not their place. The quoted fields check that a comma
    // and doubled quotes are read back as plain text.
    auto index = readReceiptIndex(folder / receiptsFileName);
    ASSERT_TRUE(index);
    ASSERT_EQ(index->receipts.size(), 2u);
    EXPECT_EQ(index->receipts[0].file, "2026-03-10 Shadow, front.jpg");
    EXPECT_EQ(index->receipts[0].originalName, "Scan \"1\".JPG");
    // The day stays inside the record text; the last member is empty in a record read from the
    // file.
    EXPECT_EQ(index->receipts[1].record, (ReceiptRecord{ReceiptKind::FillUp, "2026-03-12 15210.5", shadow, {}}));
    ASSERT_TRUE(writeReceiptIndex(folder / receiptsFileName, *index));
    // The file now has the usual column order, and the receipts read from it are the same as
    // before.
    EXPECT_EQ(readReceiptIndex(folder / receiptsFileName)->receipts, index->receipts);

    writeBytes(folder / receiptsFileName, header + bad);
    index = readReceiptIndex(folder / receiptsFileName);
    ASSERT_TRUE(index);
    EXPECT_TRUE(index->receipts.empty());
    std::vector<std::string> reasons;
    // Lines are counted from the header as 1, so the first row is 2.
    for (const UnreadCostRow &row : index->unread)
        reasons.push_back(std::to_string(row.line) + ": " + row.reason);
    EXPECT_EQ(reasons, (std::vector<std::string>{
                           "2: The file \"../../.bashrc\" is not a name in the receipts folder.",
                           "3: The SHA-256 \"12ab\" is not 64 hexadecimal digits.",
                           "4: The kind \"invoice\" is not service, expense or fillup.",
                           "5: The expense \"twelve\" is not a whole number above 0.",
                           "6: The row names no motorcycle.",
                           "7: The fill-up \"2026-03-12\" is not a date written YYYY-MM-DD and an odometer reading.",
                           "8: The date \"02/04/2026\" is not a date written YYYY-MM-DD.",
                       }));

    // A change writes them back as they were, and a file an unread row names is never given up.
    std::filesystem::create_directories(receiptsFolder(folder.path()));
    writeBytes(receiptsFolder(folder.path()) / "kept.jpg", jpeg);
    // The source has the same name as the stored file but is a PDF. The ending of the stored name
    // follows the content, so it is .pdf.
    const auto attached = attachReceipt(folder.path(), sourceFile(folder, "kept.jpg", pdf), shadowService(), today);
    ASSERT_TRUE(attached);
    EXPECT_EQ(attached->file, "2026-03-10 Shadow.mrs.pdf");
    // The new row goes after the header and before the unread rows, which follow byte for byte.
    EXPECT_EQ(readBytes(folder / receiptsFileName), header + "2026-03-10 Shadow.mrs.pdf," + sha256Hex(pdf) +
                                                        ",service,Shadow.mrs,,,,,2026-04-02,kept.jpg\r\n" + bad);
    // uses also looks at the unread rows, so a file is not given up because its row could not be
    // understood, even when the name in it is refused.
    EXPECT_TRUE(index->uses("kept.jpg"));
    EXPECT_TRUE(index->uses("../../.bashrc"));
    EXPECT_FALSE(index->uses("other.jpg"));
}

TEST(Receipts, AnIndexOfAnotherKindIsNeverWrittenOver)
{
    TempFolder folder;
    // Has a header and a row, but without a digest column the file is refused as a whole rather
    // than taken row by row as unread.
    const std::string other = "file,kind,record\r\na.jpg,service,Shadow.mrs\r\n";
    writeBytes(folder / receiptsFileName, other);
    const auto attached = attachReceipt(folder.path(), sourceFile(folder, "a.jpg", jpeg), shadowService(), today);
    ASSERT_FALSE(attached);
    EXPECT_EQ(attached.error(), (FileError{folder / receiptsFileName, "not a receipt index: it has no sha256 column"}));
    // Detaching refuses the same file, as rewriting it would replace contents that belong to
    // something else.
    EXPECT_FALSE(detachAllReceipts(folder.path(), shadowService()));
    EXPECT_EQ(readBytes(folder / receiptsFileName), other);
    // No receipts folder was made, so the index has to be read before the source is copied;
    // otherwise a copy without a row would be left behind.
    EXPECT_FALSE(std::filesystem::exists(receiptsFolder(folder.path())));
}

} // namespace
