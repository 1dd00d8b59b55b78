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
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

int pdfImageCount(const QString &path, int page)
{
    // Two heading lines, then one line a picture.
    const QStringList lines = run(QStringLiteral("pdfimages"), pageRange(page) << QStringLiteral("-list") << path)
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return static_cast<int>(std::max<qsizetype>(lines.size() - 2, 0));
}

PdfFile::PdfFile(const QByteArray &bytes)
{
    QTemporaryFile temporary(QDir::tempPath() + QStringLiteral("/moltrax-test-XXXXXX.pdf"));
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

} // namespace moltrax::testing
