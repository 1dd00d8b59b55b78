#pragma once

#include "support/ScriptedPlatform.h"
#include "support/TempHome.h"
#include "ui/main/Windows.h"
#include "ui/platform/WindowRegistry.h"

#include <gtest/gtest.h>

namespace moltrax::testing {

// Every window of the program known, and the main window shown, in a fresh home folder.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        defineWindows(registry);
        registry.show(QStringLiteral("frmMain2"));
        main = registry.find(QStringLiteral("frmMain2"));
        ASSERT_NE(main, nullptr);
    }

    TempHome home;
    ScriptedPlatform platform;
    WindowRegistry registry{platform};
    QWidget *main = nullptr;
};

} // namespace moltrax::testing
