#pragma once

#include "support/ControlNames.h"
#include "support/Drive.h"
#include "support/WindowFixture.h"
#include "support/files/Bytes.h"
#include "support/files/SampleRecords.h"
#include "ui/platform/Text.h"
#include "ui/state/OpenProject.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>

#include <filesystem>
#include <string>

namespace moltrax::testing {

namespace fs = std::filesystem;

// Waits until Qt has made the window the program's active window and its activation handler has run.
inline bool becameActive(QWidget *window)
{
    const bool active = QTest::qWaitFor([&] { return QApplication::activeWindow() == window; });
    settle();
    return active;
}

// The user goes to another window of the program (or, given none, to another program) and Qt says so.
inline void switchTo(QWidget *window)
{
    QApplication::setActiveWindow(window);
    settle();
}

// The colour in the middle of the picture a picture box shows; invalid when it shows none.
inline QColor pictureColour(const QLabel *box)
{
    const QImage image = box->pixmap().toImage();
    if (image.isNull())
        return {};
    return image.pixelColor(image.rect().center());
}

// The main window with projects saved and opened through it, as the user makes them before customizing.
class ProjectFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        platform.setNow(QDateTime(QDate(2012, 8, 11), QTime(14, 3, 27)));
        MainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(becameActive(main));
        fs::create_directories(bikes);
        fs::create_directories(pictures);
    }

    // A picture of one colour, so a test can tell which one a box shows.
    fs::path picture(const std::string &name, QColor colour, const fs::path &folder = {})
    {
        QImage image(QSize(64, 48), QImage::Format_RGB32);
        image.fill(colour);
        const fs::path path = (folder.empty() ? pictures : folder) / name;
        fs::create_directories(path.parent_path());
        EXPECT_TRUE(image.save(toQ(path), "PNG"));
        return path;
    }

    // Save New Project of the 1999 Harley FXR, with the picture when one is given.
    void saveFxr(const fs::path &file, const fs::path &withPicture = {})
    {
        type(main, "txtYear", "1999");
        type(main, "txtMake", "Harley");
        type(main, "txtModel", "FXR");
        type(main, "txtBought", "2001");
        type(main, "txtSold", "");
        control<QCheckBox>(main, "chkAddPicture")->setChecked(!withPicture.empty());
        platform.answerFile(toQ(file));
        if (!withPicture.empty())
            platform.answerFile(toQ(withPicture));
        click(main, "cmdSave");
    }

    // Open Project in the main window.
    void openProject(const fs::path &file)
    {
        platform.answerFile(toQ(file));
        click(main, frmMain2Controls::openProjectButton);
    }

    // "Customize Project", and the customization window once its activation has run.
    QWidget *customize()
    {
        click(main, frmMain2Controls::customizeButton);
        QWidget *window = registry.find(WindowId::frmCustom);
        EXPECT_NE(window, nullptr);
        if (window) {
            EXPECT_TRUE(becameActive(window));
        }
        return window;
    }

    fs::path bikes = home.path() / "bikes";
    fs::path pictures = home.path() / "pictures";
};

} // namespace moltrax::testing
