#pragma once

#include <QPixmap>
#include <QString>

namespace moltrax {

// Makes the program's resources (pictures, guide texts) readable under ":/".
void loadResources();

// Our own pictures, drawn from the SVG files in the resources at the size asked (their own size when empty).
QPixmap artwork(const QString &name, QSize size = {});

} // namespace moltrax
