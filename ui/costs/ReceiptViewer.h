#pragma once

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QScrollArea>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <memory>

class QPdfDocument;

namespace moltrax {

// A stored receipt in a window of its own: a photo fitted to the window, a PDF's pages one below the other, each
// drawn off the window thread; zoom with Ctrl++, Ctrl+-, Ctrl and the wheel, Ctrl+0 to fit again; Escape closes.
class ReceiptViewer final : public QDialog {
    Q_OBJECT
public:
    ReceiptViewer(const QString &path, const QString &title, QWidget *parent = nullptr);
    ~ReceiptViewer() override;

    // 1 is fitted to the window: a photo whole, a PDF's widest page to the window's width.
    qreal zoom() const { return factor; }
    int pageCount() const { return static_cast<int>(lblPages.size()); }
    // The page as it is shown once drawn, a null image before and while it is far out of sight.
    QImage shownPage(int page) const;
    // Whether pages are being drawn; what was drawn shows once the window's events have run.
    bool isDrawing() const { return pool.activeThreadCount() > 0; }

public slots:
    void zoomIn();
    void zoomOut();
    void zoomToFit();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi(const QString &title);
    void setZoom(qreal zoom);
    // Sizes each page for the zoom and has those in sight drawn; what was drawn for another size is dropped.
    void layoutPages();
    void drawPagesInSight();
    void photoLoaded(const QImage &image);
    void pageDrawn(int generation, int page, const QImage &image);
    QSizeF naturalSize(int page) const;
    qreal fittedScale() const;

    QString path;
    QPdfDocument *document = nullptr; // a PDF's page count and sizes; each drawing opens its own
    QImage photo;                     // upright, once loaded
    QList<QImage> shown;
    QList<int> requested; // the drawing each page was asked for, 0 for none
    qreal factor = 1;
    int generation = 0;
    std::shared_ptr<std::atomic<int>> latestGeneration = std::make_shared<std::atomic<int>>(0);
    QThreadPool pool;
    QTimer relayout;

    QPushButton *cmdZoomOut = nullptr;
    QLabel *lblZoom = nullptr;
    QPushButton *cmdZoomIn = nullptr;
    QPushButton *cmdFit = nullptr;
    QPushButton *cmdClose = nullptr;
    QScrollArea *scrPages = nullptr;
    QList<QLabel *> lblPages;
    QLabel *lblProblem = nullptr;
};

} // namespace moltrax
