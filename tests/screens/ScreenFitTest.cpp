#include "ui/forms/ScreenFit.h"
#include "core/model/service/ServiceFile.h"
#include "support/Drive.h"
#include "support/WindowFixture.h"
#include "support/files/Bytes.h"
#include "ui/forms/Artwork.h"
#include "ui/forms/Twips.h"
#include "ui/platform/QtPlatform.h"
#include "ui/platform/Text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

using namespace moltrax;
using namespace moltrax::testing;

namespace {

// Run once a screen (tests/CMakeLists.txt): 1600 x 1000 pixels at scale 1, at 150% and at 200%, and a laptop's
// 1366 x 768 at scale 1.
class ScreenFitTest : public WindowFixture {
protected:
    ScreenFitTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~ScreenFitTest() override { QLocale::setDefault(savedLocale); }

    static bool scaled() { return QGuiApplication::primaryScreen()->devicePixelRatio() != 1; }
    static QRect area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // A window laid out with Qt layouts shows every control whole without scrolling: each lies inside the window
    // and inside everything that holds it, and none is squeezed below the size its text and frame need.
    static void expectWhole(QWidget *window)
    {
        EXPECT_EQ(window->findChild<QScrollArea *>(QStringLiteral("formScroller")), nullptr)
            << "a window laid out to fit does not scroll";
        int checked = 0;
        for (QWidget *control : window->findChildren<QWidget *>()) {
            const QString name = control->objectName();
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || control->isWindow() ||
                !control->isVisibleTo(window) || insideAControl(control, window))
                continue;
            ++checked;
            const std::string what = name.toStdString();
            for (QWidget *inner = control; inner != window; inner = inner->parentWidget()) {
                const QWidget *holder = inner->parentWidget();
                EXPECT_TRUE(holder->rect().contains(inner->geometry()))
                    << what << " is cut off by " << holder->objectName().toStdString();
            }
            if (qobject_cast<QLabel *>(control) && static_cast<QLabel *>(control)->wordWrap()) {
                EXPECT_GE(control->height(), control->heightForWidth(control->width())) << what << " is squeezed";
            } else if (qobject_cast<QLabel *>(control) || qobject_cast<QAbstractButton *>(control) ||
                       qobject_cast<QLineEdit *>(control) || qobject_cast<QComboBox *>(control)) {
                const QSize needs = control->minimumSizeHint();
                EXPECT_GE(control->width(), needs.width()) << what << " is squeezed";
                EXPECT_GE(control->height(), needs.height()) << what << " is squeezed";
            }
        }
        EXPECT_GE(checked, 8) << "the controls were not found";
    }

    // A part of a list, a chart or a combo box, which the control itself lays out.
    static bool insideAControl(const QWidget *widget, const QWidget *window)
    {
        for (const QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget())
            if (qobject_cast<const QAbstractScrollArea *>(up) || qobject_cast<const QComboBox *>(up))
                return true;
        return false;
    }

    // Rows of a list that show without scrolling.
    static int rowsShown(const QTreeWidget *list)
    {
        const int row = list->sizeHintForRow(0) > 0 ? list->sizeHintForRow(0) : list->fontMetrics().height();
        return list->viewport()->height() / row;
    }

    // The Road King with a year of fill-ups, read by the fuel log when it opens.
    void writeFuelLog()
    {
        ServiceRecord service;
        service.year = "2004";
        service.make = "Harley-Davidson";
        service.model = "Road King";
        service.vin = "1HD1FRW";
        ASSERT_TRUE(writeServiceFile(home.moltrax() / "RoadKing.mrs", service));
        std::string log = "vin,year,make,model,date,odometer,distance_unit,quantity,quantity_unit,total_cost,full,"
                          "missed,station,notes\r\n";
        for (int i = 0; i < 40; ++i)
            log += "1HD1FRW,2004,Harley-Davidson,Road King," +
                   QDate(2025, 3, 2).addDays(9 * i).toString(Qt::ISODate).toStdString() + "," +
                   std::to_string(8000 + 150 * i) + ",mi,3.5,US gal,12.80,yes,no,Shell,\r\n";
        writeBytes(home.moltrax() / "fuellog.csv", log);
    }

    QLocale savedLocale;

    // Every control of a form that scrolls can be brought into view by its scroll bars, as much of it as the form
    // itself shows (a guide's text runs past its window's edge by design).
    static void expectReachable(QScrollArea *scroller)
    {
        QWidget *form = scroller->widget();
        const QRect view = scroller->viewport()->rect();
        for (QWidget *control : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const QRect shown = control->geometry() & form->rect();
            if (control->isHidden() || shown.isEmpty())
                continue;
            // Scrolled as far as the bars let it go towards the control's top left corner; a control larger than
            // the view can be seen from that corner on.
            scroller->horizontalScrollBar()->setValue(shown.left());
            scroller->verticalScrollBar()->setValue(shown.top());
            const bool fits = shown.width() <= view.width() && shown.height() <= view.height();
            const QRect seen(form->mapTo(scroller->viewport(), shown.topLeft()), fits ? shown.size() : QSize(1, 1));
            EXPECT_TRUE(view.contains(seen)) << control->objectName().toStdString() << " cannot be reached";
        }
    }
};

TEST_F(ScreenFitTest, EveryWindowOpensInsideTheScreenAndEveryControlCanBeReached)
{
    const WindowId windows[] = {WindowId::frmMain2,
                                WindowId::frmService,
                                WindowId::frmServiceCalculator,
                                WindowId::frmServiceDate,
                                WindowId::frmTrip,
                                WindowId::frmCustom,
                                WindowId::frmBeforeAfter,
                                WindowId::frmEngine,
                                WindowId::frmBrakes,
                                WindowId::frmTransmission,
                                WindowId::frmElectrical,
                                WindowId::frmChassis,
                                WindowId::frmLubrication,
                                WindowId::frmMaintenancePlan,
                                WindowId::frmFuelLog,
                                WindowId::frmServiceCosts,
                                WindowId::frmCosts,
                                WindowId::frmParts};
    for (const WindowId id : windows) {
        SCOPED_TRACE(windowName(id).toStdString());
        Form *window = open(id);
        ASSERT_NE(window, nullptr);
        const QRect area = window->screen()->availableGeometry();
        EXPECT_TRUE(area.contains(window->frameGeometry()))
            << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
            << window->frameGeometry().width() << "x" << window->frameGeometry().height();
        auto *scroller = window->findChild<QScrollArea *>(QStringLiteral("formScroller"));
        if (id == WindowId::frmFuelLog ||
            ((id == WindowId::frmMaintenancePlan || id == WindowId::frmParts) && !scroller)) {
            expectWhole(window);
        } else if (!scaled()) {
            EXPECT_EQ(scroller, nullptr) << "a window that fits does not scroll";
        } else if (id == WindowId::frmMain2) {
            EXPECT_NE(scroller, nullptr) << "the main window is larger than the scaled screen";
        }
        if (scroller)
            expectReachable(scroller);
        registry.unload(id);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Moved into a scroller on a small or scaled screen, the main window keeps the focus in its first box, and the
// scroller, which shows no focus, takes none from Tab.
TEST_F(ScreenFitTest, AWindowThatScrollsKeepsItsFocusWhereItsLoadPutIt)
{
    Form *main = open(WindowId::frmMain2);
    ASSERT_NE(main, nullptr);
    main->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main->window()));
    EXPECT_EQ(QApplication::focusWidget(), control(main, "txtYear"));
    if (auto *scroller = main->window()->findChild<QScrollArea *>(QStringLiteral("formScroller"))) {
        EXPECT_EQ(scroller->focusPolicy(), Qt::NoFocus);
    }
}

// The fuel log on every screen: whole inside it, every control in reach without scrolling, the list and the chart
// with room to show something, and a maximise button to give them more.
TEST_F(ScreenFitTest, TheFuelLogFitsWithEveryControlWholeAndItsListAndChartShowing)
{
    ASSERT_NO_FATAL_FAILURE(writeFuelLog());
    Form *window = open(WindowId::frmFuelLog);
    ASSERT_NE(window, nullptr);
    settle();
    EXPECT_TRUE(area().contains(window->frameGeometry()));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    expectWhole(window);
    auto *list = control<QTreeWidget>(window, "lstFillUps");
    EXPECT_EQ(list->topLevelItemCount(), 40);
    EXPECT_GE(rowsShown(list), 8) << list->viewport()->height();
    QWidget *chart = control(window, "chtEconomy");
    EXPECT_GE(chart->height(), 150);
    EXPECT_GE(chart->width(), 240);
    // The boxes of a fill-up keep the width that their texts need.
    const QLineEdit *date = control<QLineEdit>(window, "txtDate");
    EXPECT_GE(date->width(), date->fontMetrics().horizontalAdvance(QStringLiteral("12/31/2026")));
}

// The import window on every screen, over the fuel log: a long export of two vehicles that cannot tell days from
// months, and a file nobody knows with many columns to name. Every part whole, Import and Cancel on the screen.
TEST_F(ScreenFitTest, TheImportWindowFitsWithEveryControlWhole)
{
    ASSERT_NO_FATAL_FAILURE(writeFuelLog());
    Form *window = open(WindowId::frmFuelLog);
    ASSERT_NE(window, nullptr);
    std::string known = "Date,Vehicle,Odometer,Gallons,Total Cost,Partial_Fuelup,MissedFuelup,Notes\r\n";
    for (int i = 0; i < 60; ++i)
        known += std::to_string(1 + i % 12) + "/" + std::to_string(1 + i % 12) + "/" + std::to_string(2020 + i / 12) +
                 (i % 2 ? ",Road King," : ",Sportster,") + std::to_string(1000 + 100 * i) +
                 ",3,12,0,0,Long ride to the coast and back again\r\n";
    known += "5/5/2031,Road King,nine,2,8,0,0,\r\n";
    std::string unknown = "Tag;Kilometerstand;Liter;Betrag;Voll;Tankstelle;Bemerkung;Reifen;Wetter;Fahrer;Strecke\r\n";
    for (int i = 0; i < 30; ++i)
        unknown += std::to_string(1 + i % 28) + ".3.2024;" + std::to_string(1000 + 300 * i) +
                   ";12,5;21,30;ja;Aral;;Sommer;sonnig;Anna;Landstrasse\r\n";
    for (const auto &[name, csv] : {std::pair{"tracker-export.csv", known}, std::pair{"unknown.csv", unknown}}) {
        SCOPED_TRACE(name);
        writeBytes(home.work() / name, csv);
        platform.answerFile(toQ(home.work() / name));
        registry.show(WindowId::frmImport);
        Form *dialog = registry.find(WindowId::frmImport);
        ASSERT_NE(dialog, nullptr);
        settle();
        EXPECT_TRUE(area().contains(dialog->frameGeometry()))
            << dialog->frameGeometry().x() << "," << dialog->frameGeometry().y() << " "
            << dialog->frameGeometry().width() << "x" << dialog->frameGeometry().height();
        expectWhole(dialog);
        for (const char *part : {"cmdOK", "cmdCancel", "optMonthFirst", "optDayFirst"}) {
            QWidget *shown = control(dialog, part);
            EXPECT_TRUE(shown->isVisibleTo(dialog)) << part;
            EXPECT_TRUE(area().contains(QRect(shown->mapToGlobal(QPoint(0, 0)), shown->size())))
                << part << " is off the screen";
        }
        auto *tabs = control<QTabWidget>(dialog, "tabPreview");
        EXPECT_GE(tabs->currentWidget()->height(), 4 * tabs->fontMetrics().height());
        registry.unload(WindowId::frmImport);
        settle();
    }
}

// The invoice review with every field marked for checking and a long list of lines: each tab whole, the page with
// room to be read, Use and Cancel on the screen.
TEST_F(ScreenFitTest, TheInvoiceReviewFitsWithEveryControlWhole)
{
    const QString invoice = toQ(home.path() / "invoice.png");
    ReadPage page;
    page.size = QSize(2480, 3508);
    for (int line = 0; line < 30; ++line)
        page.words.push_back(
            {QStringLiteral("Part %1 12.50").arg(line), QRect(200, 300 + 60 * line, 900, 40), 30, true, line == 0});
    platform.reading.answerFile(invoice, {{page}});
    platform.answerFile(invoice);
    Form *window = open(WindowId::frmInvoiceReview);
    ASSERT_NE(window, nullptr);
    settle();
    EXPECT_TRUE(area().contains(window->frameGeometry()))
        << window->frameGeometry().x() << "," << window->frameGeometry().y() << " " << window->frameGeometry().width()
        << "x" << window->frameGeometry().height();
    auto *tabs = control<QTabWidget>(window, "tabFields");
    for (int tab = 0; tab < tabs->count(); ++tab) {
        SCOPED_TRACE(tabs->tabText(tab).toStdString());
        tabs->setCurrentIndex(tab);
        settle();
        expectWhole(window);
    }
    QWidget *shown = control(window, "scrInvoice");
    EXPECT_GE(shown->width(), 240);
    EXPECT_GE(shown->height(), 180);
    for (const char *button : {"cmdUse", "cmdCancel"}) {
        QWidget *part = control(window, button);
        EXPECT_TRUE(area().contains(QRect(part->mapToGlobal(QPoint(0, 0)), part->size())))
            << button << " is off the screen";
    }
}

// A window laid out with Qt layouts that is larger than the screen even at its smallest scrolls, and its form grows
// with it; one with a menu bar keeps the bar above what scrolls.
TEST_F(ScreenFitTest, ALaidOutWindowLargerThanTheScreenAtItsSmallestScrollsAndItsFormGrows)
{
    for (const bool menu : {false, true}) {
        SCOPED_TRACE(menu ? "with a menu bar" : "without one");
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        QWidget *shown = &window;
        if (menu) {
            layout->setMenuBar(new QMenuBar(&window));
            layout->menuBar()->setObjectName(QStringLiteral("menuBar"));
            shown = new QWidget(&window);
            shown->setObjectName(QStringLiteral("client"));
            layout->addWidget(shown);
        }
        auto *inner = shown == &window ? layout : new QVBoxLayout(shown);
        auto *huge = new QWidget(shown);
        huge->setObjectName(QStringLiteral("huge"));
        huge->setMinimumSize(area().size() * 2);
        inner->addWidget(huge);
        window.resize(area().size() * 2);
        fitToScreen(&window);
        window.show();
        settle();
        EXPECT_TRUE(area().contains(window.frameGeometry()));
        auto *scroller = window.findChild<QScrollArea *>(QStringLiteral("formScroller"));
        ASSERT_NE(scroller, nullptr);
        EXPECT_TRUE(scroller->widgetResizable());
        EXPECT_EQ(huge->window(), &window);
        if (menu) {
            EXPECT_EQ(scroller->widget(), shown) << "the menu bar stays above";
        }
        expectReachable(scroller);
        EXPECT_GT(window.maximumWidth(), area().width()) << "it can be made as large as the desktop allows";
    }
}

TEST_F(ScreenFitTest, ArtworkIsDrawnForTheScreensPixels)
{
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    const QPixmap wrench = artwork("wrench.svg", QSize(34, 34));
    EXPECT_EQ(wrench.devicePixelRatio(), ratio);
    EXPECT_EQ(wrench.deviceIndependentSize(), QSizeF(34, 34));
}

// The real input and message boxes with the longest prompt and message there are, and a path that has no place to
// break: each wraps its text and lies inside the screen with its text and buttons whole.
TEST_F(ScreenFitTest, InputAndMessageBoxesWrapAndFitTheScreen)
{
    QtPlatform real;
    const QString prompt = QStringLiteral(
        "Great! Now give your new service file a name, I prefer to call my files by their model names "
        "RoadKing,Shadow...but call it anything you want and click OK. Once you click ok you can start inputing your "
        "service information immediately.");
    const QString path = QStringLiteral("/home/rider/Documents/Moltrax/") + QString(90, QLatin1Char('x')) +
                         QStringLiteral("/Service history Harley-Davidson Road King.pdf");
    const auto expectFits = [&](QDialog *box) {
        const QRect screen = box->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(box->geometry())) << box->geometry().width() << "x" << box->geometry().height()
                                                      << " on " << screen.width() << "x" << screen.height();
        for (QWidget *part : box->findChildren<QWidget *>()) {
            if (!part->isVisible() || !(qobject_cast<QLabel *>(part) || qobject_cast<QAbstractButton *>(part)))
                continue;
            const QRect inBox(part->mapTo(box, QPoint(0, 0)), part->size());
            EXPECT_TRUE(box->rect().contains(inBox)) << part->objectName().toStdString() << " cut off";
            if (auto *label = qobject_cast<QLabel *>(part); label && label->wordWrap()) {
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "text cut off";
            }
        }
        box->reject();
    };
    // Looks at the box that `show` puts up, then closes it.
    const auto whenUp = [&]<class Box>(Box *, const std::function<void()> &show) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            Box *box = nullptr;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return (box = qobject_cast<Box *>(QApplication::activeModalWidget())) != nullptr; }));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
            seen = true;
            expectFits(box);
        });
        show();
        EXPECT_TRUE(seen);
    };
    {
        SCOPED_TRACE("input box");
        whenUp(static_cast<QInputDialog *>(nullptr),
               [&] { real.input(prompt, QStringLiteral("Moltrax Service File Name")); });
    }
    {
        SCOPED_TRACE("choice");
        whenUp(static_cast<QInputDialog *>(nullptr), [&] {
            real.choose(
                QStringLiteral("The service history was saved as:\n%1\n\nWhat would you like to do with it now?")
                    .arg(path),
                QStringLiteral("History Report"), {QStringLiteral("Open it in the PDF viewer")});
        });
    }
    {
        SCOPED_TRACE("message box");
        whenUp(static_cast<QMessageBox *>(nullptr),
               [&] { real.message(prompt + QStringLiteral("\n") + path, MessageStyle::YesNoQuestion, {}); });
    }
}

// At 100% only (tests/CMakeLists.txt): on the scaled screens these windows are larger than the screen.
TEST_F(ScreenFitTest, AWindowThatFitsKeepsItsSize)
{
    const struct {
        WindowId id;
        QSize twipsSize;
    } cases[] = {
        {WindowId::frmMain2, {15435, 9690}},
        {WindowId::frmCustom, {18840, 9540}},
        {WindowId::frmBeforeAfter, {14865, 7155}},
    };
    for (const auto &c : cases) {
        Form *window = open(c.id);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->size(), QSize(twips(c.twipsSize.width()), twips(c.twipsSize.height())))
            << windowName(c.id).toStdString();
        registry.unload(c.id);
    }
}

} // namespace
