#pragma once

#include "app/Windows.h"
#include "support/ScriptedPlatform.h"
#include "support/TempHome.h"
#include "ui/forms/WindowRegistry.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace moltrax::testing {

// Every window of the program known, in a fresh home folder, with scripted dialogs.
class WindowFixture : public ::testing::Test {
protected:
    WindowFixture() { defineWindows(registry); }

    // Shows the window as its opener would and gives it; fails the test when it does not load.
    Form *open(WindowId id)
    {
        registry.show(id);
        Form *window = registry.find(id);
        EXPECT_NE(window, nullptr) << windowName(id).toStdString() << " did not load";
        return window;
    }

    TempHome home;
    ScriptedPlatform platform;
    WindowRegistry registry{platform};
};

// The same in the United States' locale, as the tests' dates and figures are written; the locale before comes back
// after.
class UsWindowFixture : public WindowFixture {
protected:
    UsWindowFixture() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~UsWindowFixture() override { QLocale::setDefault(savedLocale); }

    const QLocale savedLocale;
};

// The same, with the main window shown.
class MainWindowFixture : public WindowFixture {
protected:
    void SetUp() override
    {
        main = open(WindowId::frmMain2);
        ASSERT_NE(main, nullptr);
    }

    QWidget *main = nullptr;
};

} // namespace moltrax::testing
