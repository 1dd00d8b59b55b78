#pragma once

#include "ui/platform/InvoiceReading.h"

#include <QMap>
#include <QMutex>

#include <optional>

namespace moltrax::testing {

// The reading as window tests script it: each file's pages and page images are set beforehand, a box drawn on a
// page answers with the words queued for it, and every call is recorded. A file nobody scripted fails to read, as
// a damaged one would.
class ScriptedReading final : public InvoiceReading {
public:
    void answerFile(const QString &path, ReadDocument document, std::vector<QImage> images = {});
    void answerFailure(const QString &path, ReadFailure failure);
    // The next readArea on `path` gives these words.
    void answerArea(const QString &path, std::vector<ReadWord> words);

    std::expected<ReadDocument, ReadFailure> readFile(const QString &path, const ReadingProgress &progress,
                                                      const std::atomic<bool> &cancelled) override;
    std::expected<std::vector<ReadWord>, ReadFailure> readArea(const QString &path, int page,
                                                               const QRect &area) override;
    std::expected<QImage, ReadFailure> pageImage(const QString &path, int page) override;

    struct AreaAsked {
        QString path;
        int page;
        QRect area;
    };
    // What was asked, in order; readFile may run on a worker, so read these once it has returned.
    QStringList filesRead;
    std::vector<AreaAsked> areasAsked;

private:
    struct Scripted {
        std::optional<ReadDocument> document;
        std::vector<QImage> images;
        ReadFailure failure;
        std::vector<std::vector<ReadWord>> areas;
    };
    QMutex guard;
    QMap<QString, Scripted> scripted;
};

} // namespace moltrax::testing
