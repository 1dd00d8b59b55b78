/*
 * Stands in for the user, the printer, the clock and the desktop, so that window code runs to its
 * end without waiting for anyone. A test queues its answers before it acts; each kind of dialog
 * has a queue of its own, taken from the front. Messages, inputs, choices and file dialogs are
 * recorded before their answer is taken, so one that nobody expected shows up in the records too.
 * An empty queue fails the test and gives a declining reply, which lets the program carry on.
 * Answers left over fail the test in the destructor.
 */
#include "support/ScriptedPlatform.h"

#include "ui/platform/LocalePage.h"
#include "ui/platform/QtPlatform.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <utility>

namespace moltrax::testing {

ScriptedPlatform::~ScriptedPlatform()
{
    EXPECT_TRUE(files.empty()) << files.size() << " file dialog answer(s) never used";
    EXPECT_TRUE(answers.empty()) << answers.size() << " Yes/No answer(s) never used";
    EXPECT_TRUE(inputs.empty()) << inputs.size() << " input answer(s) never used";
    EXPECT_TRUE(choices.empty()) << choices.size() << " choice answer(s) never used";
    EXPECT_TRUE(printAnswers.empty()) << printAnswers.size() << " print dialog answer(s) never used";
}

Answer ScriptedPlatform::message(const QString &text, MessageStyle style, const QString &title)
{
    messages.push_back({text, style, title.isEmpty() ? programTitle : title});
    // A plain message has a single possible reply, so it takes nothing from the queue and tests
    // need not prepare for it.
    if (style == MessageStyle::Ok)
        return Answer::Ok;
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return Answer::No;
    }
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

QString ScriptedPlatform::input(const QString &prompt, const QString &title)
{
    inputsShown.push_back({prompt, title});
    if (inputs.empty()) {
        ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
        return {};
    }
    const QString text = inputs.front();
    inputs.pop_front();
    return text;
}

// Plays the dialog with queued paths, an empty one being Cancel. The question about replacing a
// file goes through message() and so needs a queued Yes or No. With an existing a.pdf, then No,
// then a new b.pdf, the result is b.pdf, one recorded dialog and one recorded message. Every round
// uses up a path, so the loop ends at the latest when the queue is empty.
QString ScriptedPlatform::runFileDialog(DialogKind kind, const FileDialog &dialog, QWidget *)
{
    const bool save = kind == DialogKind::Save;
    dialogs.push_back(
        {save, dialog.title, dialog.filter, dialog.initDir, dialog.proposedName, dialog.askBeforeReplacing});
    for (;;) {
        if (files.empty()) {
            ADD_FAILURE() << "unexpected file dialog: " << dialog.title.toStdString();
            return {};
        }
        QString path = files.front();
        files.pop_front();
        // Must come before the check for an existing file, which has to see the final name: "bill"
        // with the suffix "pdf" is looked up as "bill.pdf".
        if (save && !path.isEmpty() && !dialog.defaultSuffix.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += QLatin1Char('.') + dialog.defaultSuffix;
        // Qt's save dialog asks before it replaces a file; No leaves the dialog open for another choice.
        if (!save || !dialog.askBeforeReplacing || path.isEmpty() || !QFileInfo(path).isFile())
            return path;
        const QString question =
            QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName());
        if (message(question, MessageStyle::YesNoWarning, dialog.title) == Answer::Yes)
            return path;
    }
}

bool ScriptedPlatform::printWindow(QWidget *form, const QString &documentName, PageOrientation orientation)
{
    if (!printerWorks)
        return false;
    // The picture is taken now, so later changes to the form do not show in the record.
    printed.push_back({documentName, form->objectName(), orientation, form->grab().toImage()});
    return true;
}

// Cancel and a render that returns false look the same to the caller, and neither leaves a printed
// document behind.
bool ScriptedPlatform::printPages(const QString &documentName, const std::function<bool(QPagedPaintDevice &)> &render,
                                  QWidget *)
{
    if (printAnswers.empty()) {
        ADD_FAILURE() << "unexpected print dialog: " << documentName.toStdString();
        return false;
    }
    const bool ok = printAnswers.front();
    printAnswers.pop_front();
    if (!ok)
        return false;
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    bool drawn = false;
    {
        // The writer lives in this inner scope so that it is gone, and its output complete, before
        // the buffer is read.
        QPdfWriter printer(&pdf);
        printer.setPageSize(localePageSize());
        drawn = render(printer);
    }
    if (drawn)
        printedDocuments.push_back({documentName, pdf.data()});
    return drawn;
}

void ScriptedPlatform::setNow(const QDateTime &when)
{
    // Watchers run only when the date changes, in either direction: 23:59 to 00:01 calls them,
    // 09:00 to 17:00 on one day does not.
    const QDate before = today();
    clock = when;
    if (today() == before)
        return;
    // A context destroyed since it registered has become null here, and its check is skipped
    // because it may use the dead object.
    for (const auto &[context, check] : dayWatchers)
        if (context)
            check();
}

void ScriptedPlatform::watchDay(QObject *context, const std::function<void()> &check)
{
    // The real timers too, so that a test sees every timer the program runs.
    Platform::watchDay(context, check);
    dayWatchers.emplace_back(context, check);
}

// Runs the work at once on the calling thread. A cancelled run still calls it, with the flag set
// from the start, and leaves it to the work to notice.
bool ScriptedPlatform::runWithProgress(const QString &label, const QString &,
                                       const std::function<bool(const std::atomic<bool> &cancelled)> &work, QWidget *)
{
    progressShown << label;
    // The exchange clears the request, so it cancels one run and not the next.
    const std::atomic<bool> cancelled = std::exchange(cancelProgress, false);
    return work(cancelled);
}

std::optional<int> ScriptedPlatform::choose(const QString &prompt, const QString &title, const QStringList &items)
{
    choicesShown.push_back({prompt, title.isEmpty() ? programTitle : title, items});
    if (choices.empty()) {
        ADD_FAILURE() << "unexpected choice: " << prompt.toStdString();
        return std::nullopt;
    }
    const std::optional<int> index = choices.front();
    choices.pop_front();
    // Cancel, a nullopt, passes through; an index must name a shown item, so with three items 3
    // fails the test.
    if (index && (*index < 0 || *index >= items.size())) {
        ADD_FAILURE() << "the choice has no item " << *index << ": " << prompt.toStdString();
        return std::nullopt;
    }
    return index;
}

void ScriptedPlatform::openWithDesktop(const QString &path, const std::function<void()> &failed)
{
    // Recorded whether or not the opening succeeds; `failed` runs before this call returns.
    openedWithDesktop << path;
    if (!desktopOpens)
        failed();
}

WebView *ScriptedPlatform::createWebView(QWidget *parent)
{
    if (programWebView)
        return makeEngineWebView(parent);
    return new RecordingWebView(parent);
}

// The reference points into `messages` once there is one, so copy it if another message may
// follow. Before the first, a placeholder lets a test compare texts without a check for empty.
const ShownMessage &ScriptedPlatform::lastMessage() const
{
    static const ShownMessage none{QStringLiteral("<no message>"), MessageStyle::Ok, QString()};
    return messages.empty() ? none : messages.back();
}

QStringList ScriptedPlatform::messageTexts() const
{
    QStringList texts;
    for (const ShownMessage &m : messages)
        texts << m.text;
    return texts;
}

} // namespace moltrax::testing
