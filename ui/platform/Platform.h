#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <atomic>
#include <functional>
#include <optional>

class QPagedPaintDevice;

namespace moltrax {

class InvoiceReading;

// The machine's clock, for the one place without a platform: the command line, which opens no window.
inline QDateTime systemNow()
{
    return QDateTime::currentDateTime();
}

// The program's name on every message box that does not bring a title of its own.
inline const QString programTitle = QStringLiteral("Moltrax Motorcycle Service Keeper");

enum class MessageStyle {
    Ok = 0,
    YesNoCritical = 20,
    YesNoQuestion = 36,
    YesNoWarning = 52,
};

// What the user answered a message box: Ok for style 0, Yes or No for the questions.
enum class Answer { Ok, Yes, No };

enum class PageOrientation { Portrait, Landscape };

// One file dialog object of a window: its settings persist from one use to the next, its file name does not.
struct FileDialog {
    QString filter; // description and pattern pairs, each item ended by "|"
    QString title;  // empty: the platform's default title
    QString initDir;
    QString fileName;  // full path of the chosen file; empty after a cancel
    QString fileTitle; // the chosen file's name without its folder

    // Save dialogs only.
    QString proposedName;            // the name the dialog starts with; empty: none
    QString defaultSuffix;           // added to a name typed without one, e.g. "pdf"
    bool askBeforeReplacing = false; // ask before a chosen file that exists is replaced
};

// The embedded browser; windows only tell it where to go.
class WebView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void navigate(const QUrl &url) = 0;
};

// Everything a window needs from the world outside its own controls. Production uses Qt's modal dialogs;
// tests script the answers and record what was shown.
class Platform {
public:
    virtual ~Platform() = default;

    // Shows the dialog modally. A confirmed choice fills fileName and fileTitle and moves the working folder
    // to the file's folder; a cancel leaves both empty. Returns whether a file was chosen.
    bool showOpen(FileDialog &dialog, QWidget *parent);
    bool showSave(FileDialog &dialog, QWidget *parent);

    // Styles 0, 20, 36, 52. An empty title shows the program title.
    virtual Answer message(const QString &text, MessageStyle style = MessageStyle::Ok, const QString &title = {}) = 0;
    // The typed text, or empty on Cancel.
    virtual QString input(const QString &prompt, const QString &title) = 0;

    // Prints the image of a window's form (what is below its menu bar) on one page of the default printer; false
    // when nothing could be printed. Without a printer the page is kept as a PDF named after `documentName`
    // ("Before and after") and the day.
    virtual bool printWindow(QWidget *form, const QString &documentName,
                             PageOrientation orientation = PageOrientation::Portrait) = 0;
    // Shows the print dialog; after OK, `render` lays the document out on the printer the user chose. False on
    // Cancel or when nothing could be printed.
    virtual bool printPages(const QString &documentName, const std::function<bool(QPagedPaintDevice &)> &render,
                            QWidget *parent) = 0;

    // Runs `work` off the window thread while a progress dialog with `label` and a Cancel button is up, so the
    // windows stay responsive; Cancel sets the flag that `work` watches, and the dialog waits for it to stop.
    // Returns what `work` returned: whether it finished its job.
    virtual bool runWithProgress(const QString &label, const QString &title,
                                 const std::function<bool(const std::atomic<bool> &cancelled)> &work,
                                 QWidget *parent) = 0;

    // Asks the user to pick one of the items; gives the index picked, or nullopt on Cancel.
    virtual std::optional<int> choose(const QString &prompt, const QString &title, const QStringList &items) = 0;
    // Opens the file with the program the desktop keeps for its kind (a PDF viewer). `failed` runs when none took
    // it: at once, or a moment later, when the desktop's opener has found none.
    virtual void openWithDesktop(const QString &path, const std::function<void()> &failed) = 0;

    virtual WebView *createWebView(QWidget *parent) = 0;

    // Reads the words of invoices (photos, scans, PDFs); the machine's own unless a test scripts it.
    virtual InvoiceReading &invoiceReader();

    // A desktop notification, handed over without waiting: `sent` hears later whether the desktop's notification
    // service took it. `opened` runs when the user clicks it while the program runs.
    virtual void notify(const QString &title, const QString &body, const std::function<void(bool sent)> &sent,
                        const std::function<void()> &opened) = 0;

    virtual QDateTime now() const { return systemNow(); }
    QDate today() const { return now().date(); }
    // Calls `check` when the local day may have turned: at local midnight, and when a look once a minute finds
    // another day than the last (the machine slept, or its clock was set). Stops with `context`.
    virtual void watchDay(QObject *context, const std::function<void()> &check);

    virtual bool anotherInstanceRunning() = 0;
    // The running program's side of a second start: `started` runs when another start of the program has ended
    // because this one runs. Stops with `context`.
    virtual void whenStartedAgain(QObject *context, const std::function<void(const QString &window)> &started) = 0;
    // The second start's side: tells the running program, so it can bring its window forward.
    // `window` names the window that start asks for (--window), or is empty.
    virtual void tellRunningInstance(const QString &window = {}) = 0;
    // Ends the program at once: no window runs its closing steps.
    virtual void endProgram() = 0;

protected:
    enum class DialogKind { Open, Save };
    // Returns the chosen full path, or empty on cancel.
    virtual QString runFileDialog(DialogKind kind, const FileDialog &dialog, QWidget *parent) = 0;

private:
    bool showFileDialog(DialogKind kind, FileDialog &dialog, QWidget *parent);
};

// "Desc (*.x)|*.x|" as Qt's name filters.
QStringList qtNameFilters(const QString &filter);

} // namespace moltrax
