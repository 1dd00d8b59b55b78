// The machine's reading with its real part: Tesseract reads pages drawn here, as photos, scans and PDFs.
#include "ui/platform/InvoiceReading.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTransform>

#include <gtest/gtest.h>

namespace moltrax {
namespace {

// An invoice page at 300 dpi, A4, and where each of its lines was drawn.
struct DrawnPage {
    QImage image;
    // Keyed by the line's text, with each box in pixels of the upright page; tests for turned
    // photos map the boxes themselves.
    std::map<QString, QRect> lines;
};

// Both what is drawn and what is expected: joined with spaces, the lines are the text that a full
// reading must give.
const QStringList invoiceLines{QStringLiteral("Riverside Motorcycles"), QStringLiteral("Invoice 4471 Date 03/14/2026"),
                               QStringLiteral("Oil and filter change 45.00"), QStringLiteral("Total due 145.80")};

void drawLines(QPainter &painter, std::map<QString, QRect> *where)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // 11 points are 11 / 72 of an inch, which is 45.8 pixels at 300 dpi.
    font.setPixelSize(46); // 11 points at 300 dpi
    painter.setFont(font);
    int y = 300;
    for (const QString &line : invoiceLines) {
        // The font's box is relative to the start of the baseline, the point drawText is given, so
        // the same 250 and y move it to where the text lands.
        const QRect box = painter.fontMetrics().boundingRect(line).translated(250, y);
        painter.drawText(250, y, line);
        // The PDF test draws the same lines but takes the boxes from a drawn page, so it passes
        // null here.
        if (where)
            (*where)[line] = box;
        y += 180;
    }
}

DrawnPage drawnPage()
{
    DrawnPage page;
    // A4 is 210 by 297 mm; at 300 dots to 25.4 mm that makes 2480 by 3508 pixels.
    page.image = QImage(2480, 3508, QImage::Format_RGB32);
    page.image.fill(Qt::white);
    QPainter painter(&page.image);
    drawLines(painter, &page.lines);
    return page;
}

// Keeps the words in the order they were read, so comparing the result with the drawn lines checks
// the reading order as well as the text.
QString joined(const std::vector<ReadWord> &words)
{
    QStringList texts;
    for (const ReadWord &word : words)
        texts << word.text;
    return texts.join(u' ');
}

// Gives the first word with exactly this text, or null. The pointer leads into the page, so it is
// good only as long as the page is.
const ReadWord *findWord(const ReadPage &page, const QString &text)
{
    for (const ReadWord &word : page.words)
        if (word.text == text)
            return &word;
    return nullptr;
}

// A box read is where the word was drawn when it lies within the drawn line's box, give or take a few pixels.
void expectWithin(const QRect &read, const QRect &drawn, int slack)
{
    EXPECT_TRUE(drawn.adjusted(-slack, -slack, slack, slack).contains(read))
        << "read at " << read.x() << "," << read.y() << " " << read.width() << "x" << read.height() << ", drawn at "
        << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height();
    // A box with no width or no height could still lie within the drawn one, so its area is
    // checked too.
    EXPECT_GT(read.width() * read.height(), 0);
}

class InvoiceReadingTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    std::unique_ptr<InvoiceReading> reading = invoiceReadingFrom(QStringLiteral(MOLTRAX_READING_PLUGIN));
    // Handed to the reading calls by reference. Each test gets a fixture of its own, so setting it
    // in one does not cancel another.
    std::atomic<bool> cancelled = false;

    QString path(const QString &name) const { return folder.filePath(name); }
};

// A photo as it lies in the camera: upright, on its side, upside down, or slightly askew and smaller. Each time
// the words come back upright in reading order, with boxes in the pixels of the file's own image.
TEST_F(InvoiceReadingTest, APhotoIsReadUprightWithBoxesInItsOwnPixels)
{
    const DrawnPage page = drawnPage();
    // A tilt that is no quarter turn, so the page must still be reported as not turned while its
    // boxes follow the tilted text.
    const QTransform askew = QTransform().rotate(2.5).scale(0.7, 0.7);
    const struct {
        const char *name;
        QTransform turn;
        int turned;
        int slack;
    } cases[] = {
        {"upright.png", QTransform(), 0, 6},
        {"on-its-side.png", QTransform().rotate(90), 90, 6},
        {"upside-down.png", QTransform().rotate(180), 180, 6},
        {"askew.jpg", askew, 0, 30},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Qt enlarges the image to hold the whole turned page, so a quarter turn makes it 3508
        // wide and 2480 high.
        QImage turned = page.image.transformed(c.turn, Qt::SmoothTransformation);
        // What the turn moved off the origin, as QImage::transformed crops it.
        const QTransform placed = QImage::trueMatrix(c.turn, page.image.width(), page.image.height());
        // A slight tilt leaves see-through corners, and JPEG cannot store transparency, so the
        // page is laid on white first.
        if (turned.hasAlphaChannel()) {
            QImage flat(turned.size(), QImage::Format_RGB32);
            flat.fill(Qt::white);
            // The painter is a temporary that ends with this statement, so the drawing is finished
            // before the image is copied.
            QPainter(&flat).drawImage(0, 0, turned);
            turned = flat;
        }
        ASSERT_TRUE(turned.save(path(c.name)));
        const auto read = reading->readFile(path(c.name), {}, cancelled);
        ASSERT_TRUE(read) << read.error().message.toStdString();
        ASSERT_EQ(read->pages.size(), 1u);
        const ReadPage &got = read->pages.front();
        EXPECT_EQ(got.size, turned.size());
        // The reading reports the clockwise turn that sets the page upright, not the one made
        // here: a page turned by 90 needs 270 more. The remainder keeps an unturned page at 0
        // instead of 360.
        EXPECT_EQ(got.turned, (360 - c.turned) % 360);
        EXPECT_EQ(joined(got.words), invoiceLines.join(u' '));
        const ReadWord *total = findWord(got, QStringLiteral("145.80"));
        ASSERT_TRUE(total);
        // mapRect gives the upright rectangle around the mapped line, which for the tilted page is
        // taller than the line itself.
        expectWithin(total->box, placed.mapRect(page.lines.at(QStringLiteral("Total due 145.80"))), c.slack);
        EXPECT_GE(total->confidence, 80);
        int lines = 0;
        // startsLine counts as 1 or 0, so the sum is the number of lines found, which must match
        // the four drawn.
        for (const ReadWord &word : got.words)
            lines += word.startsLine;
        EXPECT_EQ(lines, invoiceLines.size());
    }
}

// A JPEG whose pixels lie on their side with an EXIF note that the camera was turned (orientation 6: turn a
// quarter clockwise to show), as phones save portrait photos.
QByteArray turnedByTheCamera(const QImage &upright)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // The pixels are turned a quarter anticlockwise, which the clockwise turn asked for by the
    // note undoes again.
    upright.transformed(QTransform().rotate(-90)).save(&buffer, "JPEG", 90);
    // APP1 "Exif": a little-endian TIFF header and one IFD entry, Orientation (0x0112), SHORT, 1, value 6.
    const char exif[] = "\xFF\xE1\x00\x22"
                        "Exif\0\0"
                        "II\x2A\x00\x08\x00\x00\x00"
                        "\x01\x00"
                        "\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00"
                        "\x00\x00\x00\x00";
    // The note goes in right after the two bytes that open a JPEG. Its size comes from sizeof,
    // because it holds zero bytes at which a string length would stop; the 1 taken off is the
    // literal's closing zero.
    jpeg.insert(2, QByteArray(exif, sizeof exif - 1));
    return jpeg;
}

TEST_F(InvoiceReadingTest, APhotoIsShownAndReadAsTheCameraHeldIt)
{
    const DrawnPage page = drawnPage();
    QFile photo(path("portrait.jpg"));
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.write(turnedByTheCamera(page.image));
    photo.close();
    const auto image = reading->pageImage(path("portrait.jpg"), 0);
    ASSERT_TRUE(image);
    // The stored pixels are 3508 by 2480, so this size comes out only if the camera's note was
    // followed.
    EXPECT_EQ(image->size(), page.image.size());
    const auto read = reading->readFile(path("portrait.jpg"), {}, cancelled);
    ASSERT_TRUE(read) << read.error().message.toStdString();
    const ReadPage &got = read->pages.front();
    EXPECT_EQ(got.size, page.image.size());
    // The camera's note is already applied to the image, so the reading has no further turn to
    // report.
    EXPECT_EQ(got.turned, 0);
    EXPECT_EQ(joined(got.words), invoiceLines.join(u' '));
    const ReadWord *total = findWord(got, QStringLiteral("145.80"));
    ASSERT_TRUE(total);
    // The drawn box is used unmapped: boxes refer to the photo as shown, not to the pixels as they
    // lie in the file.
    expectWithin(total->box, page.lines.at(QStringLiteral("Total due 145.80")), 6);
}

TEST_F(InvoiceReadingTest, APdfWithTextGivesItsOwnWordsAndOneWithoutIsReadFromItsImage)
{
    const DrawnPage page = drawnPage();
    {
        QPdfWriter text(path("text.pdf"));
        text.setResolution(300);
        text.setPageSize(QPageSize(QPageSize::A4));
        // Without margins the painter starts at the corner of the sheet, so the text lands at the
        // same pixels as on the drawn page.
        text.setPageMargins(QMarginsF());
        QPainter painter(&text);
        // The painter ends before the writer at the close of this block, and with them the file is
        // complete before it is read.
        drawLines(painter, nullptr);
    }
    {
        QPdfWriter scan(path("scan.pdf"));
        scan.setResolution(300);
        scan.setPageSize(QPageSize(QPageSize::A4));
        scan.setPageMargins(QMarginsF());
        // This page holds nothing but a picture, so there are no words to take from the PDF
        // itself.
        QPainter(&scan).drawImage(0, 0, page.image);
    }
    for (const char *name : {"text.pdf", "scan.pdf"}) {
        SCOPED_TRACE(name);
        const auto read = reading->readFile(path(name), {}, cancelled);
        ASSERT_TRUE(read) << read.error().message.toStdString();
        ASSERT_EQ(read->pages.size(), 1u);
        const ReadPage &got = read->pages.front();
        EXPECT_EQ(got.fromText, QByteArray(name) == "text.pdf");
        // A4 at 300 dpi, as near as whole points give it.
        EXPECT_NEAR(got.size.width(), 2480, 2);
        // 595 by 842 points at 300 / 72 pixels each make about 2479 by 3508, within the 2 pixels
        // allowed.
        EXPECT_NEAR(got.size.height(), 3508, 2);
        EXPECT_EQ(joined(got.words), invoiceLines.join(u' '));
        const ReadWord *total = findWord(got, QStringLiteral("145.80"));
        ASSERT_TRUE(total);
        expectWithin(total->box, page.lines.at(QStringLiteral("Total due 145.80")), 12);
        const auto image = reading->pageImage(path(name), 0);
        ASSERT_TRUE(image);
        // The image has the size the reading gave, so boxes of words can be laid over it without
        // scaling.
        EXPECT_EQ(image->size(), got.size);
    }
}

TEST_F(InvoiceReadingTest, ABoxDrawnRoundALineReadsThatLineAlone)
{
    const DrawnPage page = drawnPage();
    ASSERT_TRUE(page.image.save(path("invoice.png")));
    const QRect drawn = page.lines.at(QStringLiteral("Oil and filter change 45.00"));
    // The lines are 180 pixels apart and the letters 46 high, so 20 more on each side still leaves
    // the neighbouring lines out.
    const auto words = reading->readArea(path("invoice.png"), 0, drawn.adjusted(-20, -20, 20, 20));
    ASSERT_TRUE(words) << words.error().message.toStdString();
    EXPECT_EQ(joined(*words), QStringLiteral("Oil and filter change 45.00"));
    // The boxes come back in pixels of the whole page, not counted from the corner of the area
    // that was read.
    for (const ReadWord &word : *words)
        expectWithin(word.box, drawn, 6);
}

TEST_F(InvoiceReadingTest, WhatCannotBeReadSaysWhy)
{
    QFile text(path("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Oil change at 12,000 miles\n");
    text.close();
    QFile heic(path("IMG_0042.HEIC"));
    ASSERT_TRUE(heic.open(QIODevice::WriteOnly));
    // The length is given because the bytes begin with zeros, at which a plain C string would
    // already end.
    heic.write(QByteArray("\0\0\0\x18"
                          "ftypheic\0\0\0\0mif1heic",
                          24));
    heic.close();
    QFile damaged(path("damaged.pdf"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The file starts as a PDF but breaks off inside its first object, so it is recognised by its
    // kind and still cannot be opened.
    damaged.write("%PDF-1.4\n1 0 obj << /Type /Catalog");
    damaged.close();
    const struct {
        const char *name;
        const char *message;
    } cases[] = {
        {"missing.jpg", "missing.jpg could not be read: there is no such file."},
        {"notes.txt", "notes.txt could not be read: it is neither a picture nor a PDF this program reads."},
        {"IMG_0042.HEIC", "IMG_0042.HEIC could not be read: this machine cannot open HEIC photos. Save it as JPEG or "
                          "PNG and read that."},
        {"damaged.pdf", "damaged.pdf could not be read: the PDF is damaged or locked with a password."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = reading->readFile(path(c.name), {}, cancelled);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().kind, ReadFailure::Kind::Unreadable);
        // The message names the file without its folder, so the temporary path must not turn up in
        // it.
        EXPECT_EQ(read.error().message.toStdString(), c.message);
    }
}

TEST_F(InvoiceReadingTest, AMissingPartOrACancelReadsNothing)
{
    ASSERT_TRUE(drawnPage().image.save(path("invoice.png")));
    // Nothing of that name is in the folder. The reader object is made all the same, and the
    // failure shows only when a file is to be read; the picture itself is a good one.
    const auto withoutPart = invoiceReadingFrom(path("moltrax_reading.so"));
    const auto missing = withoutPart->readFile(path("invoice.png"), {}, cancelled);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, ReadFailure::Kind::NoReader);

    // Set before the call, so the reading finds itself cancelled from the start and must say so
    // instead of giving pages.
    cancelled = true;
    const auto stopped = reading->readFile(path("invoice.png"), {}, cancelled);
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error().kind, ReadFailure::Kind::Cancelled);
}

TEST(InvoiceWordsOf, NumbersBlocksLinesAndWordsFromWhereTheyStart)
{
    ReadDocument document;
    // The two flags at the end of each word say whether it starts a line and whether it starts a
    // block.
    document.pages.push_back({QSize(100, 200),
                              0,
                              false,
                              {{QStringLiteral("Joe's"), QRect(1, 2, 3, 4), 91, true, true},
                               {QStringLiteral("Cycles"), QRect(5, 2, 3, 4), 88, false, false},
                               {QStringLiteral("Main"), QRect(1, 8, 3, 4), 70, true, false},
                               {QStringLiteral("Total"), QRect(1, 20, 3, 4), 95, true, true}}});
    const InvoiceWords words = invoiceWordsOf(document);
    ASSERT_EQ(words.pages.size(), 1u);
    EXPECT_EQ(words.pages[0].width, 100);
    EXPECT_EQ(words.pages[0].height, 200);
    // The last three numbers are block, line and word, counted from 0. "Main" starts a line, so
    // its line becomes 1 and its word 0 again; "Total" starts a block, so the block becomes 1 and
    // the line goes back to 0.
    const std::vector<InvoiceWord> expected{{"Joe's", {1, 2, 3, 4}, 91, 0, 0, 0},
                                            {"Cycles", {5, 2, 3, 4}, 88, 0, 0, 1},
                                            {"Main", {1, 8, 3, 4}, 70, 0, 1, 0},
                                            {"Total", {1, 20, 3, 4}, 95, 1, 0, 0}};
    EXPECT_EQ(words.pages[0].words, expected);
}

} // namespace
} // namespace moltrax
