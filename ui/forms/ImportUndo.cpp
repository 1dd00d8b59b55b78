/*
 * Words the counts of an import and leads the user through undoing the last one.
 * undoLastImportAsked reads the record of that import, names its source and counts in a question,
 * and calls undoLastImport only after a Yes. It returns true only for a completed undo. Nothing is
 * remembered between calls: the record is read from the folder each time.
 */
#include "ui/forms/ImportUndo.h"

#include "ui/forms/FileErrorText.h"
#include "ui/forms/LocaleText.h"
#include "ui/platform/Platform.h"
#include "ui/platform/Text.h"

#include <QStringList>

namespace moltrax {

namespace {

QString counted(std::size_t count, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(wholeText(count), QString::fromLatin1(count == 1 ? one : many));
}

} // namespace

QString importCountsText(const ImportCounts &counts)
{
    QStringList parts;
    if (counts.fillUps)
        parts << counted(counts.fillUps, "fill-up", "fill-ups");
    if (counts.services)
        parts << counted(counts.services, "service", "services");
    if (counts.expenses)
        parts << counted(counts.expenses, "expense", "expenses");
    if (parts.isEmpty())
        return QStringLiteral("nothing");
    // Taken off before joining, so that only the last part follows "and". With one part the rest
    // is empty and that part stands alone.
    const QString last = parts.takeLast();
    return parts.isEmpty() ? last : parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

bool hasLastImport(const std::filesystem::path &folder)
{
    // Two layers: the outer one fails when the record cannot be read, the inner one is empty when
    // there is no import.
    const auto last = readLastImport(folder);
    return !last || last->has_value();
}

bool undoLastImportAsked(Platform &platform, const std::filesystem::path &folder, const QString &title)
{
    const auto last = readLastImport(folder);
    if (!last) {
        platform.message(fileErrorText(QStringLiteral("read"), last.error()) +
                             QStringLiteral("\nThe last import cannot be undone."),
                         MessageStyle::Ok, title);
        return false;
    }
    if (!last->has_value()) {
        platform.message(QStringLiteral("There is no import to undo."), MessageStyle::Ok, title);
        return false;
    }
    // Both layers were checked above, so the double dereference holds. The reference points into
    // `last`, which must stay alive through the messages below.
    const LastImport &what = **last;
    if (platform.message(QStringLiteral("Undo the import of %1? Its %2 will be removed.")
                             .arg(toQ(what.source), importCountsText(what.counts)),
                         MessageStyle::YesNoQuestion, title) != Answer::Yes)
        return false;
    if (const auto undone = undoLastImport(folder); !undone) {
        platform.message(QStringLiteral("The import of %1 was not undone, and nothing was changed:\n%2\n%3.")
                             .arg(toQ(what.source), shownPath(undone.error().path), toQ(undone.error().reason)),
                         MessageStyle::Ok, title);
        return false;
    }
    return true;
}

} // namespace moltrax
