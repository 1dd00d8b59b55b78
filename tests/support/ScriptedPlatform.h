#pragma once

#include "support/ScriptedReading.h"
#include "ui/platform/Platform.h"

#include <QImage>
#include <QPointer>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace moltrax::testing {

struct ShownMessage {
    QString text;
    MessageStyle style;
    QString title; // as shown: the program title when the caller gave none
};

struct ShownDialog {
    bool save;
    QString title;
    QString filter;
    QString initDir;
    QString proposedName;
    bool askBeforeReplacing = false;
};

struct ShownChoice {
    QString prompt;
    QString title;
    QStringList items;
};

// A document sent to the printer the user chose in the print dialog, as the PDF the printer would get.
struct PrintedDocument {
    QString name;
    QByteArray pdf;
};

struct ShownInput {
    QString prompt;
    QString title;
};

struct PrintedPage {
    QString document;
    QString form; // the name of the widget whose image was printed
    PageOrientation orientation;
    QImage image;
};

// The web view as tests see it: it remembers where it was sent.
class RecordingWebView final : public WebView {
    Q_OBJECT
public:
    using WebView::WebView;
    void navigate(const QUrl &url) override { visited << url; }
    QList<QUrl> visited;
};

// Answers are queued by the test; every dialog and message shown is recorded. A dialog nobody expected,
// or an answer the box does not offer, fails the test.
class ScriptedPlatform final : public Platform {
public:
    ~ScriptedPlatform() override;

    void answerFile(const QString &path) { files.push_back(path); }
    void answerCancel() { files.push_back(QString()); }
    void answerYes() { answers.push_back(Answer::Yes); }
    void answerNo() { answers.push_back(Answer::No); }
    void answerInput(const QString &text) { inputs.push_back(text); }
    // The index of the item picked from a choice, or nullopt for Cancel.
    void answerChoice(std::optional<int> index) { choices.push_back(index); }
    // OK or Cancel in the print dialog.
    void answerPrint(bool ok) { printAnswers.push_back(ok); }
    void setDesktopOpens(bool opens) { desktopOpens = opens; }
    // The next progress dialog is cancelled at once, before its work starts.
    void cancelNextProgress() { cancelProgress = true; }
    // A test's clock; a new day calls what watches the day, as midnight would.
    void setNow(const QDateTime &when);
    void setAnotherInstance(bool running) { anotherInstance = running; }
    void setPrinterWorks(bool works) { printerWorks = works; }
    // Web views from then on are the program's own instead of recording ones.
    void useProgramWebView() { programWebView = true; }
    // Invoices from then on are read by `other` (the machine's reading, for one test); nullptr: the scripted one.
    void useReading(InvoiceReading *other) { otherReading = other; }

    Answer message(const QString &text, MessageStyle style, const QString &title) override;
    QString input(const QString &prompt, const QString &title) override;
    bool printWindow(QWidget *form, const QString &documentName, PageOrientation orientation) override;
    bool printPages(const QString &documentName, const std::function<bool(QPagedPaintDevice &)> &render,
                    QWidget *parent) override;
    bool runWithProgress(const QString &label, const QString &title,
                         const std::function<bool(const std::atomic<bool> &cancelled)> &work, QWidget *parent) override;
    std::optional<int> choose(const QString &prompt, const QString &title, const QStringList &items) override;
    void openWithDesktop(const QString &path, const std::function<void()> &failed) override;
    WebView *createWebView(QWidget *parent) override;
    InvoiceReading &invoiceReader() override { return otherReading ? *otherReading : reading; }
    QDateTime now() const override { return clock.isValid() ? clock : QDateTime::currentDateTime(); }
    void watchDay(QObject *context, const std::function<void()> &check) override;
    bool anotherInstanceRunning() override { return anotherInstance; }
    void whenStartedAgain(QObject *context, const std::function<void(const QString &window)> &started) override
    {
        startedAgainContext = context;
        startedAgain = started;
    }
    void tellRunningInstance(const QString &window) override
    {
        toldRunningInstance = true;
        windowAskedOfRunningInstance = window;
    }
    // Answers at once with `notificationsTaken`, or when it is nullopt, at answerNotifications().
    void notify(const QString &title, const QString &body, const std::function<void(bool sent)> &sent,
                const std::function<void()> &opened) override
    {
        notifications.push_back({title, body, opened});
        if (!sent)
            return;
        if (notificationsTaken)
            sent(*notificationsTaken);
        else
            unanswered.push_back(sent);
    }
    void answerNotifications(bool taken)
    {
        for (const auto &sent : std::exchange(unanswered, {}))
            sent(taken);
    }
    // Another start of the program, as the running one hears of it, asking for `window` (--window) or none.
    void startAgain(const QString &window = {})
    {
        if (startedAgainContext && startedAgain)
            startedAgain(window);
    }
    void endProgram() override { ended = true; }

    const ShownMessage &lastMessage() const;
    QStringList messageTexts() const;

    // The invoices the windows read: scripted words and page images.
    ScriptedReading reading;
    std::vector<ShownMessage> messages;
    std::vector<ShownDialog> dialogs;
    std::vector<ShownInput> inputsShown;
    std::vector<PrintedPage> printed;
    std::vector<ShownChoice> choicesShown;
    std::vector<PrintedDocument> printedDocuments;
    QStringList progressShown; // each progress dialog's label
    QStringList openedWithDesktop;
    bool ended = false;
    bool toldRunningInstance = false;
    QString windowAskedOfRunningInstance;
    struct Notification {
        QString title;
        QString body;
        std::function<void()> opened;
    };
    std::vector<Notification> notifications;
    std::optional<bool> notificationsTaken = true;
    std::vector<std::function<void(bool)>> unanswered;

protected:
    QString runFileDialog(DialogKind kind, const FileDialog &dialog, QWidget *parent) override;

private:
    std::deque<QString> files;
    std::deque<Answer> answers;
    std::deque<QString> inputs;
    std::deque<std::optional<int>> choices;
    std::deque<bool> printAnswers;
    bool desktopOpens = true;
    bool cancelProgress = false;
    QDateTime clock;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> dayWatchers;
    bool anotherInstance = false;
    QPointer<QObject> startedAgainContext;
    std::function<void(const QString &window)> startedAgain;
    bool printerWorks = true;
    bool programWebView = false;
    InvoiceReading *otherReading = nullptr;
};

} // namespace moltrax::testing
