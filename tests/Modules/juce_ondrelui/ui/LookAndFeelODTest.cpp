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

namespace
{
    /** Every drawing of the look's own, each on a component of one size: the
        parts whose sums shrink with the size (text beside a tick box, under an
        image or after an icon, a dial's radius, a label's border). */
    struct OwnDrawings
    {
        OwnDrawings()
        {
            lookAndFeel.setDefaultSansSerifTypefaceName ("DejaVu Sans");
            drawable.setButtonText ("Go");
            box.setTextWhenNothingSelected ("None");
            label.setBorderSize ({ 4, 6, 4, 6 });
            tabs.addTab ("Inspector", Colours::grey, -1);
            header.addColumn ("Name", 1, 100, 30, -1, TableHeaderComponent::defaultFlags | TableHeaderComponent::sortable);
        }

        void paint (Graphics& g, int w, int h)
        {
            for (Component* c : std::initializer_list<Component*> { &toggle, &drawable, &label, &rotary, &bar, &tabs, &keyButton })
                c->setSize (w, h);
            tabs.getTabButton (0)->setSize (w, h);

            auto& lf = lookAndFeel;
            lf.drawButtonBackground (g, keyButton, Colours::grey, true, false);
            lf.drawToggleButton (g, toggle, true, false);
            lf.drawTickBox (g, toggle, 0.0f, 0.0f, (float) w, (float) h, true, true, false, false);
            lf.drawDrawableButton (g, drawable, false, false);
            lf.drawPopupMenuBackground (g, w, h);
            lf.drawMenuBarBackground (g, w, h, false, menuBar);
            lf.drawScrollbar (g, scrollBar, 0, 0, w, h, h > w, 0, jmax (w, h) / 2, false, false);
            lf.drawTreeviewPlusMinusBox (g, Rectangle<int> (w, h).toFloat(), Colours::grey, false, false);
            lf.drawComboBox (g, w, h, false, 0, 0, w, h, box);
            lf.drawComboBoxTextWhenNothingSelected (g, box, label);
            lf.drawLinearSlider (g, 0, 0, w, h, (float) w * 0.5f, 0.0f, (float) w, Slider::LinearBar, bar);
            lf.drawLinearSlider (g, 0, 0, w, h, (float) h * 0.5f, 0.0f, (float) h, Slider::LinearBarVertical, bar);
            lf.drawRotarySlider (g, 0, 0, w, h, 0.5f, MathConstants<float>::pi * 1.2f, MathConstants<float>::pi * 2.8f, rotary);
            lf.drawTabButtonText (*tabs.getTabButton (0), g, false, false);
            lf.drawFileBrowserRow (g, w, h, File(), "show.vesk", nullptr, "1 KB", "today", false, false, 0, files);
            lf.drawTableHeaderColumn (g, header, "Name", 1, w, h, false, false, TableHeaderComponent::sortedForwards);
            lf.drawKeymapChangeButton (g, w, h, keyButton, "Ctrl + S");
        }

        LookAndFeelOD lookAndFeel;
        ToggleButton toggle { "Launch minimized" };
        DrawableButton drawable { "go", DrawableButton::ImageAboveTextLabel };
        TextButton keyButton { "key" };
        MenuBarComponent menuBar;
        ScrollBar scrollBar { true };
        ComboBox box;
        Label label;
        Slider bar { Slider::LinearBar, Slider::NoTextBox }, rotary { Slider::RotaryHorizontalVerticalDrag, Slider::NoTextBox };
        TabbedButtonBar tabs { TabbedButtonBar::TabsAtTop };
        TableHeaderComponent header;
        TimeSliceThread listThread { "file list" };
        DirectoryContentsList contents { nullptr, listThread };
        FileListComponent files { contents };
    };

    /** The pixels of an image light enough to be text: the look's texts are
        light on its dark parts, and nothing else is drawn where they go. */
    int textPixels (const Image& image)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt (x, y).getAlpha() > 0 && image.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;
        return n;
    }
}

// Every drawing of the look paints at any size, down to none: a toggle
// button narrower than its tick box, an image button narrower than its
// margins, a file row narrower than its icon, a key button narrower than
// its inset. None hands JUCE a negative width or height (its assertion,
// on in the sanitised tree, fails the test where one is drawn).
TEST (LookAndFeelODAtAnySize, NoDrawingPassesANegativeSize)
{
    OwnDrawings drawings;
    for (int w : { 0, 1, 3, 5, 6, 7, 12, 17, 20, 24, 31, 33, 40 })
        for (int h : { 0, 1, 3, 8, 16, 24 })
        {
            SCOPED_TRACE (std::to_string (w) + " x " + std::to_string (h));
            Image image (Image::ARGB, jmax (1, w), jmax (1, h), true, SoftwareImageType());
            Graphics g (image);
            drawings.paint (g, w, h);
        }
}

// Where there is room the text is still drawn: beside a toggle's tick box,
// under an image button's image, after a file row's icon, in a key button.
TEST (LookAndFeelODAtAnySize, TextIsDrawnWhereThereIsRoom)
{
    OwnDrawings drawings;
    auto& lf = drawings.lookAndFeel;
    const auto textDrawnIn = [] (std::function<void (Graphics&)> draw, Rectangle<int> area)
    {
        Image image (Image::ARGB, 200, 40, true, SoftwareImageType());
        {
            Graphics g (image);
            draw (g);
        }
        return textPixels (image.getClippedImage (area));
    };

    drawings.toggle.setColour (ToggleButton::textColourId, Colours::white);
    drawings.drawable.setColour (DrawableButton::textColourId, Colours::white);
    drawings.files.setColour (DirectoryContentsDisplayComponent::textColourId, Colours::white);
    drawings.toggle.setSize (200, 24);
    EXPECT_GT (textDrawnIn ([&] (Graphics& g) { lf.drawToggleButton (g, drawings.toggle, false, false); }, { 20, 0, 180, 24 }), 20);
    drawings.drawable.setSize (60, 40);
    EXPECT_GT (textDrawnIn ([&] (Graphics& g) { lf.drawDrawableButton (g, drawings.drawable, false, false); }, { 0, 25, 60, 15 }), 10);
    EXPECT_GT (textDrawnIn ([&] (Graphics& g) { lf.drawFileBrowserRow (g, 200, 24, File(), "show.vesk", nullptr, "", "", false, false, 0, drawings.files); },
                         { 32, 0, 168, 24 }), 20);
    EXPECT_GT (textDrawnIn ([&] (Graphics& g) { lf.drawKeymapChangeButton (g, 100, 24, drawings.keyButton, "Ctrl + S"); }, { 10, 4, 80, 16 }), 20);
}

} // namespace lookAndFeelODTest
