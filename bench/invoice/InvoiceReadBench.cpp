// Reads invoices as the program does and times each: the reading part from the build folder, the fields by the
// core's rules. With --expect, each file's fields are compared with NAME.json beside it (the name without
// "-photo", "-text" or "-scan" and its extension), key by key after blanks and case, and the share of exact fields is
// printed per field kind, beside the share whose value stands among the words read at all (what the reading, not the
// rules, got right).
//
//   moltrax_bench_invoice [--expect] [--today YYYY-MM-DD] [--day-first] FILE...
//
// bench/invoice.py runs it over the invoice set on two cores and reads its peak memory.
#include "core/model/invoice/InvoiceFields.h"
#include "ui/platform/InvoiceReading.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cstdio>
#include <map>
#include <optional>

using namespace moltrax;

namespace {

const QStringList fieldKeys{"shop", "address", "phone", "fax",      "date",  "vin", "plate", "year",
                            "make", "model",   "jobs",  "odometer", "lines", "tax", "total"};

QString normalised(const QJsonValue &value)
{
    QJsonValue v = value;
    // A field's value, whatever its confidence and box.
    if (v.isObject() && v.toObject().contains("value"))
        v = v.toObject().value("value");
    QString text;
    if (v.isString())
        text = v.toString();
    else if (v.isNull() || v.isUndefined())
        text = QStringLiteral("null");
    else if (v.isArray())
        text = QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    else if (v.isObject())
        text = QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    else
        text = QString::number(v.toDouble(), 'f', 2);
    text = text.toLower();
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

struct Tally {
    int exact = 0;
    int inWords = 0; // the value stands among the words read, whatever the rules made of them
    int all = 0;
};

// Blanks, case and thousands marks aside, so "12,345" and "Joe's  Cycles" are found as read.
QString squeezed(QString text)
{
    text = text.toLower();
    text.remove(QRegularExpression(QStringLiteral("[\\s,]")));
    return text;
}

// Whether the expected value can be found in the words at all: where it cannot, the reading is at fault, not the
// rules. Dates are printed in many forms, so they are left to the rules' figure.
std::optional<bool> standsInWords(const QString &key, const QJsonValue &expected, const QString &words)
{
    QJsonValue v =
        expected.isObject() && expected.toObject().contains("value") ? expected.toObject().value("value") : expected;
    if (key == QStringLiteral("date") || key == QStringLiteral("jobs"))
        return std::nullopt;
    if (key == QStringLiteral("lines")) {
        for (const QJsonValue &line : v.toArray()) {
            const QJsonObject o = line.toObject();
            if (!words.contains(squeezed(o.value("description").toString())) ||
                !words.contains(squeezed(o.value("amount").toString())))
                return false;
        }
        return true;
    }
    const QString text = v.isString() ? v.toString() : QString::number(v.toInteger());
    if (key == QStringLiteral("vin")) {
        // The rules undo the misreadings a VIN cannot hold (I, O and Q for 1 and 0).
        QString undone = words;
        undone.replace(u'o', u'0').replace(u'i', u'1').replace(u'q', u'0');
        return undone.contains(squeezed(text));
    }
    return words.contains(squeezed(text));
}

// invoice-01-dealer-photo.jpg, -text.pdf, -scan.pdf and .png are all the invoice invoice-01-dealer.json holds.
QString expectedFor(const QString &file)
{
    const QFileInfo info(file);
    QString name = info.fileName();
    name.remove(QRegularExpression(QStringLiteral("(-photo|-text|-scan)?\\.[A-Za-z]+$")));
    return info.dir().filePath(name + QStringLiteral(".json"));
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen: PDF pages are drawn without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList files = app.arguments().mid(1);
    const bool expect = files.removeAll(QStringLiteral("--expect")) > 0;
    InvoiceContext context;
    const auto now = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    context.today = std::chrono::year_month_day{now};
    if (files.removeAll(QStringLiteral("--day-first")) > 0)
        context.dayOrder = DayOrder::DayFirst;
    if (const qsizetype at = files.indexOf(QStringLiteral("--today")); at >= 0 && at + 1 < files.size()) {
        const QDate day = QDate::fromString(files[at + 1], Qt::ISODate);
        context.today = std::chrono::year{day.year()} / day.month() / day.day();
        files.remove(at, 2);
    }
    const QString part =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../app/moltrax_reading.so"));
    const auto reading = invoiceReadingFrom(QDir::cleanPath(part));
    std::map<QString, Tally> tallies;
    int failures = 0;
    for (const QString &file : files) {
        QElapsedTimer timer;
        timer.start();
        const std::atomic<bool> cancelled = false;
        const auto read = reading->readFile(file, {}, cancelled);
        const qint64 readMs = timer.elapsed();
        if (!read) {
            std::printf("%s\tfailed\t%s\n", qPrintable(file), qPrintable(read.error().message));
            ++failures;
            continue;
        }
        const InvoiceFields fields = readInvoiceFields(invoiceWordsOf(*read), context);
        const qint64 allMs = timer.elapsed();
        const std::string json = invoiceFieldsJson(fields);
        size_t words = 0;
        for (const ReadPage &page : read->pages)
            words += page.words.size();
        std::printf("%s\t%lld ms read\t%lld ms in all\t%zu words\n", qPrintable(file), readMs, allMs, words);
        if (qEnvironmentVariableIsSet("MOLTRAX_BENCH_WORDS")) {
            for (const ReadPage &page : read->pages)
                for (const ReadWord &w : page.words)
                    std::printf("  %s%s[%d] %d,%d %dx%d\n", w.startsLine ? "| " : "  ", qPrintable(w.text),
                                w.confidence, w.box.x(), w.box.y(), w.box.width(), w.box.height());
        }
        if (!expect) {
            std::printf("%s\n", json.c_str());
            continue;
        }
        QFile expectedFile(expectedFor(file));
        if (!expectedFile.open(QIODevice::ReadOnly)) {
            std::printf("  no %s\n", qPrintable(expectedFile.fileName()));
            continue;
        }
        const QJsonObject expected = QJsonDocument::fromJson(expectedFile.readAll()).object();
        const QJsonObject got = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
        QString allWords;
        for (const ReadPage &page : read->pages)
            for (const ReadWord &w : page.words)
                allWords += w.text;
        allWords = squeezed(allWords);
        for (const QString &key : fieldKeys) {
            // Only what the invoice holds counts: a field the invoice lacks is no achievement when left empty.
            if (!expected.contains(key) || expected.value(key).isNull())
                continue;
            Tally &tally = tallies[key];
            ++tally.all;
            const QString want = normalised(expected.value(key));
            const QString have = normalised(got.value(key));
            const std::optional<bool> found = standsInWords(key, expected.value(key), allWords);
            tally.inWords += found.value_or(want == have);
            if (want == have)
                ++tally.exact;
            else
                std::printf("  %s: expected %s, read %s%s\n", qPrintable(key), qPrintable(want), qPrintable(have),
                            found == false ? " (not among the words read)" : "");
        }
    }
    if (expect) {
        std::printf("\nfield\texact\tof\tshare\tin words\n");
        int exact = 0, inWords = 0, all = 0;
        for (const QString &key : fieldKeys) {
            const auto t = tallies.find(key);
            if (t == tallies.end())
                continue;
            exact += t->second.exact;
            inWords += t->second.inWords;
            all += t->second.all;
            std::printf("%s\t%d\t%d\t%.1f%%\t%.1f%%\n", qPrintable(key), t->second.exact, t->second.all,
                        100.0 * t->second.exact / t->second.all, 100.0 * t->second.inWords / t->second.all);
        }
        if (all)
            std::printf("all\t%d\t%d\t%.1f%%\t%.1f%%\n", exact, all, 100.0 * exact / all, 100.0 * inWords / all);
    }
    return failures ? 1 : 0;
}
