// Makes the invoice set the reading is measured on: for each invoice the clean page (NAME.png), the photo of it
// (NAME-photo.jpg), a PDF with its text (NAME-text.pdf) and one of the image alone (NAME-scan.pdf), its true fields
// (NAME.json, as --read-invoice prints them) and the words drawn (NAME-words.tsv); context.json is what the set is
// read against. Every run makes the same files.
#include "tests/invoices/InvoiceDrawing.h"
#include "tests/invoices/PhotoLook.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QImageWriter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

using namespace moltrax;
using namespace moltrax::invoiceset;

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Qt stamps a PDF with the time and a random id; the same set every run needs them fixed, at their own lengths so
// the offsets of the file stay right.
QByteArray withoutTimestamps(QByteArray pdf)
{
    static const QRegularExpression stamps(QStringLiteral(
        R"(D:\d{14}|\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d|[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})"));
    QString text = QString::fromLatin1(pdf);
    auto matches = stamps.globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        QString fixed = match.captured();
        for (QChar &c : fixed)
            if (c.isLetterOrNumber())
                c = QLatin1Char('0');
        if (fixed.startsWith(QStringLiteral("D0")))
            fixed[1] = QLatin1Char(':');
        text.replace(match.capturedStart(), fixed.size(), fixed);
    }
    return text.toLatin1();
}

QByteArray pdfOf(const MadeInvoice &invoice, const QSize &size, const QImage *scan)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Moltrax invoice set"));
        writer.setTitle(invoice.name);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QSizeF(size.width() / 300.0, size.height() / 300.0), QPageSize::Inch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        if (scan)
            painter.drawImage(QRect(QPoint(0, 0), size), *scan);
        else
            drawInvoice(painter, invoice);
    }
    return withoutTimestamps(buffer.data());
}

QByteArray wordsTsv(const Drawing &drawing)
{
    QByteArray tsv = "page\twidth\theight\tblock\tline\tword\tx\ty\tw\th\tconfidence\ttext\n";
    for (const InvoiceWord &word : drawing.words.words)
        tsv += QStringLiteral("0\t%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\t%9\t%10\t")
                   .arg(drawing.words.width)
                   .arg(drawing.words.height)
                   .arg(word.block)
                   .arg(word.line)
                   .arg(word.word)
                   .arg(word.box.x)
                   .arg(word.box.y)
                   .arg(word.box.w)
                   .arg(word.box.h)
                   .arg(word.confidence)
                   .toUtf8() +
               QByteArray::fromStdString(word.text) + '\n';
    return tsv;
}

// A receipt is as long as what is printed on it.
int slipHeight(const MadeInvoice &invoice)
{
    QImage page(pageSize(invoice), QImage::Format_RGB32);
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    QPainter painter(&page);
    return drawInvoice(painter, invoice).height + 80;
}

struct Turn {
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t next = 0;
};

bool make(const MadeInvoice &invoice, std::size_t index, Turn &turn, const QDir &folder)
{
    QSize size = pageSize(invoice);
    QImage page(size, QImage::Format_RGB32);
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    page.fill(Qt::white);
    Drawing drawing;
    {
        // Text is drawn one page at a time and in the set's order: Qt keeps a glyph as first drawn at a position
        // close to the asked one, so another order would shade the odd glyph differently. The photos, the rest
        // of the work, go on side by side.
        std::unique_lock lock(turn.mutex);
        turn.changed.wait(lock, [&] { return turn.next == index; });
        {
            QPainter painter(&page);
            drawing = drawInvoice(painter, invoice);
        }
        ++turn.next;
        turn.changed.notify_all();
    }
    if (invoice.layout == Layout::ReceiptSlip) {
        size.setHeight(drawing.height + 80);
        page = page.copy(QRect(QPoint(0, 0), size));
        drawing.words.height = size.height();
    }
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    const QString base = folder.filePath(invoice.name);
    QImageWriter png(base + QStringLiteral(".png"), "png");
    QImageWriter jpeg(base + QStringLiteral("-photo.jpg"), "jpeg");
    jpeg.setQuality(60);
    return png.write(grey) && jpeg.write(photoOf(page, static_cast<unsigned>(qHash(invoice.name, 0)))) &&
           writeFile(base + QStringLiteral("-scan.pdf"), pdfOf(invoice, size, &grey)) &&
           writeFile(base + QStringLiteral("-words.tsv"), wordsTsv(drawing)) &&
           writeFile(base + QStringLiteral(".json"),
                     QByteArray::fromStdString(invoiceFieldsJson(trueFields(invoice, drawing)) + "\n"));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's hashes are seeded at random; the PDF writer walks one to write a font, so it is fixed here.
    QHashSeed::setDeterministicGlobalSeed();
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_invoices FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "make_invoices: cannot make %s\n", argv[1]);
        return 1;
    }
    const std::vector<MadeInvoice> set = madeInvoices();
    std::atomic<bool> failed = false;
    // The PDFs with text one after another: a font's subset takes its glyphs in the order the process first met
    // them, which threads would make differ from run to run: they go
    // first, before any thread draws.
    for (const MadeInvoice &invoice : set) {
        QSize size = pageSize(invoice);
        if (invoice.layout == Layout::ReceiptSlip)
            size.setHeight(slipHeight(invoice));
        if (!writeFile(folder.filePath(invoice.name + QStringLiteral("-text.pdf")), pdfOf(invoice, size, nullptr)))
            failed = true;
    }
    std::atomic<std::size_t> nextIndex = 0;
    Turn turn;
    std::vector<std::thread> workers;
    for (int i = 0; i < 3; ++i)
        workers.emplace_back([&] {
            for (std::size_t at; (at = nextIndex++) < set.size();)
                if (!make(set[at], at, turn, folder)) {
                    std::fprintf(stderr, "make_invoices: cannot write %s\n", qPrintable(set[at].name));
                    failed = true;
                }
        });
    for (std::thread &worker : workers)
        worker.join();
    const QByteArray context = "{\"today\": \"2026-06-15\", \"dayOrder\": \"month-first\", \"motorcycles\": []}\n";
    if (failed || !writeFile(folder.filePath(QStringLiteral("context.json")), context))
        return 1;
    return 0;
}
