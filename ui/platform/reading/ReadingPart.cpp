// The only code of the program that links Tesseract and Leptonica.
#include "ui/platform/ReadingPlugin.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMutex>
#include <QObject>

#include <leptonica/allheaders.h>
#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

namespace moltrax {

namespace {

struct PixFree {
    void operator()(Pix *pix) const { pixDestroy(&pix); }
};
using PixPtr = std::unique_ptr<Pix, PixFree>;

struct BoxaFree {
    void operator()(Boxa *boxa) const { boxaDestroy(&boxa); }
};

// The resolution Tesseract's English model reads best at, and the median height of a page's marks that read best
// over our invoice set (a 12-point capital at 300 dpi; smaller type lost letters of VINs and plates).
constexpr int readingDotsPerInch = 300;
constexpr double typeHeightToRead = 36.0;
// The white margin Tesseract needs to see a page's edge words whole.
constexpr int border = 24;

PixPtr grayPix(const QImage &image)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    PixPtr pix(pixCreate(gray.width(), gray.height(), 8));
    if (!pix)
        return nullptr;
    auto *data = reinterpret_cast<uchar *>(pixGetData(pix.get()));
    const int wpl = pixGetWpl(pix.get());
    for (int y = 0; y < gray.height(); ++y)
        std::memcpy(data + qsizetype(y) * wpl * 4, gray.constScanLine(y), size_t(gray.width()));
    // Leptonica keeps the bytes of each 32-bit word in big-endian order.
    pixEndianByteSwap(pix.get());
    return pix;
}

// Where a point of the prepared image lies in the original: the steps undone in reverse.
struct Preparation {
    double scale = 1.0;
    double skewRadians = 0.0; // clockwise, about the centre of the scaled image
    QSizeF scaledSize;
    int quarterTurns = 0; // clockwise, applied after the border was added
    QSize borderedSize;

    QPointF toOriginal(QPointF p) const
    {
        // Undo the quarter turns on the bordered image, starting from its size as turned.
        QSizeF size = quarterTurns % 2 ? borderedSize.transposed() : QSizeF(borderedSize);
        for (int i = 0; i < quarterTurns; ++i) {
            // A clockwise turn maps (x, y) of a w x h image to (h - y, x); undoing it maps (x, y) to (y, h' - x),
            // where h' is the unturned image's height, the turned one's width.
            const QSizeF unturned(size.height(), size.width());
            p = QPointF(p.y(), unturned.height() - p.x());
            size = unturned;
        }
        p -= QPointF(border, border);
        const QPointF centre(scaledSize.width() / 2, scaledSize.height() / 2);
        const QPointF d = p - centre;
        const double c = std::cos(-skewRadians), s = std::sin(-skewRadians);
        p = centre + QPointF(d.x() * c - d.y() * s, d.x() * s + d.y() * c);
        return p / scale;
    }

    QRect toOriginal(const QRect &r, const QSize &limit) const
    {
        const QPointF corners[] = {toOriginal(QPointF(r.left(), r.top())), toOriginal(QPointF(r.right() + 1, r.top())),
                                   toOriginal(QPointF(r.left(), r.bottom() + 1)),
                                   toOriginal(QPointF(r.right() + 1, r.bottom() + 1))};
        double x0 = corners[0].x(), x1 = x0, y0 = corners[0].y(), y1 = y0;
        for (const QPointF &c : corners) {
            x0 = std::min(x0, c.x());
            x1 = std::max(x1, c.x());
            y0 = std::min(y0, c.y());
            y1 = std::max(y1, c.y());
        }
        const QRect box(QPoint(int(std::floor(x0)), int(std::floor(y0))),
                        QPoint(int(std::ceil(x1)) - 1, int(std::ceil(y1)) - 1));
        return box.intersected(QRect(QPoint(0, 0), limit));
    }
};

// The median height of the marks that look like letters, in pixels of `gray`; 0 when there are too few.
double typeHeight(Pix *gray)
{
    // A quarter-size look is enough to size the type, and keeps a 12-megapixel photo quick.
    const int w = pixGetWidth(gray), h = pixGetHeight(gray);
    const float reduce = std::max(w, h) > 2400 ? 0.25f : std::max(w, h) > 1200 ? 0.5f : 1.0f;
    PixPtr small(reduce < 1.0f ? pixScale(gray, reduce, reduce) : pixClone(gray));
    PixPtr flat(pixBackgroundNormSimple(small.get(), nullptr, nullptr));
    if (!flat)
        return 0;
    PixPtr binary(pixThresholdToBinary(flat.get(), 160));
    if (!binary)
        return 0;
    std::unique_ptr<Boxa, BoxaFree> boxes(pixConnCompBB(binary.get(), 8));
    if (!boxes)
        return 0;
    const int sw = pixGetWidth(small.get()), sh = pixGetHeight(small.get());
    std::vector<int> heights;
    for (int i = 0; i < boxaGetCount(boxes.get()); ++i) {
        l_int32 bx, by, bw, bh;
        boxaGetBoxGeometry(boxes.get(), i, &bx, &by, &bw, &bh);
        // Letters: neither specks nor rules, lines and frames.
        if (bh < 4 || bh > sh / 15 || bw > sw / 10 || bw > 4 * bh)
            continue;
        heights.push_back(bh);
    }
    if (heights.size() < 20)
        return 0;
    std::nth_element(heights.begin(), heights.begin() + qsizetype(heights.size() / 2), heights.end());
    return heights[heights.size() / 2] / reduce;
}

// A table's rules and a photo's page edge come back as lone marks read unsure ("|", ":", "{", "i"): no word of the
// invoice, and one at a row's end takes the place of its amount.
bool isSpeck(const QString &text, float confidence)
{
    if (text.size() == 1 && !text[0].isLetterOrNumber() && confidence < 60)
        return true;
    return text.size() <= 2 && confidence < 20;
}

bool cancelReading(void *flag, int)
{
    return static_cast<const std::atomic<bool> *>(flag)->load();
}

class ReadingPart final : public QObject, public ReadingPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MoltraxReadingPlugin_iid)
    Q_INTERFACES(moltrax::ReadingPlugin)

public:
    ReadingPart()
    {
        // Tesseract's models sit in a cache that is torn down with the library's statics, which may come before
        // this part is; ending the readers with the application keeps that cache's order.
        instance = this;
        qAddPostRoutine([] {
            if (instance)
                instance->end();
        });
    }

    ~ReadingPart() override
    {
        end();
        instance = nullptr;
    }

    std::expected<ReadPage, ReadFailure> readImage(const QImage &image, int dotsPerInch,
                                                   const std::atomic<bool> &cancelled) override
    {
        QMutexLocker lock(&busy);
        if (auto started = start(); !started)
            return std::unexpected(started.error());
        Preparation preparation;
        PixPtr prepared = prepare(image, dotsPerInch, true, preparation);
        if (!prepared)
            return std::unexpected(ReadFailure{ReadFailure::Kind::Unreadable,
                                               QStringLiteral("The picture could not be prepared for reading.")});
        const int quarters = uprightQuarters(prepared.get());
        if (quarters) {
            prepared.reset(pixRotateOrth(prepared.get(), quarters));
            preparation.quarterTurns = quarters;
        }
        ReadPage page;
        page.size = image.size();
        page.turned = 90 * quarters;
        // One column of lines of any size: an invoice's table rows stay whole lines, description and amount
        // together, where the automatic layout cuts a right-hand column of amounts into blocks of its own.
        words->SetPageSegMode(tesseract::PSM_SINGLE_COLUMN);
        words->SetImage(prepared.get());
        words->SetSourceResolution(readingDotsPerInch);
        tesseract::ETEXT_DESC monitor;
        monitor.cancel = cancelReading;
        monitor.cancel_this = const_cast<std::atomic<bool> *>(&cancelled);
        const int failed = words->Recognize(&monitor);
        if (cancelled) {
            words->Clear();
            return std::unexpected(
                ReadFailure{ReadFailure::Kind::Cancelled, QStringLiteral("The reading was cancelled.")});
        }
        if (failed == 0) {
            std::vector<QRect> boxes;
            page.words = collect(preparation, image.size(), &boxes);
            secondLook(prepared.get(), page.words, boxes);
        }
        words->Clear();
        return page;
    }

    std::expected<std::vector<ReadWord>, ReadFailure> readArea(const QImage &image, int dotsPerInch,
                                                               const QRect &area) override
    {
        QMutexLocker lock(&busy);
        if (auto started = start(); !started)
            return std::unexpected(started.error());
        if (area.isEmpty())
            return std::vector<ReadWord>{};
        Preparation preparation;
        PixPtr prepared = prepare(image.copy(area), dotsPerInch, false, preparation);
        if (!prepared)
            return std::vector<ReadWord>{};
        words->SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
        words->SetImage(prepared.get());
        words->SetSourceResolution(readingDotsPerInch);
        std::vector<ReadWord> read;
        if (words->Recognize(nullptr) == 0)
            read = collect(preparation, area.size());
        words->Clear();
        for (ReadWord &word : read)
            word.box.translate(area.topLeft());
        return read;
    }

private:
    void end()
    {
        QMutexLocker lock(&busy);
        if (words)
            words->End();
        if (orientation)
            orientation->End();
        words.reset();
        orientation.reset();
    }

    static inline ReadingPart *instance = nullptr;

    std::expected<void, ReadFailure> start()
    {
        // Tesseract asks OpenMP for four threads whatever the machine has free, and they spin while they wait: on
        // two busy cores a page took three times as long as on one thread. Dynamic threads give it only the cores
        // that are idle. The setting is the calling thread's, and each read may come from another worker.
        omp_set_dynamic(1);
        if (words)
            return {};
        // The models are Debian's (tesseract-ocr-eng, tesseract-ocr-osd), where Tesseract was built to look.
        auto english = std::make_unique<tesseract::TessBaseAPI>();
        if (english->Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY) != 0)
            return std::unexpected(ReadFailure{
                ReadFailure::Kind::NoReader,
                QStringLiteral("Tesseract's English model is missing: install the package tesseract-ocr-eng.")});
        // Keeps spaces as the shop typed them out of words, and reads what Tesseract is unsure of too: the rules
        // weigh the confidence themselves.
        english->SetVariable("preserve_interword_spaces", "0");
        auto turned = std::make_unique<tesseract::TessBaseAPI>();
        if (turned->Init(nullptr, "osd", tesseract::OEM_TESSERACT_ONLY) != 0)
            turned.reset(); // without the orientation model, pages are read as they lie
        words = std::move(english);
        orientation = std::move(turned);
        return {};
    }

    // The steps a phone photo needs: grey, scaled to about 300 dpi, background flattened, deskewed, binarised, a
    // white border.
    PixPtr prepare(const QImage &image, int dotsPerInch, bool wholePage, Preparation &preparation)
    {
        PixPtr gray = grayPix(image);
        if (!gray)
            return nullptr;
        double scale = 1.0;
        if (dotsPerInch > 0) {
            scale = double(readingDotsPerInch) / dotsPerInch;
        } else if (const double height = typeHeight(gray.get()); height > 0) {
            scale = std::clamp(typeHeightToRead / height, 0.2, 4.0);
        }
        // Within a few per cent of the size, scaling costs more than it gives.
        if (std::abs(scale - 1.0) > 0.08) {
            // Leptonica's general scaling sharpens too, through an accumulator four times the page's size; its area
            // map is for shrinking by more than 0.7.
            gray.reset(scale < 0.7 ? pixScaleAreaMap(gray.get(), float(scale), float(scale))
                                   : pixScaleGrayLI(gray.get(), float(scale), float(scale)));
            if (!gray)
                return nullptr;
        } else {
            scale = 1.0;
        }
        preparation.scale = scale;
        preparation.scaledSize = QSizeF(pixGetWidth(gray.get()), pixGetHeight(gray.get()));
        // Uneven light: the background is brought to one level before the skew and the threshold are judged.
        if (PixPtr flat{pixBackgroundNormSimple(gray.get(), nullptr, nullptr)})
            gray = std::move(flat);
        if (wholePage) {
            PixPtr binary(pixThresholdToBinary(gray.get(), 150));
            l_float32 angle = 0, confidence = 0;
            if (binary && pixFindSkew(binary.get(), &angle, &confidence) == 0 && confidence > 2.5 &&
                std::abs(angle) > 0.1) {
                const double radians = angle * std::numbers::pi / 180.0;
                if (PixPtr straight{pixRotate(gray.get(), float(radians), L_ROTATE_AREA_MAP, L_BRING_IN_WHITE, 0, 0)}) {
                    gray = std::move(straight);
                    preparation.skewRadians = radians;
                }
            }
        }
        // A phone's photo is soft; a light unsharp mask gives the binarisation edges to find.
        if (PixPtr sharp{pixUnsharpMaskingGray(gray.get(), 1, 0.5f)})
            gray = std::move(sharp);
        // Sauvola's threshold follows the page locally, where the flattening left shadows and glare behind.
        Pix *thresholded = nullptr;
        // In tiles of about a megapixel: the threshold's running sums are wider than the page's own pixels.
        const int tilesAcross = std::max(1, pixGetWidth(gray.get()) / 1000);
        const int tilesDown = std::max(1, pixGetHeight(gray.get()) / 1000);
        if (pixSauvolaBinarizeTiled(gray.get(), 25, 0.35f, tilesAcross, tilesDown, nullptr, &thresholded) != 0 ||
            !thresholded)
            return nullptr;
        PixPtr binary(thresholded);
        PixPtr framed(pixAddBorder(binary.get(), border, 0));
        if (!framed)
            return nullptr;
        preparation.borderedSize = QSize(pixGetWidth(framed.get()), pixGetHeight(framed.get()));
        pixSetResolution(framed.get(), readingDotsPerInch, readingDotsPerInch);
        return framed;
    }

    // Clockwise quarter turns that stand the page upright; 0 where the orientation model is missing or unsure.
    int uprightQuarters(Pix *page)
    {
        if (!orientation)
            return 0;
        orientation->SetPageSegMode(tesseract::PSM_OSD_ONLY);
        orientation->SetImage(page);
        orientation->SetSourceResolution(readingDotsPerInch);
        int degrees = 0;
        float confidence = 0;
        const bool found = orientation->DetectOrientationScript(&degrees, &confidence, nullptr, nullptr);
        orientation->Clear();
        // Below this the model guesses; an upright page read as turned is far worse than a turned one missed.
        if (!found || confidence < 2.0f)
            return 0;
        // Tesseract gives how far the page lies turned clockwise; standing it up is the rest of a whole turn.
        return ((360 - degrees) % 360) / 90;
    }

    // Codes (VINs, plates, part numbers) have no words to guide the reading, and a long one read unsure is often one
    // letter off; read alone, as a line of its own, it mostly comes out right. The surer reading is kept.
    void secondLook(Pix *page, std::vector<ReadWord> &read, const std::vector<QRect> &boxes)
    {
        for (size_t i = 0; i < read.size(); ++i) {
            ReadWord &word = read[i];
            const bool code = word.text.size() >= 5 &&
                              std::any_of(word.text.begin(), word.text.end(), [](QChar c) { return c.isDigit(); }) &&
                              std::any_of(word.text.begin(), word.text.end(), [](QChar c) { return c.isLetter(); });
            if (!code || word.confidence >= 85)
                continue;
            const QRect box =
                boxes[i].adjusted(-8, -8, 8, 8).intersected(QRect(0, 0, pixGetWidth(page), pixGetHeight(page)));
            words->SetPageSegMode(tesseract::PSM_SINGLE_LINE);
            words->SetImage(page);
            words->SetSourceResolution(readingDotsPerInch);
            words->SetRectangle(box.x(), box.y(), box.width(), box.height());
            const std::unique_ptr<char[]> text(words->GetUTF8Text());
            const int confidence = words->MeanTextConf();
            const QString again = text ? QString::fromUtf8(text.get()).simplified() : QString();
            if (!again.isEmpty() && !again.contains(u' ') && confidence > word.confidence) {
                word.text = again;
                word.confidence = confidence;
            }
        }
    }

    // `prepared`, when given, gets each word's box in the prepared image's pixels.
    std::vector<ReadWord> collect(const Preparation &preparation, const QSize &original,
                                  std::vector<QRect> *prepared = nullptr)
    {
        std::vector<ReadWord> read;
        bool pendingLine = false, pendingBlock = false;
        std::unique_ptr<tesseract::ResultIterator> it(words->GetIterator());
        if (!it)
            return read;
        do {
            if (it->Empty(tesseract::RIL_WORD))
                continue;
            // A word left out hands its place as a line's or block's first word to the next one kept.
            pendingLine = pendingLine || it->IsAtBeginningOf(tesseract::RIL_TEXTLINE);
            pendingBlock = pendingBlock || it->IsAtBeginningOf(tesseract::RIL_BLOCK);
            const std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_WORD));
            if (!text || !*text.get())
                continue;
            int left, top, right, bottom;
            if (!it->BoundingBox(tesseract::RIL_WORD, &left, &top, &right, &bottom))
                continue;
            ReadWord word;
            word.text = QString::fromUtf8(text.get()).trimmed();
            if (word.text.isEmpty())
                continue;
            if (isSpeck(word.text, it->Confidence(tesseract::RIL_WORD)))
                continue;
            word.box = preparation.toOriginal(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), original);
            word.confidence = std::clamp(int(std::lround(it->Confidence(tesseract::RIL_WORD))), 0, 100);
            word.startsLine = std::exchange(pendingLine, false);
            word.startsBlock = std::exchange(pendingBlock, false);
            read.push_back(std::move(word));
            if (prepared)
                prepared->push_back(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
        } while (it->Next(tesseract::RIL_WORD));
        return read;
    }

    QMutex busy; // one Tesseract instance, one page at a time
    std::unique_ptr<tesseract::TessBaseAPI> words;
    std::unique_ptr<tesseract::TessBaseAPI> orientation;
};

} // namespace

} // namespace moltrax

#include "ReadingPart.moc"
