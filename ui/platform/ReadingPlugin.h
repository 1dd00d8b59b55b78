#pragma once

#include "ui/platform/InvoiceReading.h"

#include <QtPlugin>

namespace moltrax {

// What the reading part offers. It lives in a library of its own that alone links Tesseract and Leptonica, loaded
// when the first invoice is read, so neither weighs on the program's start or its idle memory.
class ReadingPlugin {
public:
    virtual ~ReadingPlugin() = default;
    // Reads a page's image: prepared as a phone photo needs it, turned upright where it lies on its side, its words
    // in reading order with boxes in `image`'s own pixels. `dotsPerInch` is what the image is known to be at, or 0
    // where the reading must judge it from the type.
    virtual std::expected<ReadPage, ReadFailure> readImage(const QImage &image, int dotsPerInch,
                                                           const std::atomic<bool> &cancelled) = 0;
    // Reads `area` of the image on its own, as one block of text.
    virtual std::expected<std::vector<ReadWord>, ReadFailure> readArea(const QImage &image, int dotsPerInch,
                                                                       const QRect &area) = 0;
};

} // namespace moltrax

#define MoltraxReadingPlugin_iid "org.moltrax.ReadingPlugin/1"
Q_DECLARE_INTERFACE(moltrax::ReadingPlugin, MoltraxReadingPlugin_iid)
