#include <gtest/gtest.h>

#include <juce_ondrelui/juce_ondrelui.h>

using namespace juce;

// Named, so that its helpers meet no other test file's in a unity build.
namespace lookAndFeelODTest
{
namespace
{
    const Colour titleBarColour (0xFF222222);
    const Colour titleColour (Colours::yellow);
    const Colour iconColour (Colours::red);

    /** LookAndFeelOD as it is, keeping the title space the window hands it. */
    struct TitleSpaceRecorder : public LookAndFeelOD
    {
        TitleSpaceRecorder() { setDefaultSansSerifTypefaceName ("DejaVu Sans"); }

        void drawDocumentWindowTitleBar (DocumentWindow& window, Graphics& g, int w, int h, int titleSpaceX, int titleSpaceW,
                                         const Image* icon, bool drawTitleTextOnLeft) override
        {
            titleSpace = { titleSpaceX, 0, titleSpaceW, h };
            LookAndFeelOD::drawDocumentWindowTitleBar (window, g, w, h, titleSpaceX, titleSpaceW, icon, drawTitleTextOnLeft);
        }

        Rectangle<int> titleSpace;
    };

    Image solidIcon()
    {
        Image icon (Image::ARGB, 32, 32, false, SoftwareImageType());
        icon.clear (icon.getBounds(), iconColour);
        return icon;
    }

    /** An inactive window paints its icon at 60 % over the bar. */
    Colour iconOnTitleBar() { return titleBarColour.overlaidWith (iconColour.withAlpha (0.6f)); }

    bool near (Colour a, Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) <= 3 && std::abs (a.getGreen() - b.getGreen()) <= 3
            && std::abs (a.getBlue() - b.getBlue()) <= 3;
    }

    struct TitleBarCase
    {
        int width, height;
        bool withIcon, centred;
    };

    std::string nameOf (const TitleBarCase& c)
    {
        return std::to_string (c.width) + "x" + std::to_string (c.height) + (c.withIcon ? "WithIcon" : "")
             + (c.centred ? "Centred" : "OnTheLeft");
    }

    void PrintTo (const TitleBarCase& c, std::ostream* os) { *os << nameOf (c); }

    /** A document window with the console's look and feel, its title bar painted
        as a repaint paints it. Its buttons are hidden so that the picture holds
        the title bar alone; they still take their place in the title bar. */
    struct PaintedTitleBar
    {
        explicit PaintedTitleBar (const TitleBarCase& c)
        {
            window.setLookAndFeel (&lookAndFeel);
            window.setColour (DocumentWindow::textColourId, titleColour);
            if (c.withIcon)
                window.setIcon (solidIcon());
            window.setTitleBarTextCentred (c.centred);
            window.setSize (c.width, c.height);
            for (auto* b : { window.getMinimiseButton(), window.getMaximiseButton(), window.getCloseButton() })
                if (b != nullptr)
                    b->setVisible (false);

            image = window.createComponentSnapshot (window.getLocalBounds());
            titleBar = window.getTitleBarArea();
            titleSpace = lookAndFeel.titleSpace.translated (titleBar.getX(), titleBar.getY());
        }

        ~PaintedTitleBar() { window.setLookAndFeel (nullptr); }

        /** The first pixel of the title bar outside the title space that is not the bar's colour. */
        String firstMarkOutsideTheTitleSpace() const
        {
            for (int y = titleBar.getY(); y < titleBar.getBottom(); ++y)
                for (int x = titleBar.getX(); x < titleBar.getRight(); ++x)
                    if (! titleSpace.contains (x, y) && image.getPixelAt (x, y) != titleBarColour)
                        return "(" + String (x) + ", " + String (y) + "): " + image.getPixelAt (x, y).toDisplayString (false);
            return {};
        }

        /** The leftmost column of the title space holding the colour, or -1. */
        int firstColumnOf (Colour colour) const
        {
            for (int x = titleSpace.getX(); x < titleSpace.getRight(); ++x)
                for (int y = titleSpace.getY(); y < titleSpace.getBottom(); ++y)
                    if (near (image.getPixelAt (x, y), colour))
                        return x;
            return -1;
        }

        TitleSpaceRecorder lookAndFeel;
        DocumentWindow window { "Lumivar", Colours::black, DocumentWindow::allButtons, false };
        Image image;
        Rectangle<int> titleBar, titleSpace;
    };

    std::vector<TitleBarCase> titleBarCases()
    {
        // From narrower than the three buttons to a normal window; 100 and 110
        // leave a title space just narrower and just wider than the icon.
        // A window under 4 px high has a title bar of negative height.
        std::vector<TitleBarCase> cases;
        for (auto [width, height] : { std::pair { 8, 120 }, { 40, 120 }, { 80, 120 }, { 100, 120 }, { 110, 120 }, { 140, 120 },
                                      { 400, 120 }, { 800, 120 }, { 400, 2 }, { 400, 12 } })
            for (bool withIcon : { false, true })
                for (bool centred : { false, true })
                    cases.push_back ({ width, height, withIcon, centred });
        return cases;
    }

    class LookAndFeelODTitleBarAtWidth : public ::testing::TestWithParam<TitleBarCase> {};
}

// The title bar paints only inside the title space the window gives it, at
// any width (a JUCE assertion fails the test where a negative width is drawn);
// a normal window still shows its title, after its icon.
TEST_P (LookAndFeelODTitleBarAtWidth, StaysInsideTheTitleSpaceAndShowsTheTitleWhenThereIsRoom)
{
    const auto& c = GetParam();
    const PaintedTitleBar bar (c);
    ASSERT_EQ (bar.window.getBounds(), Rectangle<int> (c.width, c.height));

    EXPECT_EQ (bar.firstMarkOutsideTheTitleSpace(), String()) << "title space " << bar.titleSpace.toString();

    if (c.width >= 400 && c.height >= 100)
    {
        const int title = bar.firstColumnOf (titleColour);
        EXPECT_GE (title, 0) << "no title drawn in " << bar.titleSpace.toString();
        if (c.withIcon)
        {
            const int icon = bar.firstColumnOf (iconOnTitleBar());
            EXPECT_GE (icon, 0) << "no icon drawn in " << bar.titleSpace.toString();
            EXPECT_LT (icon, title);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (LookAndFeelOD, LookAndFeelODTitleBarAtWidth, ::testing::ValuesIn (titleBarCases()),
                          [] (const auto& info) { return nameOf (info.param); });

// In a wide window a centred icon and title start near the middle.
TEST (LookAndFeelODTitleBar, ACentredTitleStartsRightOfOneOnTheLeft)
{
    const PaintedTitleBar left ({ 800, 120, true, false }), centred ({ 800, 120, true, true });
    const int leftStart = left.firstColumnOf (iconOnTitleBar()), centredStart = centred.firstColumnOf (iconOnTitleBar());
    ASSERT_GE (leftStart, 0);
    EXPECT_GT (centredStart, leftStart + 200);
}

// Called with no title space at all (zero or less), the bar is filled and
// neither icon nor title is drawn.
TEST (LookAndFeelODTitleBar, WithoutTitleSpaceOnlyTheBarIsFilled)
{
    TitleSpaceRecorder lookAndFeel;
    DocumentWindow window ("Lumivar", Colours::black, DocumentWindow::allButtons, false);
    window.setColour (DocumentWindow::textColourId, titleColour);
    const Image icon = solidIcon();

    for (int titleSpaceW : { 0, -30 })
        for (bool onLeft : { true, false })
            for (const Image* withIcon : { static_cast<const Image*> (nullptr), &icon })
            {
                Image image (Image::ARGB, 100, 26, true, SoftwareImageType());
                {
                    Graphics g (image);
                    lookAndFeel.drawDocumentWindowTitleBar (window, g, 100, 26, 40, titleSpaceW, withIcon, onLeft);
                }
                int marks = 0;
                for (int y = 0; y < image.getHeight(); ++y)
                    for (int x = 0; x < image.getWidth(); ++x)
                        marks += image.getPixelAt (x, y) != titleBarColour ? 1 : 0;
                EXPECT_EQ (marks, 0) << "title space " << titleSpaceW << (onLeft ? ", on the left" : ", centred")
                                     << (withIcon != nullptr ? ", with an icon" : "");
            }
}

} // namespace lookAndFeelODTest
