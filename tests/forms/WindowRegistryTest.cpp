#include "ui/forms/WindowRegistry.h"
#include "support/Drive.h"
#include "support/ExpectCritical.h"
#include "support/ScriptedPlatform.h"
#include "ui/forms/Form.h"

#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

using namespace moltrax;
using namespace moltrax::testing;

namespace {

class Probe final : public Form {
    Q_OBJECT
public:
    Probe(WindowRegistry &registry, WindowId id, QStringList &log) : Form(registry, id), log(log)
    {
        box = new QLineEdit(this);
        box->setObjectName("box");
    }
    QLineEdit *box;

protected:
    void formLoad() override { log << "load " + objectName(); }
    void formUnload() override { log << "unload " + objectName(); }

private:
    // Refers to the fixture's list and holds no copy, so the entry written during unload can still
    // be read after the probe is gone.
    QStringList &log;
};

struct Remembered {
    QString value;
};

// Three stand-in windows under real constants; nothing else is defined.
constexpr WindowId A = WindowId::frmCustom;
constexpr WindowId B = WindowId::frmBeforeAfter;
constexpr WindowId C = WindowId::frmTrip;

class WindowRegistryTest : public ::testing::Test {
protected:
    // Defining a window stores a factory and builds nothing: the log stays empty until a test
    // loads a window. The id is captured by value because the loop variable is gone by the time
    // the factory runs.
    WindowRegistryTest()
    {
        for (WindowId id : {A, B, C})
            registry.define(id, [this, id](WindowRegistry &r) { return new Probe(r, id, log); });
    }
    ScriptedPlatform platform;
    WindowRegistry registry{platform};
    QStringList log;
};

TEST_F(WindowRegistryTest, WindowsAreSingleInstancesListedInLoadOrder)
{
    registry.show(B);
    registry.show(A);
    registry.show(B);
    EXPECT_EQ(registry.loadOrder(), QStringList({"frmBeforeAfter", "frmCustom"}));
    EXPECT_EQ(log, QStringList({"load frmBeforeAfter", "load frmCustom"}));
}

TEST_F(WindowRegistryTest, AWindowNobodyDefinedIsALoudError)
{
    ExpectCritical critical;
    EXPECT_EQ(registry.load(WindowId::frmServiceDate), nullptr);
    registry.show(WindowId::frmServiceDate);
    // The same message is expected twice, once from load and once from show, so neither call fails
    // silently.
    EXPECT_EQ(critical.messages(), QStringList(2, "moltrax: window frmServiceDate was asked for but is not defined"));
    EXPECT_TRUE(registry.loadOrder().isEmpty());
}

TEST_F(WindowRegistryTest, HideKeepsContentsAndUnloadDiscardsThemButNotState)
{
    registry.show(A);
    registry.find<Probe>(A)->box->setText("typed");
    registry.state<Remembered>().value = "kept";
    registry.hide(A);
    EXPECT_FALSE(registry.find(A)->isVisible());
    registry.show(A);
    EXPECT_EQ(registry.find<Probe>(A)->box->text(), "typed");

    registry.unload(A);
    // Lets pending events run before the window is shown again, so the second show starts from a
    // finished unload.
    settle();
    EXPECT_FALSE(registry.isLoaded(A));
    registry.show(A);
    EXPECT_TRUE(registry.find<Probe>(A)->box->text().isEmpty());
    EXPECT_EQ(registry.state<Remembered>().value, "kept");
    EXPECT_EQ(log, QStringList({"load frmCustom", "unload frmCustom", "load frmCustom"}));
}

TEST_F(WindowRegistryTest, TheCloseBoxUnloads)
{
    registry.show(C);
    registry.find(C)->close();
    EXPECT_FALSE(registry.isLoaded(C));
    EXPECT_EQ(log.last(), "unload frmTrip");
}

TEST_F(WindowRegistryTest, UnloadAllGoesLastLoadedFirst)
{
    registry.show(C);
    registry.show(A);
    registry.show(B);
    registry.unloadAll();
    // The first three entries are the loads of C, A and B; mid(3) skips them and leaves the
    // unloads, which run B, A, C.
    EXPECT_EQ(log.mid(3), QStringList({"unload frmBeforeAfter", "unload frmCustom", "unload frmTrip"}));
    EXPECT_TRUE(registry.loadOrder().isEmpty());
}

TEST_F(WindowRegistryTest, MoveTakesTwips)
{
    registry.show(A);
    registry.move(A, 5600, 1690);
    // At 15 twips a pixel, 5600 gives 373.3 and 1690 gives 112.7, so the position is rounded to
    // 373 and 113, not cut off.
    EXPECT_EQ(registry.find(A)->pos(), QPoint(373, 113));
}

TEST_F(WindowRegistryTest, ModalWaitsUntilHiddenAndAnOpenModelessWindowIsOnlyBroughtToTheFront)
{
    bool wasModal = false;
    // Queued before showModal because that call does not return until the window is hidden. The
    // timer fires while it waits, reads the modality and hides the window, which lets the call
    // return.
    QTimer::singleShot(0, [&] {
        wasModal = registry.find(A)->windowModality() == Qt::ApplicationModal;
        registry.hide(A);
    });
    registry.showModal(A);
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(registry.find(A)->windowModality(), Qt::NonModal);

    registry.show(B);
    registry.showModal(B); // returns at once: the window stays modeless
    EXPECT_TRUE(registry.find(B)->isVisible());
    EXPECT_EQ(registry.find(B)->windowModality(), Qt::NonModal);
}

} // namespace

#include "WindowRegistryTest.moc"
