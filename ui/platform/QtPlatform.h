#pragma once

#include "ui/platform/DesktopNotifications.h"
#include "ui/platform/Platform.h"
#include "ui/platform/SingleInstance.h"

class QPrinter;

namespace moltrax {

// The real services: Qt's modal dialogs, the default printer, the web engine part.
class QtPlatform final : public Platform {
public:
    QtPlatform();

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
    void notify(const QString &title, const QString &body, const std::function<void(bool sent)> &sent,
                const std::function<void()> &opened) override;
    bool anotherInstanceRunning() override;
    void whenStartedAgain(QObject *context, const std::function<void(const QString &window)> &started) override;
    void tellRunningInstance(const QString &window) override;
    void endProgram() override;

protected:
    QString runFileDialog(DialogKind kind, const FileDialog &dialog, QWidget *parent) override;

private:
    SingleInstance instance;
    DesktopNotifications notifications;
};

// The web view the program shows: the web engine part's browser, or a plain note where that part is missing.
WebView *makeEngineWebView(QWidget *parent);

// Renders the window's image onto one page of the printer, scaled to fit the page.
bool renderWindow(QWidget *window, QPrinter &printer);

// A name in `folder` for the PDF of a document made on `day` that no file has yet: "Before and after
// 2026-12-16.pdf", then "Before and after 2026-12-16 (2).pdf" and so on.
QString unusedPdfName(const QString &folder, const QString &documentName, QDate day);

} // namespace moltrax
