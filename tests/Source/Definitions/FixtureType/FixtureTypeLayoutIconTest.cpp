/*
 * Checks how a layout icon is turned into a red and a green mask. The first two tests call the
 * mask maker directly for size and alpha; the last one goes through the path parameter with files
 * on disk and also watches the Brain's flag that the layout has changed.
 */
#include "FixtureTypeFixtures.h"
#include "Brain.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    File writePng (const File& folder, const String& name, const Image& image)
    {
        auto file = folder.getChildFile (name);
        // A FileOutputStream opens an existing file at its end, so an old file has to go first or
        // the new image would be appended to it.
        file.deleteFile();
        FileOutputStream out (file);
        PNGImageFormat().writeImageToStream (image, out);
        return file;
    }
}

TEST (FixtureTypeLayoutIcon, MasksFitInOneHundredAndKeepTheAspect)
{
    struct Case { int w, h, maskW, maskH; };
    // The longer side is brought down to 100 and the other follows: 400 x 200 is scaled by a
    // quarter to 100 x 50, and 120 x 300 by a third to 40 x 100. An image that already fits, such
    // as 50 x 80, is not enlarged.
    for (auto tc : { Case { 400, 200, 100, 50 }, Case { 50, 80, 50, 80 }, Case { 150, 150, 100, 100 }, Case { 120, 300, 40, 100 } })
    {
        Image red, green;
        FixtureType::makeLayoutIconMasks (Image (Image::ARGB, tc.w, tc.h, true), red, green);
        EXPECT_EQ (red.getWidth(), tc.maskW) << tc.w << "x" << tc.h;
        EXPECT_EQ (red.getHeight(), tc.maskH) << tc.w << "x" << tc.h;
        EXPECT_EQ (green.getBounds(), red.getBounds());
    }
}

TEST (FixtureTypeLayoutIcon, RedAndGreenBecomeTheAlphaOfTheirMask)
{
    Image source (Image::ARGB, 3, 1, true);
    source.setPixelAt (0, 0, Colours::red);
    source.setPixelAt (1, 0, Colours::lime);
    // Half-transparent white has full red and full green, so both masks should get its alpha of
    // 0.5.
    source.setPixelAt (2, 0, Colour::fromFloatRGBA (1.0f, 1.0f, 1.0f, 0.5f));

    Image red, green;
    FixtureType::makeLayoutIconMasks (source, red, green);

    EXPECT_NEAR (red.getPixelAt (0, 0).getFloatAlpha(), 1.0f, 0.01f);
    EXPECT_NEAR (green.getPixelAt (0, 0).getFloatAlpha(), 0.0f, 0.01f);
    EXPECT_NEAR (red.getPixelAt (1, 0).getFloatAlpha(), 0.0f, 0.01f);
    EXPECT_NEAR (green.getPixelAt (1, 0).getFloatAlpha(), 1.0f, 0.01f);
    EXPECT_NEAR (red.getPixelAt (2, 0).getFloatAlpha(), 0.5f, 0.01f);
    EXPECT_NEAR (green.getPixelAt (2, 0).getFloatAlpha(), 0.5f, 0.01f);

    // The source is left as it was.
    EXPECT_EQ (source.getPixelAt (0, 0), Colours::red);
}

TEST (FixtureTypeLayoutIcon, TheIconParameterLoadsPngsAndRefusesTheRest)
{
    FixtureTypeWorld w;
    auto& ft = w.fixtureType;
    auto* brain = Brain::getInstance();

    const TemporaryFile folderHolder;
    const File folder = folderHolder.getFile();
    folder.createDirectory();

    Image image (Image::RGB, 400, 200, false);
    image.clear (image.getBounds(), Colours::red);
    const File png = writePng (folder, "icon.png", image);

    // Cleared before each change, so that finding it set afterwards proves that this change raised
    // it.
    brain->layoutFixturesChanged = false;
    ft.layoutIconPath->setValue (png.getFullPathName());
    pumpUntil ([&] { return ft.layoutIconReady; }, 2000);
    ASSERT_TRUE (ft.layoutIconReady);
    EXPECT_TRUE (brain->layoutFixturesChanged.load());
    EXPECT_EQ (ft.layoutIconRedMask.getWidth(), 100);
    EXPECT_EQ (ft.layoutIconRedMask.getHeight(), 50);
    EXPECT_NEAR (ft.layoutIconRedMask.getPixelAt (10, 10).getFloatAlpha(), 1.0f, 0.01f);
    EXPECT_NEAR (ft.layoutIconGreenMask.getPixelAt (10, 10).getFloatAlpha(), 0.0f, 0.01f);

    const File text = folder.getChildFile ("notes.png");
    text.replaceWithText ("not an image");
    // Three ways to have no icon: a file with the right extension but no image in it, a file that
    // does not exist, and an empty path. Each must leave the icon not ready and still mark the
    // layout as changed. The first one also has to drop the icon loaded above.
    for (auto path : { text.getFullPathName(), folder.getChildFile ("missing.png").getFullPathName(), String() })
    {
        brain->layoutFixturesChanged = false;
        ft.layoutIconPath->setValue (path);
        pumpMessagesFor (20);
        EXPECT_FALSE (ft.layoutIconReady) << path;
        EXPECT_TRUE (brain->layoutFixturesChanged.load()) << path;
    }

    brain->layoutFixturesChanged = false;
    ft.layoutFillColor->setColor (Colours::blue);
    // Read without pumping messages, so the colour change has to raise the flag before setColor
    // returns.
    EXPECT_TRUE (brain->layoutFixturesChanged.load());
}
