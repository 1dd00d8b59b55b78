#pragma once

#include "core/model/invoice/InvoiceWords.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <vector>

namespace moltrax {

// One word as read, its box in the pixels of its page's image (pageImage), its confidence 0 to 100.
struct ReadWord {
    QString text;
    QRect box;
    int confidence = 0;
    // Where a new line or block of the page starts: the rules group words into lines by these, as Tesseract saw
    // them, rather than guessing from the boxes again.
    bool startsLine = false;
    bool startsBlock = false;
};

// A page of the file: the size of its image and its words in reading order.
struct ReadPage {
    QSize size;
    // Degrees the page was turned clockwise to read it upright (0, 90, 180, 270); its boxes stay in the page's own
    // pixels, so a window that shows the page upright turns both.
    int turned = 0;
    // True when the words came from a PDF's own text, not from reading the image.
    bool fromText = false;
    std::vector<ReadWord> words;
};

struct ReadDocument {
    std::vector<ReadPage> pages;
};

// Why a file gave no words: its message is a sentence the user can be shown as it stands.
struct ReadFailure {
    enum class Kind {
        Unreadable, // not a picture or PDF we can open, or damaged
        NoReader,   // the reading part or its English model is missing on this machine
        Cancelled,
    };
    Kind kind;
    QString message;
};

// Called after each page, from the thread that reads: pages done of all the pages.
using ReadingProgress = std::function<void(int done, int pages)>;

// Reads invoices: photos (JPEG, PNG, WebP, HEIC where Qt reads it), scans (TIFF, PNG) and PDFs, on this machine
// alone. Production loads the reading part (Tesseract) on first use; tests use a scripted one. Every call may run
// on a worker thread; none touches a widget.
class InvoiceReading {
public:
    virtual ~InvoiceReading() = default;

    // Every page's words. A PDF's own text is used where a page has one; other pages are rendered at 300 dpi and
    // read. `cancelled` is looked at between pages and while a page is read.
    virtual std::expected<ReadDocument, ReadFailure> readFile(const QString &path, const ReadingProgress &progress,
                                                              const std::atomic<bool> &cancelled) = 0;

    // The words inside `area` of a page (in its image's pixels), read again on their own: the rider's box round
    // a field. Boxes come back in the page's pixels.
    virtual std::expected<std::vector<ReadWord>, ReadFailure> readArea(const QString &path, int page,
                                                                       const QRect &area) = 0;

    // The page's image, in the pixels its word boxes are in: a photo as its camera's orientation shows it, a PDF
    // page at 300 dpi.
    virtual std::expected<QImage, ReadFailure> pageImage(const QString &path, int page) = 0;
};

// The words as the core's rules take them: blocks, lines and words numbered on each page from where they start.
InvoiceWords invoiceWordsOf(const ReadDocument &document);
std::vector<InvoiceWord> invoiceWordsOf(const std::vector<ReadWord> &words);

// The machine's reading; the part behind it is loaded when a file is first read.
InvoiceReading &invoiceReading();

// A reading whose part is this file (tests point it at the build's).
std::unique_ptr<InvoiceReading> invoiceReadingFrom(const QString &pluginFile);

} // namespace moltrax
