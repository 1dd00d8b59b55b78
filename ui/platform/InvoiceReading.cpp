/*
 * Turns an invoice, PDF or picture, into words with pixel boxes and into page images. A PDF page
 * with enough text of its own gives its words directly; other pages and photos go as images to a
 * reading plug-in, loaded at the first need and then kept. PDF text boxes and page images share
 * one pixel scale, so an area taken from a drawn page can be used to read that area again.
 * Failures travel back as values carrying a message, and a long reading looks at its cancel flag
 * between steps. The words' line and block marks are finally turned into running numbers for the
 * invoice code.
 */
#include "ui/platform/InvoiceReading.h"

#include "ui/platform/ReadingPlugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPluginLoader>

#include <algorithm>
#include <cmath>
#include <memory>

namespace moltrax {

namespace {

// PDF pages are rendered, and their text's boxes given, at the resolution Tesseract reads best.
constexpr int pdfDotsPerInch = 300;
// A page of fewer letters than this is a scan inside a PDF (or a stamp on one), read from its image instead.
constexpr int fewestLettersOfAText = 20;
// Larger than any paper a shop prints on at 300 dpi; a PDF that claims more is not rendered at full size.
constexpr int largestPageSide = 12000;
// A photo larger than this (a panorama, a damaged header) is refused before its pixels are allocated.
constexpr qint64 largestImagePixels = 120'000'000;

// Names the file without its folder; the reason follows a colon, so it starts in lower case and
// brings its own full stop.
ReadFailure unreadable(const QString &path, const QString &reason)
{
    return {ReadFailure::Kind::Unreadable,
            QStringLiteral("%1 could not be read: %2").arg(QFileInfo(path).fileName(), reason)};
}

ReadFailure cancelledReading()
{
    return {ReadFailure::Kind::Cancelled, QStringLiteral("The reading was cancelled.")};
}

// Goes by the content, so a PDF with a wrong extension is still read as one. A file that cannot be
// opened counts as no PDF and gets its error from loadPhoto.
bool isPdf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

// An HEIF photo (iPhones take them) is an ISO media file whose brand says so.
bool isHeif(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Four bytes of box length, then "ftyp", then the four-letter brand: twelve in all. A shorter
    // file fails the size check below.
    const QByteArray head = file.read(12);
    static const QByteArrayList brands{"heic", "heix", "hevc", "heim", "heis", "mif1", "msf1"};
    return head.size() == 12 && head.mid(4, 4) == "ftyp" && brands.contains(head.mid(8, 4));
}

std::expected<QImage, ReadFailure> loadPhoto(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return std::unexpected(unreadable(path, QStringLiteral("there is no such file.")));
    QImageReader reader(path);
    reader.setAutoTransform(true); // the camera's orientation
    // HEIF is looked for only after Qt has declined the file, so a machine with a Qt plug-in for
    // it opens such photos normally.
    if (!reader.canRead()) {
        if (isHeif(path))
            return std::unexpected(unreadable(
                path, QStringLiteral("this machine cannot open HEIC photos. Save it as JPEG or PNG and read that.")));
        return std::unexpected(
            unreadable(path, QStringLiteral("it is neither a picture nor a PDF this program reads.")));
    }
    // The size comes from the header, before any pixels are decoded. A format that does not tell
    // its size passes this check. The product is taken in 64 bits, as two large sides could
    // overflow an int.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > largestImagePixels)
        return std::unexpected(unreadable(path, QStringLiteral("the picture is too large.")));
    QImage image = reader.read();
    if (image.isNull())
        return std::unexpected(
            unreadable(path, QStringLiteral("the picture is damaged (%1).").arg(reader.errorString())));
    return image;
}

// Points are 1/72 inch: a Letter page of 612 x 792 points becomes 2550 x 3300 pixels. A page of
// 7200 x 3600 points would be 30000 x 15000 and is shrunk to 12000 x 6000, keeping its shape.
QSize renderedSize(const QSizeF &points)
{
    const double scale = pdfDotsPerInch / 72.0;
    QSize size(qRound(points.width() * scale), qRound(points.height() * scale));
    if (std::max(size.width(), size.height()) > largestPageSide)
        size.scale(largestPageSide, largestPageSide, Qt::KeepAspectRatio);
    return size;
}

// The page's own text as words, their boxes in the pixels of the page rendered at renderedSize; empty when the
// page carries no text worth the name.
std::vector<ReadWord> pdfTextWords(QPdfDocument &document, int page)
{
    const QString text = document.getAllText(page).text();
    if (std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); }) < fewestLettersOfAText)
        return {};
    const QSizeF points = document.pagePointSize(page);
    const QSize pixels = renderedSize(points);
    // Taken from the final pixel size instead of the nominal resolution, so the boxes also fit a
    // page that renderedSize has shrunk.
    const double sx = pixels.width() / points.width();
    const double sy = pixels.height() / points.height();
    std::vector<ReadWord> words;
    bool newLine = true;
    bool newBlock = true;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i].isSpace()) {
            if (text[i] == u'\n') {
                // The order matters: newBlock takes newLine's old value. In "A\n\nB" the first
                // break sets only newLine, the second finds it set and sets newBlock too. Other
                // spaces change neither flag, so a line of blanks also parts blocks.
                newBlock = newLine; // an empty line parts blocks
                newLine = true;
            }
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        const QPdfSelection selection = document.getSelectionAtIndex(page, int(i), int(end - i));
        const QRectF r = selection.boundingRectangle();
        ReadWord word;
        word.text = text.mid(i, end - i);
        word.box = QRect(int(std::floor(r.x() * sx)), int(std::floor(r.y() * sy)), int(std::ceil(r.width() * sx)),
                         int(std::ceil(r.height() * sy)));
        // The word is the document's own text, not a recognised one, so there is no doubt to
        // express.
        word.confidence = 100;
        word.startsLine = newLine;
        word.startsBlock = newBlock;
        words.push_back(word);
        newLine = newBlock = false;
        i = end;
    }
    return words;
}

// When the file is in neither place, the installed path is returned all the same; part() then
// names it in its message.
QString readingPartFile()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString name = QStringLiteral("moltrax_reading.so");
    // Beside the program in the build folder; in lib/moltrax once installed.
    QString file = programFolder.filePath(name);
    if (!QFileInfo::exists(file))
        file = programFolder.filePath(QStringLiteral("../lib/moltrax/") + name);
    return QDir::cleanPath(file);
}

// Reads PDFs and photos, sharing one lazily loaded plug-in among its methods. The lock covers the
// loading alone, so readings by several threads may overlap inside the plug-in.
class MachineReading final : public InvoiceReading {
public:
    explicit MachineReading(QString pluginFile) : pluginFile(std::move(pluginFile)) {}

    std::expected<ReadDocument, ReadFailure> readFile(const QString &path, const ReadingProgress &progress,
                                                      const std::atomic<bool> &cancelled) override
    {
        if (isPdf(path))
            return readPdf(path, progress, cancelled);
        auto image = loadPhoto(path);
        // Asked before the photo's own error, so a reading cancelled meanwhile reports the
        // cancelling even if the photo failed to load.
        if (cancelled)
            return std::unexpected(cancelledReading());
        if (!image)
            return std::unexpected(image.error());
        ReadingPlugin *reader = part();
        if (!reader)
            return std::unexpected(partFailure);
        // Reading needs no colour; a 12-megapixel photo is 48 MB in colour, 12 in grey.
        *image = std::move(*image).convertToFormat(QImage::Format_Grayscale8);
        auto page = reader->readImage(*image, 0, cancelled);
        if (!page)
            return std::unexpected(page.error());
        if (progress)
            progress(1, 1);
        ReadDocument document;
        document.pages.push_back(std::move(*page));
        return document;
    }

    std::expected<std::vector<ReadWord>, ReadFailure> readArea(const QString &path, int page,
                                                               const QRect &area) override
    {
        if (isPdf(path)) {
            QPdfDocument document;
            if (auto opened = openPdf(document, path, page); !opened)
                return std::unexpected(opened.error());
            std::vector<ReadWord> words = pdfTextWords(document, page);
            if (!words.empty()) {
                // A word belongs to the area when the centre of its box does, so one cut by the
                // edge is either in or out as a whole. If none is left the answer is an empty
                // list; the page's image is not tried.
                std::erase_if(words, [&](const ReadWord &w) { return !area.contains(w.box.center()); });
                return words;
            }
            return readImageArea(renderPage(document, page), pdfDotsPerInch, area);
        }
        if (page != 0)
            return std::unexpected(unreadable(path, QStringLiteral("a picture has one page only.")));
        auto image = loadPhoto(path);
        if (!image)
            return std::unexpected(image.error());
        // A photo's resolution is not taken from the file: 0 is passed where a PDF page passes its
        // rendering resolution.
        return readImageArea(*image, 0, area);
    }

    // The picture has the pixels that readArea expects its area in: PDF pages are drawn at
    // renderedSize, photos turned as the camera says.
    std::expected<QImage, ReadFailure> pageImage(const QString &path, int page) override
    {
        if (isPdf(path)) {
            QPdfDocument document;
            if (auto opened = openPdf(document, path, page); !opened)
                return std::unexpected(opened.error());
            QImage image = renderPage(document, page);
            if (image.isNull())
                return std::unexpected(unreadable(path, QStringLiteral("its page could not be drawn.")));
            return image;
        }
        if (page != 0)
            return std::unexpected(unreadable(path, QStringLiteral("a picture has one page only.")));
        return loadPhoto(path);
    }

private:
    std::expected<void, ReadFailure> openPdf(QPdfDocument &document, const QString &path, int page)
    {
        if (document.load(path) != QPdfDocument::Error::None)
            return std::unexpected(unreadable(path, QStringLiteral("the PDF is damaged or locked with a password.")));
        // Pages count from 0, and the count is known only after loading. readPdf asks for page 0,
        // so a PDF without pages is refused here as well.
        if (page < 0 || page >= document.pageCount())
            return std::unexpected(unreadable(path, QStringLiteral("the PDF has no such page.")));
        return {};
    }

    static QImage renderPage(QPdfDocument &document, int page)
    {
        QImage image = document.render(page, renderedSize(document.pagePointSize(page)));
        if (image.isNull())
            return image;
        // Transparent pages read as black without a white under them.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        // The painter is a temporary: it ends with this statement, before the picture is returned.
        QPainter(&flat).drawImage(0, 0, image);
        return flat;
    }

    // Decides page by page, so a PDF may mix text and scans, and one with text throughout needs no
    // plug-in. A failure or cancelling on any page gives up the pages already read.
    std::expected<ReadDocument, ReadFailure> readPdf(const QString &path, const ReadingProgress &progress,
                                                     const std::atomic<bool> &cancelled)
    {
        QPdfDocument document;
        if (auto opened = openPdf(document, path, 0); !opened)
            return std::unexpected(opened.error());
        ReadDocument read;
        const int pages = document.pageCount();
        for (int page = 0; page < pages; ++page) {
            if (cancelled)
                return std::unexpected(cancelledReading());
            ReadPage done;
            done.size = renderedSize(document.pagePointSize(page));
            done.words = pdfTextWords(document, page);
            done.fromText = !done.words.empty();
            if (!done.fromText) {
                ReadingPlugin *reader = part();
                if (!reader)
                    return std::unexpected(partFailure);
                auto scanned = reader->readImage(renderPage(document, page), pdfDotsPerInch, cancelled);
                if (!scanned)
                    return std::unexpected(scanned.error());
                // Replaces the whole page, so its size and fromText are now the plug-in's too.
                done = std::move(*scanned);
            }
            read.pages.push_back(std::move(done));
            if (progress)
                progress(page + 1, pages);
        }
        return read;
    }

    std::expected<std::vector<ReadWord>, ReadFailure> readImageArea(const QImage &image, int dotsPerInch,
                                                                    const QRect &area)
    {
        ReadingPlugin *reader = part();
        if (!reader)
            return std::unexpected(partFailure);
        // Clipped to the picture, so an area drawn over its edge asks for no pixels outside.
        return reader->readArea(image, dotsPerInch, area.intersected(image.rect()));
    }

    // Loaded once, by whichever thread reads first.
    ReadingPlugin *part()
    {
        QMutexLocker lock(&loading);
        if (tried)
            return plugin;
        // Set before the attempt, so a failure is remembered too: later calls get null at once and
        // partFailure keeps its message. A plug-in installed meanwhile is not noticed by this
        // object.
        tried = true;
        if (!QFileInfo::exists(pluginFile)) {
            partFailure = {
                ReadFailure::Kind::NoReader,
                QStringLiteral("The reading part of Moltrax is not installed (%1 is missing).").arg(pluginFile)};
            return nullptr;
        }
        QPluginLoader loader(pluginFile);
        // Null when the library does not load and also when it offers another interface. The
        // loader may go out of scope: its destructor does not unload the library, so the plug-in
        // stays valid.
        plugin = qobject_cast<ReadingPlugin *>(loader.instance());
        if (!plugin)
            partFailure = {
                ReadFailure::Kind::NoReader,
                QStringLiteral("The reading part of Moltrax could not be loaded: %1").arg(loader.errorString())};
        return plugin;
    }

    QString pluginFile;
    QMutex loading;
    bool tried = false;
    ReadingPlugin *plugin = nullptr;
    // Written under the lock during the one attempt, and read only after part() has returned null.
    ReadFailure partFailure;
};

} // namespace

std::vector<InvoiceWord> invoiceWordsOf(const std::vector<ReadWord> &words)
{
    std::vector<InvoiceWord> converted;
    converted.reserve(words.size());
    int block = -1, line = -1, word = -1;
    for (const ReadWord &read : words) {
        if (read.startsBlock || block < 0) {
            ++block;
            line = -1;
        }
        if (read.startsLine || read.startsBlock || line < 0) {
            ++line;
            word = -1;
        }
        ++word;
        converted.push_back({read.text.toStdString(),
                             {read.box.x(), read.box.y(), read.box.width(), read.box.height()},
                             read.confidence,
                             block,
                             line,
                             word});
    }
    return converted;
}

InvoiceWords invoiceWordsOf(const ReadDocument &document)
{
    InvoiceWords converted;
    for (const ReadPage &page : document.pages)
        converted.pages.push_back({page.size.width(), page.size.height(), page.fromText, invoiceWordsOf(page.words)});
    return converted;
}

// Each call makes an object of its own; a missing plug-in shows only when a reading needs it.
std::unique_ptr<InvoiceReading> invoiceReadingFrom(const QString &pluginFile)
{
    return std::make_unique<MachineReading>(pluginFile);
}

// One object for the whole program, made at the first call. The application object must exist by
// then, as the plug-in is looked for relative to the program's folder.
InvoiceReading &invoiceReading()
{
    static const std::unique_ptr<InvoiceReading> reading = invoiceReadingFrom(readingPartFile());
    return *reading;
}

} // namespace moltrax
