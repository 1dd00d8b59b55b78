#include "ui/platform/Platform.h"

#include "core/records/WorkingFolder.h"
#include "ui/platform/Text.h"

#include <QFileInfo>

namespace moltrax {

bool Platform::showOpen(FileDialog &dialog, QWidget *parent)
{
    return showFileDialog(DialogKind::Open, dialog, parent);
}

bool Platform::showSave(FileDialog &dialog, QWidget *parent)
{
    return showFileDialog(DialogKind::Save, dialog, parent);
}

bool Platform::showFileDialog(DialogKind kind, FileDialog &dialog, QWidget *parent)
{
    dialog.fileName.clear();
    dialog.fileTitle.clear();
    const QString chosen = runFileDialog(kind, dialog, parent);
    if (chosen.isEmpty())
        return false;
    const QFileInfo info(chosen);
    dialog.fileName = info.absoluteFilePath();
    dialog.fileTitle = info.fileName();
    setWorkingFolder(toPath(info.absolutePath()));
    return true;
}

QStringList qtNameFilters(const QString &filter)
{
    QStringList result;
    const QStringList items = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        const QString &description = items[i];
        const QString pattern = QString(items[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the parentheses; keep the description as the user sees it.
        if (description.contains(QLatin1Char('(') + pattern + QLatin1Char(')')))
            result << description;
        else
            result << description + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return result;
}

} // namespace moltrax
