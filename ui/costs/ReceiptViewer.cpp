/*
 * Shows one receipt in a dialog, either a photo as a single page or a PDF as a column of page
 * labels, and keeps the slow decoding and drawing on a one-thread pool. The constructor settles
 * which kind it is, builds the widgets and, for a photo, starts reading it. Resizing and zooming
 * both end in layoutPages, which sizes the labels, raises the generation number and has a PDF's
 * pages near the view drawn. Results come back to the window thread as queued calls, where
 * pageDrawn drops those of an older generation.
 */
#include "ui/costs/ReceiptViewer.h"

#include "core/model/costs/Receipts.h"
#include "ui/forms/Controls.h"

#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeySequence>
#include <QLocale>
#include <QPainter>
#include <QPdfDocument>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace moltrax {

namespace {

const QColor orange(255, 128, 0);
const QColor listBack(24, 24, 24);
// From a fitted 1, three steps in give 1.25, 1.5625 and 1.953125, shown as 125 %, 156 % and 195 %.
constexpr qreal zoomStep = 1.25;
constexpr qreal zoomLeast = 0.1;
constexpr qreal zoomMost = 8;
constexpr int pageGap = 8;

template <class Box> Box *named(Box *box, const QString &name)
{
    box->setObjectName(name);
    return box;
}

// Goes by the first 1024 bytes and not by the file's name. A file that cannot be opened counts as
// no PDF, so it takes the photo path and its failure is told in photoLoaded.
bool isPdfFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && receiptFormat(file.read(1024).toStdString()) == ReceiptFormat::Pdf;
}

} // namespace

ReceiptViewer::ReceiptViewer(const QString &path, const QString &title, QWidget *parent) : QDialog(parent), path(path)
{
    setObjectName(QStringLiteral("ReceiptViewer"));
    pool.setMaxThreadCount(1);
    relayout.setSingleShot(true);
    relayout.setInterval(40);
    connect(&relayout, &QTimer::timeout, this, &ReceiptViewer::layoutPages);
    if (isPdfFile(path)) {
        // Loaded before buildUi, which makes one label for each page. The result of load is not
        // looked at here; a PDF that failed shows there as a page count of 0.
        document = new QPdfDocument(this);
        document->load(path);
    }
    buildUi(title);

    // A PDF's pages are laid out once the window has its size.
    if (document)
        return;
    pool.start([this, path] {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        // The destructor waits for this work, so `this` outlives it.
        QMetaObject::invokeMethod(
            this, [this, image] { photoLoaded(image); }, Qt::QueuedConnection);
    });
}

ReceiptViewer::~ReceiptViewer()
{
    // No drawing has the number -1, as generation counts up from 0, so a running drawing stops
    // before its next page. Queued work is then dropped and the running work waited for, before
    // the members it uses are destroyed.
    latestGeneration->store(-1);
    pool.clear();
    pool.waitForDone();
}

void ReceiptViewer::buildUi(const QString &title)
{
    setWindowTitle(title);
    setAutoFillBackground(true);
    paint(this, QPalette::Window, Qt::black);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    auto *tools = new QHBoxLayout;
    cmdZoomOut = named(new QPushButton(QStringLiteral("Zoom &Out"), this), QStringLiteral("cmdZoomOut"));
    lblZoom = named(new QLabel(this), QStringLiteral("lblZoom"));
    paint(lblZoom, QPalette::WindowText, Qt::white);
    lblZoom->setMinimumWidth(lblZoom->fontMetrics().horizontalAdvance(QStringLiteral("8000 %")));
    lblZoom->setAlignment(Qt::AlignCenter);
    cmdZoomIn = named(new QPushButton(QStringLiteral("Zoom &In"), this), QStringLiteral("cmdZoomIn"));
    cmdFit = named(new QPushButton(QStringLiteral("&Fit"), this), QStringLiteral("cmdFit"));
    cmdClose = named(new QPushButton(QStringLiteral("&Close"), this), QStringLiteral("cmdClose"));
    cmdZoomOut->setToolTip(QKeySequence(QKeySequence::ZoomOut).toString(QKeySequence::NativeText));
    cmdZoomIn->setToolTip(QKeySequence(QKeySequence::ZoomIn).toString(QKeySequence::NativeText));
    cmdFit->setToolTip(QKeySequence(Qt::CTRL | Qt::Key_0).toString(QKeySequence::NativeText));
    // In a dialog push buttons are auto-default, and Enter would press one of them.
    for (QPushButton *button : {cmdZoomOut, cmdZoomIn, cmdFit, cmdClose})
        button->setAutoDefault(false);
    tools->addWidget(cmdZoomOut);
    tools->addWidget(lblZoom);
    tools->addWidget(cmdZoomIn);
    tools->addWidget(cmdFit);
    tools->addStretch(1);
    tools->addWidget(cmdClose);
    layout->addLayout(tools);

    scrPages = named(new QScrollArea(this), QStringLiteral("scrPages"));
    scrPages->setFrameShape(QFrame::NoFrame);
    scrPages->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scrPages->setWidgetResizable(false);
    scrPages->setFocusPolicy(Qt::StrongFocus);
    scrPages->viewport()->installEventFilter(this);
    paint(scrPages->viewport(), QPalette::Window, listBack);
    scrPages->viewport()->setAutoFillBackground(true);
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("pagesHost"));
    paint(host, QPalette::Window, listBack);
    host->setAutoFillBackground(true);
    auto *pages = new QVBoxLayout(host);
    pages->setContentsMargins(pageGap, pageGap, pageGap, pageGap);
    pages->setSpacing(pageGap);
    // Makes the host take the size its labels add up to, which gives the scroll area its range
    // after each layoutPages.
    pages->setSizeConstraint(QLayout::SetFixedSize);
    const int count = document ? std::max(document->pageCount(), 0) : 1;
    for (int page = 0; page < count; ++page) {
        auto *label = named(new QLabel(host), QStringLiteral("lblPage%1").arg(page + 1));
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        paint(label, QPalette::Window, document ? QColor(Qt::white) : listBack);
        label->setAccessibleName(count > 1 ? QStringLiteral("Page %1 of %2").arg(page + 1).arg(count) : windowTitle());
        pages->addWidget(label, 0, Qt::AlignHCenter);
        // lblPages, shown and requested grow together here and are indexed by the same page number
        // from then on.
        lblPages << label;
        shown << QImage();
        requested << 0;
    }
    scrPages->setWidget(host);
    layout->addWidget(scrPages, 1);

    lblProblem = named(new QLabel(this), QStringLiteral("lblProblem"));
    paint(lblProblem, QPalette::WindowText, orange);
    lblProblem->setWordWrap(true);
    lblProblem->hide();
    layout->addWidget(lblProblem);
    if (document && count == 0) {
        lblProblem->setText(QStringLiteral("The PDF could not be read."));
        lblProblem->show();
    }

    connect(scrPages->verticalScrollBar(), &QScrollBar::valueChanged, this, &ReceiptViewer::drawPagesInSight);
    connect(cmdZoomIn, &QPushButton::clicked, this, &ReceiptViewer::zoomIn);
    connect(cmdZoomOut, &QPushButton::clicked, this, &ReceiptViewer::zoomOut);
    connect(cmdFit, &QPushButton::clicked, this, &ReceiptViewer::zoomToFit);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    // Ctrl+= as well, for keyboards where + needs Shift.
    for (const QKeySequence &keys : {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &ReceiptViewer::zoomIn);
    connect(new QShortcut(QKeySequence::ZoomOut, this), &QShortcut::activated, this, &ReceiptViewer::zoomOut);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this), &QShortcut::activated, this,
            &ReceiptViewer::zoomToFit);

    // Large enough to read a receipt, small enough for the screen it opens on, at any scale.
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() * 0.9 : QSize(800, 600);
    resize(QSize(900, 1100).boundedTo(room));
    setMinimumSize(QSize(320, 240).boundedTo(room));
    lblZoom->setText(QLocale().toString(100) + QStringLiteral(" %"));
    scrPages->setFocus();
}

// Points for a PDF and pixels for a photo; the unit cancels out, since fittedScale divides the
// room by this size and layoutPages multiplies by it. Empty until the photo has loaded.
QSizeF ReceiptViewer::naturalSize(int page) const
{
    if (document)
        return document->pagePointSize(page);
    return photo.isNull() ? QSizeF() : QSizeF(photo.size());
}

qreal ReceiptViewer::fittedScale() const
{
    // The scroll area's own room, which its scroll bars coming and going do not change.
    const QSize room = scrPages->contentsRect().size() - QSize(2 * pageGap, 2 * pageGap);
    if (room.width() <= 0 || room.height() <= 0)
        return 1;
    // A photo is fitted whole, by the tighter side: 3000 x 4000 in a room of 884 x 1000 gives the
    // smaller of 0.295 and 0.25, so it is laid out at 750 x 1000.
    if (!document) {
        const QSizeF size = naturalSize(0);
        return size.isEmpty() ? 1 : std::min(room.width() / size.width(), room.height() / size.height());
    }
    qreal widest = 0;
    for (int page = 0; page < pageCount(); ++page)
        widest = std::max(widest, naturalSize(page).width());
    // Leave room for the scroll bar the pages below will need.
    const int bar = scrPages->verticalScrollBar()->sizeHint().width();
    // All pages share the scale of the widest, so they keep their sizes relative to each other.
    // With a page 595 points wide, a room of 884 and a bar of 16, it is 868 / 595, about 1.46.
    return widest > 0 ? (room.width() - bar) / widest : 1;
}

void ReceiptViewer::layoutPages()
{
    const qreal scale = fittedScale() * factor;
    const qreal ratio = devicePixelRatioF();
    // The number goes up before any page is asked for, so results of earlier layouts no longer
    // match. It is at least 1 from here on, which leaves 0 free to mean not requested.
    latestGeneration->store(++generation);
    pool.clear();
    for (int page = 0; page < pageCount(); ++page) {
        const QSizeF natural = naturalSize(page);
        const QSize size = natural.isEmpty() ? QSize(1, 1) : (natural * scale).toSize().expandedTo({1, 1});
        lblPages[page]->setFixedSize(size);
        requested[page] = 0;
        if (!document && !photo.isNull()) {
            // Scaled to device pixels: a 750 x 1000 label at ratio 2 gets 1500 x 2000 pixels, and
            // the ratio set on the image makes it cover 750 x 1000 again. The source is the loaded
            // photo, so repeated zooming does not add up losses.
            QImage image = photo.scaled(size * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            image.setDevicePixelRatio(ratio);
            pageDrawn(generation, page, image);
        }
    }
    if (!document)
        return;
    // Without this the labels would keep their old positions until the layout's own event ran, and
    // drawPagesInSight would pick pages by them.
    scrPages->widget()->layout()->activate();
    drawPagesInSight();
}

void ReceiptViewer::drawPagesInSight()
{
    if (!document)
        return;
    // The pages in the window and a window's height either side are drawn; the rest are let go, so a long PDF
    // zoomed in never holds all its pages in memory.
    const int height = scrPages->viewport()->height();
    // With a view 900 high scrolled to 2000 this spans 1100 up to 3800.
    const QRect near(0, scrPages->verticalScrollBar()->value() - height, scrPages->widget()->width(), 3 * height);
    const qreal ratio = devicePixelRatioF();
    QList<int> pages;
    QList<QSize> sizes;
    for (int page = 0; page < pageCount(); ++page) {
        if (!lblPages[page]->geometry().intersects(near)) {
            if (!shown[page].isNull()) {
                shown[page] = QImage();
                lblPages[page]->clear();
            }
            requested[page] = 0;
        } else if (requested[page] != generation) {
            // Marked when queued and not when drawn, so scrolling while it is being drawn does not
            // queue it again.
            requested[page] = generation;
            pages << page;
            sizes << lblPages[page]->size() * ratio;
        }
    }
    if (pages.isEmpty())
        return;
    // The worker opens the file for itself, leaving document to the window thread, and uses `this`
    // just to post results. The shared pointer lets it read the newest generation without touching
    // the window's own counter.
    pool.start([this, file = path, pages, sizes, drawing = generation, latest = latestGeneration, ratio] {
        QPdfDocument pdf;
        if (pdf.load(file) != QPdfDocument::Error::None)
            return;
        for (qsizetype k = 0; k < pages.size() && latest->load() == drawing; ++k) {
            QImage image(sizes[k], QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter(&image).drawImage(0, 0, pdf.render(pages[k], sizes[k]));
            image.setDevicePixelRatio(ratio);
            QMetaObject::invokeMethod(
                this, [this, drawing, page = pages[k], image] { pageDrawn(drawing, page, image); },
                Qt::QueuedConnection);
        }
    });
}

void ReceiptViewer::photoLoaded(const QImage &image)
{
    photo = image;
    if (photo.isNull()) {
        lblProblem->setText(QStringLiteral("The picture could not be read."));
        lblProblem->show();
        return;
    }
    layoutPages();
}

void ReceiptViewer::pageDrawn(int drawing, int page, const QImage &image)
{
    // A result posted before the last layout can still arrive after it; its image has the old
    // size, so it is dropped.
    if (drawing != generation || page >= pageCount())
        return;
    shown[page] = image;
    lblPages[page]->setPixmap(QPixmap::fromImage(image));
}

QImage ReceiptViewer::shownPage(int page) const
{
    return page >= 0 && page < shown.size() ? shown[page] : QImage();
}

void ReceiptViewer::setZoom(qreal zoom)
{
    // Ten steps in from 1 would give 9.31 and stop at 8; one step out from there is 6.4, not the
    // 7.45 passed on the way in.
    zoom = std::clamp(zoom, zoomLeast, zoomMost);
    if (zoom == factor)
        return;
    factor = zoom;
    lblZoom->setText(QLocale().toString(std::lround(factor * 100)) + QStringLiteral(" %"));
    layoutPages();
}

void ReceiptViewer::zoomIn()
{
    setZoom(factor * zoomStep);
}

void ReceiptViewer::zoomOut()
{
    setZoom(factor / zoomStep);
}

void ReceiptViewer::zoomToFit()
{
    setZoom(1);
}

void ReceiptViewer::resizeEvent(QResizeEvent *event)
{
    // Showing the window sends a resize as well, and that is what starts a PDF's first layout.
    QDialog::resizeEvent(event);
    // Once the size settles, so that dragging the window's edge does not draw every page at every step.
    relayout.start();
}

bool ReceiptViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == scrPages->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // The sign alone counts, so a wheel event is one zoom step whatever its size.
            const int steps = wheel->angleDelta().y();
            if (steps > 0)
                zoomIn();
            else if (steps < 0)
                zoomOut();
            // Consumed even when neither zoom ran, so the pages do not scroll while Ctrl is held.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace moltrax
