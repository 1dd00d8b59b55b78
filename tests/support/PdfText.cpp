/*
 * Lets tests look inside PDF files. Text, details and pictures come from poppler's command line
 * tools, all started through run(), which fails the test and returns an empty string when a tool
 * does not finish cleanly; page and picture counts are then parsed from the output. Rectangles are
 * counted without a tool, by unpacking the file's streams here.
 */
#include "support/PdfText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace moltrax::testing {

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed (scripts/install-deps.sh installs poppler-utils): "
                      << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList pageRange(int page)
{
    if (page <= 0)
        return {};
    return {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page)};
}

} // namespace

QString pdfText(const QString &path, int page, bool layout)
{
    QStringList arguments = pageRange(page);
    if (layout)
        arguments << QStringLiteral("-layout");
    // The final dash sends the text to standard output, where run() picks it up.
    arguments << QStringLiteral("-enc") << QStringLiteral("UTF-8") << path << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), arguments);
}

QString pdfInfo(const QString &path)
{
    return run(QStringLiteral("pdfinfo"), {path});
}

int pdfPageCount(const QString &path)
{
    const auto match = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
                           .match(pdfInfo(path));
    // -1 tells output without a Pages line from a real count.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

int pdfImageCount(const QString &path, int page)
{
    // Two heading lines, then one line a picture.
    const QStringList lines = run(QStringLiteral("pdfimages"), pageRange(page) << QStringLiteral("-list") << path)
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Empty output, as after a failed run, would give -2, so the count stops at 0.
    return static_cast<int>(std::max<qsizetype>(lines.size() - 2, 0));
}

PdfFile::PdfFile(const QByteArray &bytes)
{
    QTemporaryFile temporary(QDir::tempPath() + QStringLiteral("/moltrax-test-XXXXXX.pdf"));
    // The local object goes at the end of this constructor and would take the file with it, so
    // removal is left to the destructor of PdfFile.
    temporary.setAutoRemove(false);
    if (temporary.open()) {
        temporary.write(bytes);
        file = temporary.fileName();
    }
}

PdfFile::~PdfFile()
{
    if (!file.isEmpty())
        QFile::remove(file);
}

QList<int> pdfRectanglesPerStream(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    const QByteArray pdf = file.readAll();
    QList<int> counts;
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at)) {
        at += 7;
        const qsizetype end = pdf.indexOf("endstream", at);
        if (end < 0)
            break;
        // qUncompress wants the length first; a generous one will do, it reads until the data ends.
        QByteArray zipped(4, '\0');
        // qUncompress takes the length as four bytes, high byte first: 1 << 20 becomes 0, 16, 0,
        // 0.
        const quint32 room = 1u << 20;
        for (int b = 0; b < 4; ++b)
            zipped[b] = static_cast<char>((room >> (24 - 8 * b)) & 0xff);
        zipped += pdf.mid(at, end - at);
        // Data that is not zlib unpacks to nothing and so adds no count.
        const QByteArray content = qUncompress(zipped);
        if (const auto rectangles = content.count(" re\n"); rectangles > 0)
            counts << static_cast<int>(rectangles);
        at = end + 9; // past "endstream", which ends in "stream" too
    }
    return counts;
}

} // namespace moltrax::testing
