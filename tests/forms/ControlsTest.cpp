/*
 * Puts the shared background on a plain window, then grabs that window and samples its pixels, so
 * the painted result is tested along with the widget's name and geometry.
 */
#include "ui/forms/Controls.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

using namespace moltrax;

namespace {

TEST(Controls, TheBackgroundCoversTheWindowWithTheDarkSkyAndTheOrangeGlowBelow)
{
    QWidget window;
    window.resize(600, 400); // not the design's size: the background stretches
    QWidget *background = makeBackground(&window);
    EXPECT_EQ(background->objectName(), "Picture1");
    EXPECT_EQ(background->geometry(), window.rect());
    EXPECT_EQ(background->accessibleName(), "Moltrax");

    const QImage image = window.grab().toImage();
    const QColor sky = image.pixelColor(2, 2); // the glow does not reach the top corners
    EXPECT_NEAR(sky.red(), 0x1a, 3);
    EXPECT_NEAR(sky.green(), 0x0d, 3);
    EXPECT_NEAR(sky.blue(), 0x04, 3);
    const QColor glow = image.pixelColor(300, 370);
    EXPECT_GT(glow.red(), 100);
    // Orange is tested as an order of channels, red well over green and green over blue, not as
    // one exact colour.
    EXPECT_GT(glow.red(), glow.green() + 40);
    EXPECT_GT(glow.green(), glow.blue());
}

} // namespace
