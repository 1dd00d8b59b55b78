/*
 * Answers the reading calls from a table keyed by path, which the answer methods fill and the
 * reading methods look up. One mutex guards the table and the records, because a reading may run
 * on a worker while the test's thread uses the same object. Documents and images can be read again
 * and again, whereas each area answer is used up by one call. Paths must match exactly as text.
 */
#include "support/ScriptedReading.h"

#include <gtest/gtest.h>

namespace moltrax::testing {

namespace {

ReadFailure notScripted(const QString &path)
{
    return {ReadFailure::Kind::Unreadable, path + QStringLiteral(" could not be read: no test scripted it.")};
}

} // namespace

void ScriptedReading::answerFile(const QString &path, ReadDocument document, std::vector<QImage> images)
{
    QMutexLocker lock(&guard);
    // Creates the entry or updates it: area answers already queued for the path stay, and a
    // document set here wins over an earlier failure.
    Scripted &file = scripted[path];
    file.document = std::move(document);
    file.images = std::move(images);
}

void ScriptedReading::answerFailure(const QString &path, ReadFailure failure)
{
    QMutexLocker lock(&guard);
    Scripted &file = scripted[path];
    // readFile looks at the document first, so an old one would hide the failure.
    file.document.reset();
    file.failure = std::move(failure);
}

void ScriptedReading::answerArea(const QString &path, std::vector<ReadWord> words)
{
    QMutexLocker lock(&guard);
    scripted[path].areas.push_back(std::move(words));
}

std::expected<ReadDocument, ReadFailure> ScriptedReading::readFile(const QString &path, const ReadingProgress &progress,
                                                                   const std::atomic<bool> &cancelled)
{
    // Held until the return, the progress calls included, so `progress` must not call back into
    // this object.
    QMutexLocker lock(&guard);
    filesRead << path;
    // Checked before the lookup: a cancelled reading reports that even for a path without a
    // script, and is still recorded.
    if (cancelled)
        return std::unexpected(ReadFailure{ReadFailure::Kind::Cancelled, QStringLiteral("The reading was cancelled.")});
    const auto file = scripted.constFind(path);
    if (file == scripted.cend())
        return std::unexpected(notScripted(path));
    if (!file->document)
        return std::unexpected(file->failure);
    const int pages = int(file->document->pages.size());
    // Reports each page as done, for three pages (1, 3), (2, 3), (3, 3); an empty callback skips
    // the loop.
    for (int done = 1; done <= pages && progress; ++done)
        progress(done, pages);
    return *file->document;
}

std::expected<std::vector<ReadWord>, ReadFailure> ScriptedReading::readArea(const QString &path, int page,
                                                                            const QRect &area)
{
    // Page and area are recorded but not matched; the words come in the order they were queued for
    // the path. Unlike readFile, running out fails the test itself.
    QMutexLocker lock(&guard);
    areasAsked.push_back({path, page, area});
    const auto file = scripted.find(path);
    if (file == scripted.end() || file->areas.empty()) {
        ADD_FAILURE() << "a box was read again on " << path.toStdString() << " and no test queued its words";
        return std::unexpected(notScripted(path));
    }
    std::vector<ReadWord> words = std::move(file->areas.front());
    file->areas.erase(file->areas.begin());
    return words;
}

std::expected<QImage, ReadFailure> ScriptedReading::pageImage(const QString &path, int page)
{
    QMutexLocker lock(&guard);
    const auto file = scripted.constFind(path);
    if (file == scripted.cend() || !file->document)
        return std::unexpected(notScripted(path));
    // Pages count from 0. With two pages and one image, page 0 gives that image and page 1 a
    // blank.
    if (page >= 0 && size_t(page) < file->images.size())
        return file->images[size_t(page)];
    // Unscripted images are white pages of the size the words were read at.
    if (page < 0 || size_t(page) >= file->document->pages.size())
        return std::unexpected(notScripted(path));
    QImage blank(file->document->pages[size_t(page)].size, QImage::Format_RGB32);
    blank.fill(Qt::white);
    return blank;
}

} // namespace moltrax::testing
