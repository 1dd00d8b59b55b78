#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace moltrax::testing {

// What a reader of a PDF gets out of it, by poppler's tools (poppler-utils). Pages count from 1; 0 reads them all.
// `layout` keeps the columns of a line side by side, as they stand on the page.
QString pdfText(const QString &path, int page = 0, bool layout = false);
// pdfinfo's "Key: value" lines.
QString pdfInfo(const QString &path);
int pdfPageCount(const QString &path);
// How many pictures the page shows.
int pdfImageCount(const QString &path, int page);
// How many rectangles ("re") each content stream that draws any draws, in the order the file holds them: a
// page's own drawing, uncompressed.
QList<int> pdfRectanglesPerStream(const QString &path);
// Keeps PDF bytes in a temporary file for the tools above, removed when the object goes.
class PdfFile {
public:
    explicit PdfFile(const QByteArray &bytes);
    ~PdfFile();
    PdfFile(const PdfFile &) = delete;
    PdfFile &operator=(const PdfFile &) = delete;
    const QString &path() const { return file; }

private:
    QString file;
};

} // namespace moltrax::testing
