#include "ui/platform/QtPlatform.h"

#include "ui/platform/LocalePage.h"
#include "ui/platform/MoltraxFolder.h"
#include "ui/platform/Text.h"
#include "ui/platform/WebEngine.h"
#include "ui/platform/WebEnginePlugin.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QScreen>
#include <QStackedLayout>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace moltrax {

namespace {

// The web engine's view, or a plain note where the web engine part is missing.
// Shows a quiet "Loading..." until the page is there: the web engine is loaded only now, on the next turn of the
// event loop so that the note is painted first, and its page comes a moment later.
class EngineWebView final : public WebView {
public:
    explicit EngineWebView(QWidget *parent) : WebView(parent), pages(new QStackedLayout(this))
    {
        auto *loading = new QLabel(QStringLiteral("Loading..."), this);
        loading->setObjectName(QStringLiteral("webViewLoading"));
        loading->setAlignment(Qt::AlignCenter);
        loading->setStyleSheet(QStringLiteral("color: rgb(255,128,0); background: rgb(64,64,64);"));
        pages->addWidget(loading);
        // Holds the view's place in its window's tab order until the view exists, then hands focus on to it.
        setFocusPolicy(Qt::StrongFocus);
        QTimer::singleShot(0, this, [this] { start(); });
    }

    void navigate(const QUrl &url) override
    {
        if (engine && view)
            engine->navigate(view, url);
        else
            pending = url;
    }

private:
    void start()
    {
        engine = webEngine();
        if (!engine) {
            auto *note = new QLabel(QStringLiteral("Web pages cannot be shown: the web browser part of Moltrax is "
                                                   "not installed."),
                                    this);
            note->setObjectName(QStringLiteral("webViewMissing"));
            note->setAlignment(Qt::AlignCenter);
            note->setWordWrap(true);
            pages->addWidget(note);
            pages->setCurrentWidget(note);
            return;
        }
        view = engine->createView(this);
        pages->addWidget(view);
        engine->onLoaded(view, [this] {
            pages->setCurrentWidget(view);
            takeTabPlace();
        });
        if (!pending.isEmpty())
            engine->navigate(view, pending);
    }

    // Made after its window's tab order was set, the page's widget would come last in it; it takes this
    // placeholder's place instead, and the placeholder takes no more focus.
    void takeTabPlace()
    {
        QWidget *receiver = view;
        while (receiver->focusProxy())
            receiver = receiver->focusProxy();
        if (receiver == view && view->focusPolicy() == Qt::NoFocus)
            return;
        QWidget::setTabOrder(this, receiver);
        if (hasFocus())
            receiver->setFocus(Qt::OtherFocusReason);
        setFocusPolicy(Qt::NoFocus);
    }

    QStackedLayout *pages;
    WebEnginePlugin *engine = nullptr;
    QWidget *view = nullptr;
    QUrl pending;
};

QWidget *dialogParent()
{
    return QApplication::activeWindow();
}

// The room the desktop's frame takes beside a box.
constexpr int frameRoom = 16;

// A prompt in one line makes its box as wide as the prompt, its buttons beyond the edge of a small or scaled screen:
// it wraps, and the box is never wider than the screen it opens on.
void fitToScreen(QInputDialog &box, const QString &prompt)
{
    box.setLabelText(prompt);
    for (QLabel *label : box.findChildren<QLabel *>())
        label->setWordWrap(true);
    const QScreen *screen = box.parentWidget() ? box.parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen)
        box.setMaximumWidth(screen->availableGeometry().width() - 2 * frameRoom);
}

} // namespace

QtPlatform::QtPlatform() : instance(defaultLockPath()) {}

Answer QtPlatform::message(const QString &text, MessageStyle style, const QString &title)
{
    QMessageBox box(dialogParent());
    box.setWindowTitle(title.isEmpty() ? programTitle : title);
    box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    switch (style) {
    case MessageStyle::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageStyle::YesNoCritical:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageStyle::YesNoQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageStyle::YesNoWarning:
        box.setIcon(QMessageBox::Warning);
        break;
    }
    if (style != MessageStyle::Ok) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        // Closing the box without a choice answers No.
        box.setEscapeButton(QMessageBox::No);
    }
    const int pressed = box.exec();
    if (style == MessageStyle::Ok)
        return Answer::Ok;
    return pressed == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

QString QtPlatform::input(const QString &prompt, const QString &title)
{
    QInputDialog box(dialogParent());
    box.setWindowTitle(title.isEmpty() ? programTitle : title);
    box.setInputMode(QInputDialog::TextInput);
    fitToScreen(box, prompt);
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

QString QtPlatform::runFileDialog(DialogKind kind, const FileDialog &dialog, QWidget *parent)
{
    QFileDialog box(parent ? parent->window() : dialogParent());
    if (!dialog.title.isEmpty())
        box.setWindowTitle(dialog.title);
    box.setDirectory(dialog.initDir);
    box.setNameFilters(qtNameFilters(dialog.filter));
    if (kind == DialogKind::Open) {
        box.setAcceptMode(QFileDialog::AcceptOpen);
        // A typed name of a missing file reaches the window, which says what is wrong with it.
        box.setFileMode(QFileDialog::AnyFile);
    } else {
        box.setAcceptMode(QFileDialog::AcceptSave);
        box.setFileMode(QFileDialog::AnyFile);
        // Unless asked to, callers ask their own question about replacing, or only pick an existing file.
        box.setOption(QFileDialog::DontConfirmOverwrite, !dialog.askBeforeReplacing);
        box.setDefaultSuffix(dialog.defaultSuffix);
        if (!dialog.proposedName.isEmpty())
            box.selectFile(dialog.proposedName);
    }
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return {};
    return box.selectedFiles().constFirst();
}

bool renderWindow(QWidget *window, QPrinter &printer)
{
    const QPixmap image = window->grab();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    QSize size = image.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    painter.setWindow(image.rect());
    painter.drawPixmap(0, 0, image);
    return painter.end();
}

QString unusedPdfName(const QString &folder, const QString &documentName, QDate day)
{
    // The name comes from what the window holds (a service file's name); it must stay one name in the folder.
    QString base = documentName;
    for (QChar &c : base)
        if (c == QLatin1Char('/') || c.category() == QChar::Other_Control)
            c = QLatin1Char('-');
    base += QLatin1Char(' ') + day.toString(Qt::ISODate);
    const QDir dir(folder);
    QString name = dir.filePath(base + QStringLiteral(".pdf"));
    for (int copy = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++copy)
        name = dir.filePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(copy));
    return name;
}

bool QtPlatform::printWindow(QWidget *window, const QString &documentName, PageOrientation orientation)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                         : QPageLayout::Portrait);
    const bool havePrinter = !QPrinterInfo::defaultPrinter().isNull();
    QString pdf;
    if (!havePrinter) {
        pdf = unusedPdfName(toQ(moltraxFolder()), documentName, today());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    }
    if (!renderWindow(window, printer))
        return false;
    if (!havePrinter)
        message(QStringLiteral("No printer is set up, so the page was saved as:\n") + pdf, MessageStyle::Ok, {});
    return true;
}

bool QtPlatform::printPages(const QString &documentName, const std::function<bool(QPagedPaintDevice &)> &render,
                            QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    printer.setPageSize(localePageSize());
    QPrintDialog dialog(&printer, parent ? parent->window() : dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return render(printer);
}

bool QtPlatform::runWithProgress(const QString &label, const QString &title,
                                 const std::function<bool(const std::atomic<bool> &cancelled)> &work, QWidget *parent)
{
    std::atomic<bool> cancelled = false;
    bool finished = false;
    QProgressDialog dialog(label, QStringLiteral("Cancel"), 0, 0, parent);
    dialog.setWindowTitle(title.isEmpty() ? programTitle : title);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    std::unique_ptr<QThread> worker(QThread::create([&] { finished = work(cancelled); }));
    QObject::connect(worker.get(), &QThread::finished, &dialog, &QProgressDialog::accept);
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
        cancelled = true;
        dialog.setLabelText(QStringLiteral("Cancelling..."));
        dialog.setCancelButton(nullptr);
    });
    worker->start();
    // Most work is done in a moment, and a dialog that flashes up and away is only noise. Cancel closes the
    // dialog; it comes back until the work has stopped, so the windows stay answered meanwhile.
    worker->wait(QDeadlineTimer(250));
    while (!worker->isFinished())
        dialog.exec();
    worker->wait();
    return finished;
}

std::optional<int> QtPlatform::choose(const QString &prompt, const QString &title, const QStringList &items)
{
    QInputDialog box(dialogParent());
    box.setWindowTitle(title.isEmpty() ? programTitle : title);
    box.setComboBoxItems(items);
    box.setComboBoxEditable(false);
    fitToScreen(box, prompt);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    const qsizetype index = items.indexOf(box.textValue());
    if (index < 0)
        return std::nullopt;
    return static_cast<int>(index);
}

void QtPlatform::openWithDesktop(const QString &path, const std::function<void()> &failed)
{
    // The desktop's opener, as Qt would start it, but watched: it ends with a failure when no program takes the
    // file, which Qt would leave on standard error alone. One that runs the viewer itself ends when the viewer does.
    auto *opener = new QProcess(qApp);
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    opener->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::finished, opener, [opener, failed](int code, QProcess::ExitStatus status) {
        opener->deleteLater();
        if (status != QProcess::NormalExit || code != 0)
            failed();
    });
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        opener->deleteLater();
        failed();
    });
    opener->start(QStringLiteral("xdg-open"), {QFileInfo(path).absoluteFilePath()});
}

WebView *makeEngineWebView(QWidget *parent)
{
    return new EngineWebView(parent);
}

WebView *QtPlatform::createWebView(QWidget *parent)
{
    return makeEngineWebView(parent);
}

void QtPlatform::notify(const QString &title, const QString &body, const std::function<void(bool sent)> &sent,
                        const std::function<void()> &opened)
{
    notifications.send(title, body, sent, opened);
}

bool QtPlatform::anotherInstanceRunning()
{
    return instance.anotherIsRunning();
}

void QtPlatform::whenStartedAgain(QObject *context, const std::function<void(const QString &window)> &started)
{
    instance.whenStartedAgain(context, started);
}

void QtPlatform::tellRunningInstance(const QString &window)
{
    // A running program that cannot be reached still has its window; the message said what there is to know.
    (void)instance.tellHolder(window);
}

void QtPlatform::endProgram()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        w->hide();
    QCoreApplication::exit(0);
}

} // namespace moltrax
