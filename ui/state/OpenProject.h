#pragma once

#include <QPixmap>
#include <QString>

namespace moltrax {

// The current motorcycle project as the main window holds it, read by the customization and before and after
// windows each time they become active.
struct OpenProject {
    static inline const QString noProjectText = QStringLiteral("invisible but holds the form name");

    // The full path of the current project file; the start text until a project is saved or opened.
    QString file = noProjectText;
    // The picture the main window shows for the project: its default picture at start, none after a delete.
    QPixmap picture;
};

} // namespace moltrax
