#pragma once

#include <QImage>

namespace moltrax::invoiceset {

// The page as a phone photographs it on a table: turned a few degrees, in perspective, lit unevenly, a little
// blurred and grainy; 12 megapixels for a letter page. The same seed gives the same photo.
QImage photoOf(const QImage &page, unsigned seed);

} // namespace moltrax::invoiceset
