// The real web view, from the web engine part, on a real X server: tests/CMakeLists.txt runs this under xvfb-run.
#include "support/ControlNames.h"
#include "support/Drive.h"
#include "support/WindowFixture.h"
#include "ui/platform/QtPlatform.h"
#include "ui/platform/WebEngine.h"
#include "ui/state/ChatHelp.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace moltrax;
using namespace moltrax::testing;

namespace {

// The page's title and text once it has loaded.
struct ShownPage {
    QString title;
    QString text;
};

// Gives nullopt only when no engine view appears under the holder within 20 seconds. Text that has
// not come after another 30 seconds adds a failure but still returns the page, so a caller's
// ASSERT_TRUE on the result passes and its own checks run too.
std::optional<ShownPage> waitForPage(QWidget *holder, const QString &expected)
{
    QWebEngineView *engine = nullptr;
    if (!QTest::qWaitFor([&] { return (engine = holder->findChild<QWebEngineView *>()) != nullptr; }, 20000))
        return std::nullopt;
    ShownPage page;
    const bool shown = QTest::qWaitFor(
        [&] {
            // The text arrives through a callback, not as a return value; the 100 ms wait below
            // runs the event loop so it can come, and spaces the attempts.
            engine->page()->toPlainText([&](const QString &text) { page.text = text; });
            QTest::qWait(100);
            return page.text.contains(expected);
        },
        30000);
    page.title = engine->page()->title();
    if (!shown)
        ADD_FAILURE() << "the page shows: " << page.text.toStdString();
    return page;
}

class WebViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_NE(webEngineFrom(MOLTRAX_WEBENGINE_PLUGIN), nullptr); }

    void show(const QUrl &address)
    {
        // Call this once per test: a widget holds one layout, and a second would not be installed.
        auto *layout = new QVBoxLayout(&window);
        WebView *view = makeEngineWebView(&window);
        layout->addWidget(view);
        view->navigate(address);
        window.resize(800, 600);
        window.show();
    }

    QWidget window;
};

TEST_F(WebViewTest, TheHelpPageComesFromInsideTheProgram)
{
    show(QUrl(helpPageUrl));
    const auto page = waitForPage(&window, "Where your files are");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title, "Moltrax help");
    EXPECT_TRUE(page->text.contains("~/Documents/Moltrax"));
}

TEST_F(WebViewTest, AnAddressThatCannotBeLoadedShowsOurPageNotTheEngines)
{
    // The .invalid top-level name is reserved and does not resolve, so the load fails with or
    // without a network.
    show(QUrl("https://chat.moltrax.invalid/talk?a=<b>"));
    const auto page = waitForPage(&window, "This page could not be loaded");
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->text.contains("chat.moltrax.invalid/talk")) << page->text.toStdString();
    EXPECT_TRUE(page->text.contains("Reason: ")) << page->text.toStdString();
    EXPECT_TRUE(page->text.contains("Try again")) << page->text.toStdString();
    EXPECT_FALSE(page->text.contains("check your connection", Qt::CaseInsensitive)) << page->text.toStdString();
}

TEST(frmTripWebView, TheWebViewTakesItsPlaceBetweenCalculateAndClearFields)
{
    TempHome home;
    ScriptedPlatform platform;
    // Must come before the window is shown: a recording view has no engine view inside it, and
    // waitForPage would wait for one in vain.
    platform.useProgramWebView();
    WindowRegistry registry(platform);
    defineWindows(registry);
    registry.show(WindowId::frmTrip);
    Form *w = registry.find(WindowId::frmTrip);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->activateWindow();
    // QApplication::focusWidget() is null unless a window of the program is active, so the Tab
    // checks below need this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QWidget *web = control(w, "WebBrowser1");
    ASSERT_TRUE(waitForPage(web, "Moltrax"));

    auto *calculate = control<QPushButton>(w, frmTripControls::calculateButton);
    calculate->setFocus(Qt::TabFocusReason);
    QTest::keyClick(calculate, Qt::Key_Tab);
    // The focus goes to a widget inside the holder. isAncestorOf is false for the holder itself,
    // so focus that stopped on the holder would not pass.
    EXPECT_TRUE(QTest::qWaitFor([&] { return web->isAncestorOf(QApplication::focusWidget()); }))
        << "Tab from Calculate went to " << QApplication::focusWidget()->objectName().toStdString();

    auto *clear = control<QPushButton>(w, frmTripControls::clearButton);
    clear->setFocus(Qt::TabFocusReason);
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, with Shift still held.
    QTest::keyClick(clear, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return web->isAncestorOf(QApplication::focusWidget()); }))
        << "Shift+Tab from Clear Fields went to " << QApplication::focusWidget()->objectName().toStdString();
    // Unloads the windows while the platform and the temporary home still exist.
    registry.unloadAll();
}

} // namespace
