/*
 * Checks how LookAndFeelOD draws, measures and builds components by rendering into software images
 * and reading the pixels. The AsV2 suite runs every V2Case twice, once with LookAndFeelOD and once
 * with V2Reference, and demands identical images. The OwnDrawing suite runs every Probe once and
 * compares a single pixel with a colour worked out in the table. The plain tests below cover
 * sizes, fonts, created buttons and whole windows. Where InstalledLookAndFeel is used it is
 * created before the components, because they look up the default look and feel, and it must
 * outlive them.
 */
#include <gtest/gtest.h>

#include "helpers/MessageLoop.h"

using namespace juce;

namespace
{
    /** JUCE's V2 with our palette. The few hooks V2's bodies call on the way
        that LookAndFeelOD draws its own way answer as LookAndFeelOD does, so
        a comparison sees only the V2 body under test. */
    struct V2Reference : public LookAndFeel_V2
    {
        // Takes over the colours of our scheme only; ids the scheme does not name keep the values
        // JUCE's V2 gives them. A V2 method that reads such an id would therefore show up as a
        // difference.
        explicit V2Reference (LookAndFeelOD& odToUse) : od (odToUse)
        {
            for (auto& [id, argb] : LookAndFeelOD::getColourScheme())
                setColour (id, Colour (argb));
        }

        Font getPopupMenuFont() override { return od.getPopupMenuFont(); }
        void drawTreeviewPlusMinusBox (Graphics& g, const Rectangle<float>& area, Colour background, bool isOpen, bool isMouseOver) override
        {
            od.drawTreeviewPlusMinusBox (g, area, background, isOpen, isMouseOver);
        }

        // Held by reference, so the LookAndFeelOD must outlive this object. The test declares it
        // first, which gives that order.
        LookAndFeelOD& od;
    };

    /** Installs one LookAndFeelOD as the default, as the main content component
        does, with one typeface so text draws alike on every machine. */
    struct InstalledLookAndFeel
    {
        InstalledLookAndFeel()
        {
            od.setDefaultSansSerifTypefaceName ("DejaVu Sans");
            LookAndFeel::setDefaultLookAndFeel (&od);
        }
        // The body of a destructor runs before the members are destroyed, so the default is reset
        // while od still exists and never points to a dead object.
        ~InstalledLookAndFeel() { LookAndFeel::setDefaultLookAndFeel (nullptr); }

        LookAndFeelOD od;
    };

    using Draw = std::function<void (LookAndFeel&, Graphics&)>;

    // Renders one drawing into a cleared ARGB image. The software image type keeps the result
    // independent of the platform's native renderer. The background is transparent by default, so
    // differences in alpha count too; with onBlack the pixels are opaque and can be compared with
    // a plain mixed colour.
    Image render (LookAndFeel& lf, int w, int h, const Draw& draw, bool onBlack = false)
    {
        Image image (Image::ARGB, w, h, true, SoftwareImageType());
        Graphics g (image);
        if (onBlack)
            g.fillAll (Colours::black);
        draw (lf, g);
        return image;
    }

    // Looks at alpha only, so it makes sense only for images rendered without the black
    // background, where every pixel would count as drawn.
    bool drewSomething (const Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return true;
        return false;
    }

    /** The first differing pixel, or an empty string. */
    String firstDifference (const Image& a, const Image& b)
    {
        // Walks the bounds of the first image, so both must have the same size, as they do when
        // rendered from one case. The comparison is exact in all four channels, without tolerance.
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return "(" + String (x) + ", " + String (y) + "): " + a.getPixelAt (x, y).toDisplayString (true)
                           + " vs " + b.getPixelAt (x, y).toDisplayString (true);
        return {};
    }

    // Turns a measured answer into pixels, so that methods returning a rectangle, a height or a
    // width can go through the same image comparison as those that draw.
    void fillBounds (Graphics& g, Rectangle<int> r, uint32 argb) { g.setColour (Colour (argb)); g.fillRect (r); }
    // Shows a font by drawing a sample with it. The text has capitals, a descender and a wide
    // letter, so a change of height, style or typeface moves some pixel.
    void drawSample (Graphics& g, const Font& f) { g.setColour (Colours::white); g.setFont (f); g.drawText ("Ag Wy", 0, 0, 120, 40, Justification::centred); }

    /** Components the drawing methods read from. */
    struct Fixtures
    {
        // Everything gets a fixed size because many drawing methods read the component's own
        // bounds, and nothing here is laid out by a parent. An index of -1 in addTab appends the
        // tab.
        Fixtures()
        {
            slider.setBounds (0, 0, 200, 30);
            slider.setRange (0, 1);
            editor.setBounds (0, 0, 120, 24);
            combo.setBounds (0, 0, 120, 24);
            tabs.setBounds (0, 0, 300, 30);
            tabs.addTab ("First", Colours::darkgrey, -1);
            tabs.addTab ("Second tab", Colours::grey, -1);
            // Fixes the front tab, since tab drawings depend on which one is in front. In the
            // drawTabButton case tab 0 is therefore the front one and tab 1 the one behind it,
            // drawn as if the mouse were over it.
            tabs.setCurrentTabIndex (0);
            verticalTabs.setBounds (0, 0, 30, 300);
            verticalTabs.addTab ("Side", Colours::darkgrey, -1);
            property.setBounds (0, 0, 300, 25);
            toolbar.setBounds (0, 0, 300, 30);
            concertina.setBounds (0, 0, 200, 100);
            textButton.setBounds (0, 0, 60, 40);
        }

        Slider slider { Slider::LinearHorizontal, Slider::NoTextBox };
        TextEditor editor;
        ComboBox combo;
        TabbedButtonBar tabs { TabbedButtonBar::TabsAtTop };
        TabbedButtonBar verticalTabs { TabbedButtonBar::TabsAtLeft };
        // Has to stand above the property component: members are initialised in the order they are
        // declared, and the next one is built from this value.
        Value text { var ("fast") };
        TextPropertyComponent property { text, "Speed", 20, false };
        Toolbar toolbar;
        ConcertinaPanel concertina;
        Component panel;
        TextButton textButton { "Go" };
        AlertWindow alert { "Title", "A message long enough to wrap once or twice in the box.", MessageBoxIconType::WarningIcon };
        DocumentWindow window { "Window", Colours::black, DocumentWindow::allButtons, false };
        TreeView tree;
        ScrollBar scrollBar { true };
    };

    // One comparison: the name also becomes the test's name, width and height give the image, and
    // draw runs once for each look and feel. It may change its fixtures freely, as each run gets
    // its own set.
    struct V2Case
    {
        const char* name;
        int width, height;
        std::function<void (LookAndFeel&, Graphics&, Fixtures&)> draw;
    };

    // Wraps a method that answers through two reference parameters, so that its result can be
    // passed straight to fillBounds.
    Rectangle<int> boundsOfIdealItem (LookAndFeel& lf, const String& text, bool separator, int standard)
    {
        int w = 0, h = 0;
        lf.getIdealPopupMenuItemSize (text, separator, standard, w, h);
        return { 0, 0, w, h };
    }

    const std::vector<V2Case>& v2Cases()
    {
        // Built on the first call and then kept. The table holds only names, sizes and lambdas, so
        // adding a case creates no component until its test runs.
        static const std::vector<V2Case> cases {
            { "getTextButtonFont", 120, 40, [] (auto& lf, auto& g, auto& f) { drawSample (g, lf.getTextButtonFont (f.textButton, 30)); } },
            { "drawPopupMenuItem", 220, 120, [] (auto& lf, auto& g, auto&) {
                // The rows lie under each other at y = 0, 24, 48, 60 and 84, the separator being
                // only 12 high, and end at 108 within the 120 px image. Between them they cover
                // the plain, ticked and highlighted, separator, disabled with sub-menu and custom
                // colour paths.
                lf.drawPopupMenuItem (g, { 0, 0, 220, 24 }, false, true, false, false, false, "Plain", {}, nullptr, nullptr);
                lf.drawPopupMenuItem (g, { 0, 24, 220, 24 }, false, true, true, true, false, "Ticked and hot", "Ctrl+S", nullptr, nullptr);
                lf.drawPopupMenuItem (g, { 0, 48, 220, 12 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
                lf.drawPopupMenuItem (g, { 0, 60, 220, 24 }, false, false, false, false, true, "Disabled with sub-menu", {}, nullptr, nullptr);
                const Colour red (Colours::red);
                lf.drawPopupMenuItem (g, { 0, 84, 220, 24 }, false, true, false, false, false, "Coloured", {}, nullptr, &red); } },
            { "drawPopupMenuSectionHeader", 200, 30, [] (auto& lf, auto& g, auto&) { lf.drawPopupMenuSectionHeader (g, { 0, 0, 200, 30 }, "Section"); } },
            { "getIdealPopupMenuItemSize", 300, 60, [] (auto& lf, auto& g, auto&) {
                // All four rectangles start at the same corner. The colours are half transparent
                // so that a smaller one does not hide the size of a larger one beneath it. A
                // standard height of 0 makes the method find a height of its own.
                fillBounds (g, boundsOfIdealItem (lf, "An item", false, 0), 0x80FF0000);
                fillBounds (g, boundsOfIdealItem (lf, "An item", false, 22), 0x8000FF00);
                fillBounds (g, boundsOfIdealItem (lf, {}, true, 22), 0x800000FF);
                fillBounds (g, boundsOfIdealItem (lf, {}, true, 0), 0x80FFFFFF); } },
            { "drawMenuBarItem", 200, 20, [] (auto& lf, auto& g, auto&) {
                MenuBarComponent bar;
                bar.setSize (200, 20);
                lf.drawMenuBarItem (g, 60, 20, 0, "File", false, false, false, bar);
                // setOrigin adds to the current origin, so the second item starts at x = 60 and
                // the third at x = 120.
                g.setOrigin (60, 0);
                lf.drawMenuBarItem (g, 60, 20, 1, "View", true, true, true, bar);
                g.setOrigin (60, 0);
                // Disabling comes last because the bar is shared: done earlier, it would turn the
                // other two items into disabled ones as well.
                bar.setEnabled (false);
                lf.drawMenuBarItem (g, 60, 20, 2, "Edit", false, false, false, bar); } },
            { "createAlertWindow", 600, 400, [] (auto& lf, auto& g, auto&) {
                // The window is not painted; its own bounds and those of its children are filled
                // instead, which compares the layout that each look and feel gives to the same
                // title, message and two buttons. The caller owns the returned window.
                std::unique_ptr<AlertWindow> aw (lf.createAlertWindow ("Title", "The message", "OK", "Cancel", {}, MessageBoxIconType::QuestionIcon, 2, nullptr));
                fillBounds (g, aw->getLocalBounds(), 0x40FFFFFF);
                for (auto* c : aw->getChildren())
                    fillBounds (g, c->getBounds(), 0x60FF0000); } },
            { "drawAlertBox", 320, 160, [] (auto& lf, auto& g, auto& f) {
                f.alert.setSize (320, 160);
                // The text is laid out with the message font of the look and feel being drawn, so
                // a different font changes the picture as well as the box around it.
                AttributedString s;
                s.append ("A message long enough to wrap once or twice in the box.", lf.getAlertWindowMessageFont(), Colours::white);
                TextLayout layout;
                layout.createLayout (s, 200.0f);
                lf.drawAlertBox (g, f.alert, { 10, 10, 300, 140 }, layout); } },
            { "getAlertWindowButtonHeight", 100, 40, [] (auto& lf, auto& g, auto&) { fillBounds (g, { 0, 0, 10, lf.getAlertWindowButtonHeight() }, 0xFFFFFFFF); } },
            { "getAlertWindowTitleFont", 120, 40, [] (auto& lf, auto& g, auto&) { drawSample (g, lf.getAlertWindowTitleFont()); } },
            { "getAlertWindowMessageFont", 120, 40, [] (auto& lf, auto& g, auto&) { drawSample (g, lf.getAlertWindowMessageFont()); } },
            { "getAlertWindowFont", 120, 40, [] (auto& lf, auto& g, auto&) { drawSample (g, lf.getAlertWindowFont()); } },
            { "areScrollbarButtonsVisible", 10, 10, [] (auto& lf, auto& g, auto&) { if (lf.areScrollbarButtonsVisible()) g.fillAll (Colours::white); } },
            { "getTickShape", 60, 30, [] (auto& lf, auto& g, auto&) { g.setColour (Colours::white); g.fillPath (lf.getTickShape (20.0f), AffineTransform::translation (3.0f, 3.0f)); } },
            { "getCrossShape", 60, 30, [] (auto& lf, auto& g, auto&) { g.setColour (Colours::white); g.fillPath (lf.getCrossShape (20.0f), AffineTransform::translation (3.0f, 3.0f)); } },
            { "fillTextEditorBackground", 120, 24, [] (auto& lf, auto& g, auto& f) { lf.fillTextEditorBackground (g, 120, 24, f.editor); } },
            { "areLinesDrawnForTreeView", 10, 10, [] (auto& lf, auto& g, auto& f) { if (lf.areLinesDrawnForTreeView (f.tree)) g.fillAll (Colours::white); } },
            { "getTreeViewIndentSize", 40, 10, [] (auto& lf, auto& g, auto& f) { fillBounds (g, { 0, 0, lf.getTreeViewIndentSize (f.tree), 10 }, 0xFFFFFFFF); } },
            { "drawProgressBar", 200, 20, [] (auto& lf, auto& g, auto&) {
                double progress = 0.42;
                ProgressBar bar (progress);
                bar.setSize (200, 20);
                lf.drawProgressBar (g, bar, 200, 20, 0.42, "42%");
                g.setOrigin (0, 0);
                // The origin has not moved, so this shorter bar covers the top left of the first.
                // It adds the empty bar and the case without text.
                lf.drawProgressBar (g, bar, 100, 10, 0.0, {}); } },
            { "getComboBoxFont", 120, 40, [] (auto& lf, auto& g, auto& f) { drawSample (g, lf.getComboBoxFont (f.combo)); } },
            { "positionComboBoxText", 120, 24, [] (auto& lf, auto& g, auto& f) {
                Label label;
                // The method sets both the bounds and the font of the label, so both are made
                // visible.
                lf.positionComboBoxText (f.combo, label);
                fillBounds (g, label.getBounds(), 0xFFFFFFFF);
                drawSample (g, label.getFont()); } },
            { "drawTextEditorOutline", 120, 26, [] (auto& lf, auto& g, auto& f) { lf.drawTextEditorOutline (g, 120, 24, f.editor); } },
            { "positionDocumentWindowButtons", 300, 30, [] (auto& lf, auto& g, auto& f) {
                TextButton a, b, c;
                lf.positionDocumentWindowButtons (f.window, 0, 0, 300, 26, &a, &b, &c, false);
                fillBounds (g, a.getBounds(), 0x80FF0000); fillBounds (g, b.getBounds(), 0x8000FF00); fillBounds (g, c.getBounds(), 0x800000FF);
                // Second round at half the height, with the buttons on the left and one of them
                // absent: the method has to accept a null button and still place the other two.
                // Other colours keep the two rounds apart where they overlap.
                lf.positionDocumentWindowButtons (f.window, 0, 0, 300, 13, &a, nullptr, &c, true);
                fillBounds (g, a.getBounds(), 0x80FFFF00); fillBounds (g, c.getBounds(), 0x8000FFFF); } },
            { "drawTooltip", 260, 60, [] (auto& lf, auto& g, auto&) { lf.drawTooltip (g, "A tooltip that is long enough to be balanced over lines", 260, 60); } },
            { "drawLinearSliderBackground", 200, 30, [] (auto& lf, auto& g, auto& f) {
                lf.drawLinearSliderBackground (g, 0, 0, 200, 30, 80.0f, 0.0f, 200.0f, Slider::LinearHorizontal, f.slider);
                // The slider stays disabled afterwards, which does no harm because these fixtures
                // serve a single run.
                f.slider.setEnabled (false);
                lf.drawLinearSliderBackground (g, 0, 15, 200, 15, 80.0f, 0.0f, 200.0f, Slider::LinearHorizontal, f.slider); } },
            { "getSliderThumbRadius", 40, 20, [] (auto& lf, auto& g, auto& f) { fillBounds (g, { 0, 0, lf.getSliderThumbRadius (f.slider), 20 }, 0xFFFFFFFF); } },
            { "getTabButtonSpaceAroundImage", 20, 10, [] (auto& lf, auto& g, auto&) { fillBounds (g, { 0, 0, lf.getTabButtonSpaceAroundImage(), 10 }, 0xFFFFFFFF); } },
            { "getTabButtonOverlap", 40, 10, [] (auto& lf, auto& g, auto&) { fillBounds (g, { 0, 0, lf.getTabButtonOverlap (30), 5 }, 0xFFFFFFFF); fillBounds (g, { 0, 5, lf.getTabButtonOverlap (8), 5 }, 0xFFFFFFFF); } },
            { "drawTabButton", 300, 30, [] (auto& lf, auto& g, auto& f) {
                for (int i = 0; i < 2; ++i)
                {
                    auto* b = f.tabs.getTabButton (i);
                    // Restores the origin at the end of each pass. Without it the second tab would
                    // be shifted by the first tab's position as well as its own.
                    Graphics::ScopedSaveState s (g);
                    g.setOrigin (b->getPosition());
                    lf.drawTabButton (*b, g, i == 1, false);
                } } },
            { "drawTabButton vertical", 30, 120, [] (auto& lf, auto& g, auto& f) { lf.drawTabButton (*f.verticalTabs.getTabButton (0), g, false, false); } },
            { "drawTabAreaBehindFrontButton", 300, 30, [] (auto& lf, auto& g, auto& f) { lf.drawTabAreaBehindFrontButton (f.tabs, g, 300, 30); } },
            { "drawPropertyPanelSectionHeader", 300, 24, [] (auto& lf, auto& g, auto&) { lf.drawPropertyPanelSectionHeader (g, "Section", false, 300, 24); } },
            { "drawPropertyComponentBackground", 300, 25, [] (auto& lf, auto& g, auto& f) { lf.drawPropertyComponentBackground (g, 300, 25, f.property); } },
            { "drawPropertyComponentLabel", 300, 25, [] (auto& lf, auto& g, auto& f) { lf.drawPropertyComponentLabel (g, 300, 25, f.property); } },
            { "getPropertyComponentContentPosition", 300, 25, [] (auto& lf, auto& g, auto& f) { fillBounds (g, lf.getPropertyComponentContentPosition (f.property), 0xFFFFFFFF); } },
            { "paintToolbarBackground", 300, 30, [] (auto& lf, auto& g, auto& f) { lf.paintToolbarBackground (g, 300, 30, f.toolbar); } },
            { "paintToolbarButtonLabel", 100, 40, [] (auto& lf, auto& g, auto&) {
                ToolbarButton item (1, "Label", std::make_unique<DrawableRectangle>(), nullptr);
                item.setBounds (0, 0, 100, 40);
                lf.paintToolbarButtonLabel (g, 0, 20, 100, 20, "Label", item); } },
            { "drawConcertinaPanelHeader", 200, 24, [] (auto& lf, auto& g, auto& f) {
                f.panel.setName ("Panel name");
                lf.drawConcertinaPanelHeader (g, { 0, 0, 200, 24 }, true, false, f.concertina, f.panel); } },
            { "drawStretchableLayoutResizerBar", 40, 40, [] (auto& lf, auto& g, auto&) {
                // Draws the upright bar in its idle state, then moves right by 10 px and draws a
                // flat one as if the mouse were over it, so that both orientations fit into one
                // image.
                lf.drawStretchableLayoutResizerBar (g, 8, 40, true, false, false);
                g.setOrigin (10, 0);
                lf.drawStretchableLayoutResizerBar (g, 30, 8, false, true, false); } },
            { "drawLevelMeter", 100, 20, [] (auto& lf, auto& g, auto&) { lf.drawLevelMeter (g, 100, 20, 0.6f); } },
            { "createFileBrowserGoUpButton", 50, 22, [] (auto& lf, auto& g, auto&) {
                // Painted by the installed look and feel: the button's image and style are compared.
                std::unique_ptr<Button> b (lf.createFileBrowserGoUpButton());
                b->setSize (50, 22);
                g.drawImageAt (b->createComponentSnapshot (b->getLocalBounds()), 0, 0); } },
            { "layoutFileBrowserComponent", 400, 300, [] (auto& lf, auto& g, auto&) {
                FileBrowserComponent browser (FileBrowserComponent::openMode | FileBrowserComponent::canSelectFiles,
                                              File::getSpecialLocation (File::tempDirectory), nullptr, nullptr);
                // Laying out the browser asks its look and feel, which would otherwise be the
                // installed default in both runs, and the comparison would then test LookAndFeelOD
                // against itself. It has to be set before setSize, which triggers the layout.
                browser.setLookAndFeel (&lf);
                browser.setSize (400, 300);
                for (auto* c : browser.getChildren())
                    fillBounds (g, c->getBounds(), 0x40FFFFFF);
                browser.setLookAndFeel (nullptr); } },
        };
        return cases;
    }

    // gtest finds this by argument lookup and prints the case's name in messages, where it would
    // otherwise dump the raw bytes of the struct.
    void PrintTo (const V2Case& c, std::ostream* os) { *os << c.name; }

    class AsV2 : public ::testing::TestWithParam<V2Case> {};
}

// Every "as V2" method draws (or answers) exactly as JUCE's V2 with the same colours.
TEST_P (AsV2, DrawsTheSamePixelsAsJuceV2WithOurColours)
{
    // Must come first: the fixtures and any component a case creates pick up the default look and
    // feel, and the same typeface has to serve both images.
    InstalledLookAndFeel installed;
    V2Reference reference (installed.od);
    const auto& c = GetParam();

    // Two separate sets, because cases resize, rename or disable their components. With one shared
    // set the second image would start from what the first left behind.
    Fixtures forOd, forV2;
    const auto ours = render (installed.od, c.width, c.height, [&] (LookAndFeel& lf, Graphics& g) { c.draw (lf, g, forOd); });
    const auto theirs = render (reference, c.width, c.height, [&] (LookAndFeel& lf, Graphics& g) { c.draw (lf, g, forV2); });

    // Two blank images would be equal, so the reference has to draw something for the comparison
    // to mean anything. A case that fills only on a "yes", such as areLinesDrawnForTreeView,
    // therefore also requires that V2 answers yes.
    ASSERT_TRUE (drewSomething (theirs)) << c.name;
    EXPECT_EQ (firstDifference (ours, theirs), String()) << c.name;
}

// Test names may hold no spaces, so "drawTabButton vertical" becomes "drawTabButtonvertical". The
// names must still differ from each other after that.
INSTANTIATE_TEST_SUITE_P (LookAndFeelOD, AsV2, ::testing::ValuesIn (v2Cases()),
                          [] (const auto& info) { return String (info.param.name).removeCharacters (" ").toStdString(); });

//==============================================================================
TEST (LookAndFeelODWindow, TheSchemeHoldsItsColoursInOrderAndLeavesTheRestToV4)
{
    LookAndFeelOD od;
    LookAndFeel_V4 v4;
    const auto& scheme = LookAndFeelOD::getColourScheme();
    EXPECT_EQ (scheme.size(), 106u);

    // Collects the ids to find duplicates: a repeated id enters the set once, so the set would end
    // up smaller than the scheme.
    std::set<int> ids;
    for (auto& [id, argb] : scheme)
    {
        ids.insert (id);
        EXPECT_EQ (od.findColour (id).getARGB(), argb) << String::toHexString (id);
    }
    EXPECT_EQ (ids.size(), scheme.size()) << "an id is set twice";

    // Three ids the scheme leaves out. They must fall through to JUCE's V4 colours, although many
    // of the drawings follow V2.
    for (auto id : { (int) ToggleButton::tickColourId, (int) ComboBox::focusedOutlineColourId, (int) DocumentWindow::textColourId })
    {
        EXPECT_EQ (ids.count (id), 0u);
        EXPECT_EQ (od.findColour (id), v4.findColour (id)) << String::toHexString (id);
    }
    // Proves that the loop above can tell the two apart: if V2 and V4 had the same tick colour,
    // equality with V4 would show nothing.
    EXPECT_NE (LookAndFeel_V2().findColour (ToggleButton::tickColourId), v4.findColour (ToggleButton::tickColourId));
}

namespace
{
    // One pixel of one drawing: what to draw, in which image size, where to look and which colour
    // must be there. The draw function takes LookAndFeelOD itself and not the base class, as there
    // is no second look and feel to compare with.
    struct Probe
    {
        const char* name;
        int width, height;
        std::function<void (LookAndFeelOD&, Graphics&, Fixtures&)> draw;
        Point<int> at;
        Colour expected; // over an opaque black background
    };

    // Gives the opaque colour that results when a translucent one is painted over the black
    // background of the probe images.
    Colour onBlack (Colour c) { return Colours::black.overlaidWith (c); }

    // Allows for rounding in blending: by default each channel, alpha included, may be off by 3 of
    // 255. Callers that look at thin antialiased strokes pass a larger tolerance.
    bool near (Colour a, Colour b, int tolerance = 3)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
    }

    void titleBar (LookAndFeelOD& lf, Graphics& g, Fixtures& f) { lf.drawDocumentWindowTitleBar (f.window, g, 300, 24, 0, 300, nullptr, false); }

    // Draws the dial at full value with its sweep running from 0 to pi. Angles start at the top
    // and go clockwise, so the filled part is the right half, and the probes look to the right of
    // the centre. The disabled state is set on the slider, as the drawing method has no parameter
    // for it.
    void rotary (LookAndFeelOD& lf, Graphics& g, Fixtures& f, int size, bool enabled)
    {
        f.slider.setEnabled (enabled);
        lf.drawRotarySlider (g, 0, 0, size, size, 1.0f, 0.0f, MathConstants<float>::pi, f.slider);
    }

    void header (LookAndFeelOD& lf, Graphics& g, int width, bool over, bool down, int flags = 0)
    {
        TableHeaderComponent h;
        lf.drawTableHeaderColumn (g, h, "Name", 1, width, 20, over, down, flags);
    }

    const Colour base (0xFF222222);

    const std::vector<Probe>& probes()
    {
        // The points follow from the arguments in each draw call. The scroll bar thumb starts at
        // 20 and is 20 long, so y = 30 lies on it and y = 80 on the track. The combo box button
        // starts at x = 76 and is 24 wide, so its arrow is looked for at 76 + 12 = 88. The bar
        // slider's value stands at 50 of 100, so x = 25 is filled and x = 80 is not.
        static const std::vector<Probe> list {
            { "popup background", 100, 50, [] (auto& lf, auto& g, auto&) { lf.drawPopupMenuBackground (g, 100, 50); }, { 50, 25 }, base },
            { "popup border", 100, 50, [] (auto& lf, auto& g, auto&) { lf.drawPopupMenuBackground (g, 100, 50); }, { 50, 0 },
              base.overlaidWith (Colour (0xFF555555).withAlpha (0.2f)) },
            { "menu bar fill", 200, 20, [] (auto& lf, auto& g, auto&) { MenuBarComponent m; lf.drawMenuBarBackground (g, 200, 20, true, m); }, { 100, 5 }, base },
            { "menu bar bottom line", 200, 20, [] (auto& lf, auto& g, auto&) { MenuBarComponent m; lf.drawMenuBarBackground (g, 200, 20, false, m); }, { 100, 19 },
              base.darker (0.4f) },
            { "text button on, idle", 60, 24, [] (auto& lf, auto& g, auto& f) { lf.drawButtonBackground (g, f.textButton, Colour (0xFFB66822), false, false); },
              { 30, 12 }, onBlack (Colour (0xFFB66822).withMultipliedSaturation (0.9f).withMultipliedAlpha (0.9f)) },
            { "text button down", 60, 24, [] (auto& lf, auto& g, auto& f) { lf.drawButtonBackground (g, f.textButton, Colour (0xFF666666), true, true); },
              { 30, 12 }, onBlack (Colour (0xFF666666).withMultipliedAlpha (0.9f).contrasting (0.2f)) },
            { "text button disabled", 60, 24, [] (auto& lf, auto& g, auto& f) { f.textButton.setEnabled (false); lf.drawButtonBackground (g, f.textButton, Colour (0xFF666666), false, false); },
              { 30, 12 }, onBlack (Colour (0xFF666666).withMultipliedAlpha (0.5f)) },
            { "text button 1 px wide", 1, 24, [] (auto& lf, auto& g, auto& f) { f.textButton.setSize (1, 24); lf.drawButtonBackground (g, f.textButton, Colours::white, false, false); },
              { 0, 12 }, Colours::black },
            { "tree box, closed: vertical bar", 20, 20, [] (auto& lf, auto& g, auto&) { lf.drawTreeviewPlusMinusBox (g, { 0, 0, 20, 20 }, {}, false, false); },
              { 9, 7 }, onBlack (Colour (0xE5FFFFFF)).overlaidWith (Colour (0x80000000)) },
            { "tree box, open: no vertical bar", 20, 20, [] (auto& lf, auto& g, auto&) { lf.drawTreeviewPlusMinusBox (g, { 0, 0, 20, 20 }, {}, true, false); },
              { 9, 7 }, onBlack (Colour (0xE5FFFFFF)) },
            { "tree box edge is 11 px", 20, 20, [] (auto& lf, auto& g, auto&) { lf.drawTreeviewPlusMinusBox (g, { 0, 0, 20, 20 }, {}, true, false); },
              { 15, 9 }, Colours::black },
            { "scroll bar track", 8, 100, [] (auto& lf, auto& g, auto& f) { lf.drawScrollbar (g, f.scrollBar, 0, 0, 8, 100, true, 20, 20, true, true); },
              { 4, 80 }, Colour (0xFF474747) },
            { "scroll bar thumb, pressed", 8, 100, [] (auto& lf, auto& g, auto& f) { lf.drawScrollbar (g, f.scrollBar, 0, 0, 8, 100, true, 20, 20, true, true); },
              { 4, 30 }, Colour (0xFF757575) },
            { "scroll bar margin", 8, 100, [] (auto& lf, auto& g, auto& f) { lf.drawScrollbar (g, f.scrollBar, 0, 0, 8, 100, true, 20, 20, false, false); },
              { 0, 50 }, Colours::black },
            { "combo box background", 100, 24, [] (auto& lf, auto& g, auto& f) { lf.drawComboBox (g, 100, 24, false, 76, 0, 24, 24, f.combo); },
              { 10, 12 }, Colour (0xFFCCCCCC) },
            { "combo box arrow", 100, 24, [] (auto& lf, auto& g, auto& f) { lf.drawComboBox (g, 100, 24, false, 76, 0, 24, 24, f.combo); },
              { 88, 11 }, Colour (0xFFCCCCCC).overlaidWith (Colour (0x99000000)) },
            { "combo box disabled: no arrow", 100, 24, [] (auto& lf, auto& g, auto& f) { f.combo.setEnabled (false); lf.drawComboBox (g, 100, 24, false, 76, 0, 24, 24, f.combo); },
              { 88, 11 }, Colour (0xFFCCCCCC) },
            { "title bar", 300, 24, titleBar, { 5, 5 }, base },
            { "rotary 30 px: pie", 30, 30, [] (auto& lf, auto& g, auto& f) { rotary (lf, g, f, 30, true); }, { 26, 15 },
              onBlack (Colour (0x7F0000FF).withAlpha (0.7f)) },
            { "rotary 28 px: ring only", 30, 30, [] (auto& lf, auto& g, auto& f) { rotary (lf, g, f, 28, true); }, { 26, 14 }, Colours::black },
            { "rotary disabled", 30, 30, [] (auto& lf, auto& g, auto& f) { rotary (lf, g, f, 30, false); }, { 26, 15 }, onBlack (Colour (0x80808080)) },
            { "bar slider, top row", 100, 20, [] (auto& lf, auto& g, auto& f) { lf.drawLinearSlider (g, 0, 0, 100, 20, 50.0f, 0.0f, 100.0f, Slider::LinearBar, f.slider); },
              { 25, 2 }, Colour (0xFF666666).interpolatedWith (Colour (0xFF666666).overlaidWith (Colour (0x33FFFFFF)), 0.25f) },
            { "bar slider, past the value", 100, 20, [] (auto& lf, auto& g, auto& f) { lf.drawLinearSlider (g, 0, 0, 100, 20, 50.0f, 0.0f, 100.0f, Slider::LinearBar, f.slider); },
              { 80, 10 }, Colours::black },
            { "bar slider at its minimum", 100, 20, [] (auto& lf, auto& g, auto& f) { lf.drawLinearSlider (g, 0, 0, 100, 20, 0.0f, 0.0f, 100.0f, Slider::LinearBar, f.slider); },
              { 0, 10 }, Colours::black },
            { "table header cell", 100, 20, [] (auto& lf, auto& g, auto&) { header (lf, g, 100, false, false); }, { 50, 3 }, base.brighter (0.3f) },
            { "table header cell, over", 100, 20, [] (auto& lf, auto& g, auto&) { header (lf, g, 100, true, false); }, { 50, 3 }, base.brighter (0.6f) },
            { "table header cell, down", 100, 20, [] (auto& lf, auto& g, auto&) { header (lf, g, 100, true, true); }, { 50, 3 }, base.brighter (0.8f) },
            { "table header cell margin", 100, 20, [] (auto& lf, auto& g, auto&) { header (lf, g, 100, false, false); }, { 1, 10 }, Colours::black },
            { "table header 4 px wide", 4, 20, [] (auto& lf, auto& g, auto&) { header (lf, g, 4, false, false); }, { 2, 10 }, Colours::black },
            { "keymap button", 60, 20, [] (auto& lf, auto& g, auto&) { TextButton b; lf.drawKeymapChangeButton (g, 60, 20, b, {}); }, { 5, 10 }, base },
        };
        return list;
    }

    void PrintTo (const Probe& p, std::ostream* os) { *os << p.name; }

    class OwnDrawing : public ::testing::TestWithParam<Probe> {};
}

TEST_P (OwnDrawing, PaintsItsColourWhereItsDesignPutsIt)
{
    InstalledLookAndFeel installed;
    Fixtures fixtures;
    const auto& p = GetParam();
    // Rendered over black, so that places where nothing may be painted can be expected as plain
    // black and translucent fills as their mix with it.
    const auto image = render (installed.od, p.width, p.height,
                               [&] (LookAndFeel&, Graphics& g) { p.draw (installed.od, g, fixtures); }, true);
    const auto got = image.getPixelAt (p.at.x, p.at.y);
    EXPECT_TRUE (near (got, p.expected)) << p.name << ": " << got.toDisplayString (true) << " instead of " << p.expected.toDisplayString (true);
}

INSTANTIATE_TEST_SUITE_P (LookAndFeelOD, OwnDrawing, ::testing::ValuesIn (probes()), [] (const auto& info)
{
    // Keeps letters and digits only, since gtest accepts no spaces or punctuation: "rotary 30 px:
    // pie" becomes "rotary30pxpie". Two probes must not become equal this way.
    return String (info.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").toStdString();
});

//==============================================================================
namespace
{
    // Counts exact mismatches, without tolerance, so the background has to be one flat colour. The
    // right and bottom edges of the area are not included.
    int countPixelsNot (const Image& image, Rectangle<int> area, Colour background)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += image.getPixelAt (x, y) != background ? 1 : 0;
        return n;
    }
}

TEST (LookAndFeelODWindow, OwnSizesFontsAndFlags)
{
    InstalledLookAndFeel installed;
    auto& od = installed.od;

    EXPECT_EQ (od.getDefaultMenuBarHeight(), 20);
    EXPECT_FLOAT_EQ (od.getPopupMenuFont().getHeight(), 16.0f);
    EXPECT_FALSE (od.shouldPopupMenuScaleWithTargetComponent (PopupMenu::Options()));
    // The progress bar keeps a reference to this variable, so it must be declared before the bar
    // and outlive it.
    double progress = 0.5;
    ProgressBar bar (progress);
    EXPECT_TRUE (od.isProgressBarOpaque (bar));
    TabbedButtonBar tabs (TabbedButtonBar::TabsAtTop);
    tabs.addTab ("T", Colours::grey, -1);
    EXPECT_FLOAT_EQ (od.getTabButtonFont (*tabs.getTabButton (0), 30.0f).getHeight(), 30.0f);

    // Alert buttons are at least 60 wide; wider ones keep their width.
    AlertWindow alert ("t", "m", MessageBoxIconType::NoIcon);
    TextButton narrow ("OK"), wide ("A long answer");
    narrow.setSize (40, 28);
    wide.setSize (100, 28);
    EXPECT_EQ (od.getWidthsForTextButtons (alert, { &narrow, &wide }), Array<int> ({ 60, 100 }));

    // Toggle buttons: text width + min(24, height) + 8, in a font of min(15, 0.6 h).
    for (auto [height, extra] : { std::pair { 10, 18 }, std::pair { 40, 32 } })
    {
        ToggleButton toggle ("Toggle me");
        toggle.setSize (10, height);
        od.changeToggleButtonWidthToFitText (toggle);
        // The numbers of the loop, worked out: at height 10 the font is 6 and the extra is 10 + 8
        // = 18; at height 40 the font would be 24 but stops at 15, and the extra is 24 + 8 = 32.
        // The starting width of 10 must not matter, and the height must stay as it was.
        const Font font (jmin (15.0f, (float) height * 0.6f));
        EXPECT_EQ (toggle.getWidth(), (int) std::ceil (font.getStringWidthFloat ("Toggle me")) + extra) << height;
        EXPECT_EQ (toggle.getHeight(), height);
    }

    // Tooltips: bold 13, no wider than 400.
    const auto layout = LookAndFeelOD::layoutTooltipText (String::repeatedString ("word ", 200), Colours::black);
    EXPECT_LE (layout.getWidth(), 400.0f);
    EXPECT_GT (layout.getNumLines(), 2);
    // Refers into the layout, which therefore has to stay alive while the font is checked. One run
    // is enough, as the text was given a single font.
    const auto& run = *layout.getLine (0).runs.getFirst();
    EXPECT_FLOAT_EQ (run.font.getHeight(), 13.0f);
    EXPECT_TRUE (run.font.isBold());

    // Title-bar buttons.
    for (auto [type, name] : { std::pair { (int) DocumentWindow::closeButton, "close" }, std::pair { (int) DocumentWindow::minimiseButton, "minimise" },
                               std::pair { (int) DocumentWindow::maximiseButton, "maximise" } })
    {
        std::unique_ptr<Button> b (od.createDocumentWindowButton (type));
        ASSERT_NE (dynamic_cast<LookAndFeelOD::GlassWindowButton*> (b.get()), nullptr) << name;
        EXPECT_EQ (b->getName(), name);
        EXPECT_TRUE (b->getTooltip().isEmpty());
    }
    // A type that is none of the three title bar buttons gives no button at all, so callers have
    // to expect null.
    EXPECT_EQ (std::unique_ptr<Button> (od.createDocumentWindowButton (0)).get(), nullptr);

    std::unique_ptr<Button> extras (od.createTabBarExtrasButton());
    EXPECT_EQ (extras->getName(), "tabs");
}

TEST (LookAndFeelODWindow, SliderPartsTheLookAndFeelMakes)
{
    InstalledLookAndFeel installed;
    Slider slider (Slider::IncDecButtons, Slider::TextBoxLeft);
    slider.setRange (0.0, 10.0, 1.0);
    slider.setValue (5.0);
    slider.setTextBoxIsEditable (false);

    // The button takes its state from the slider at the moment it is made. With a text box that
    // cannot be edited it comes out disabled and hidden; the second button, made after editing is
    // allowed, comes out enabled.
    std::unique_ptr<Button> plus (installed.od.createSliderButton (slider, true));
    EXPECT_EQ (plus->getButtonText(), "+");
    EXPECT_FALSE (plus->isEnabled());
    EXPECT_FALSE (plus->isVisible());
    EXPECT_FALSE (plus->getWantsKeyboardFocus());
    slider.setTextBoxIsEditable (true);
    std::unique_ptr<Button> minus (installed.od.createSliderButton (slider, false));
    EXPECT_EQ (minus->getButtonText(), "-");
    EXPECT_TRUE (minus->isEnabled());

    Slider bar (Slider::LinearBar, Slider::TextBoxLeft);
    std::unique_ptr<Label> box (installed.od.createSliderTextBox (bar));
    ASSERT_NE (dynamic_cast<LookAndFeelOD::SliderLabelComp*> (box.get()), nullptr);
    EXPECT_FLOAT_EQ (box->getFont().getHeight(), 12.0f);
    // On a bar slider the label lies over the bar, so its background is transparent to leave the
    // bar visible, while the editor opened in it gets a mostly opaque one. For the editor only the
    // alpha is compared.
    EXPECT_EQ (box->findColour (Label::backgroundColourId), Colours::transparentBlack);
    EXPECT_EQ (box->findColour (TextEditor::backgroundColourId).getAlpha(), Colour (0xFF1F1F1F).withAlpha (0.7f).getAlpha());

    // The wheel over the slider's text box goes nowhere: a plain label passes it to the slider.
    Slider wheeled (Slider::LinearHorizontal, Slider::TextBoxLeft);
    wheeled.setBounds (0, 0, 300, 30);
    wheeled.setRange (0.0, 10.0, 1.0);
    wheeled.setValue (5.0);
    Label* textBox = nullptr;
    // The slider gives no direct access to its text box, so it is looked for among the children.
    // The slider made it through the default look and feel, which is why the type check below
    // holds only with the look installed.
    for (auto* c : wheeled.getChildren())
        if (auto* l = dynamic_cast<Label*> (c))
            textBox = l;
    ASSERT_NE (textBox, nullptr);
    ASSERT_NE (dynamic_cast<LookAndFeelOD::SliderLabelComp*> (textBox), nullptr);

    auto source = Desktop::getInstance().getMainMouseSource();
    const auto now = Time::getCurrentTime();
    // Built by hand because no real mouse is involved: the label is both the component receiving
    // the event and the one where it began, and the position is relative to it.
    const MouseEvent e (source, { 5.0f, 5.0f }, {}, MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                        textBox, textBox, now, { 5.0f, 5.0f }, now, 1, false);
    MouseWheelDetails wheel { 0.0f, 1.0f, false, false, false };
    static_cast<Component*> (textBox)->mouseWheelMove (e, wheel);
    EXPECT_EQ (wheeled.getValue(), 5.0);

    // Counter-check with an ordinary label in the same slider and the same wheel movement. Its
    // event is handed up to the parent and changes the value, so the unchanged value above is due
    // to the text box and not to an event that has no effect.
    Label plain;
    wheeled.addAndMakeVisible (plain);
    const MouseEvent onPlain (source, { 5.0f, 5.0f }, {}, MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                              &plain, &plain, now, { 5.0f, 5.0f }, now, 1, false);
    plain.mouseWheelMove (onPlain, wheel);
    EXPECT_NE (wheeled.getValue(), 5.0) << "the fixture cannot show the fault";
    wheeled.removeChildComponent (&plain);
}

TEST (LookAndFeelODWindow, CallOutShadowIsCachedAcrossPaints)
{
    InstalledLookAndFeel installed;
    Component parent;
    parent.setSize (400, 400);
    Label content;
    content.setSize (60, 40);
    // With a parent given, the box is a child component and needs no desktop window. The path
    // handed to the drawing runs from 10 to 90 in both directions, which leaves a margin of 10 px
    // for the shadow.
    CallOutBox box (content, { 0, 0, 10, 10 }, &parent);
    box.setSize (100, 100);
    Path path;
    path.addRectangle (10.0f, 10.0f, 80.0f, 80.0f);

    // Starts out as an invalid image, which tells the drawing that there is no shadow yet. The
    // first paint has to fill it, and the caller keeps it between paints.
    Image cached;
    const auto first = render (installed.od, 100, 100, [&] (LookAndFeel&, Graphics& g) { installed.od.drawCallOutBoxBackground (box, g, path, cached); }, true);
    ASSERT_TRUE (cached.isValid());
    EXPECT_TRUE (near (first.getPixelAt (50, 50), onBlack (Colour::greyLevel (0.23f).withAlpha (0.9f))));

    // A mark in the cache shows on the next paint: the shadow is not drawn again.
    cached.setPixelAt (2, 2, Colours::red);
    const auto second = render (installed.od, 100, 100, [&] (LookAndFeel&, Graphics& g) { installed.od.drawCallOutBoxBackground (box, g, path, cached); }, true);
    EXPECT_TRUE (near (second.getPixelAt (2, 2), Colours::red)) << second.getPixelAt (2, 2).toDisplayString (true);
    EXPECT_EQ (installed.od.getCallOutBoxBorderSize (box), 4);
}

TEST (LookAndFeelODWindow, FileRowsShowSizeAndDateOnlyForFilesInRowsWiderThan450)
{
    InstalledLookAndFeel installed;
    // Declared before the list that refers to it and never started, so no directory is scanned.
    // The list component is there only because the drawing method wants one for its colours.
    TimeSliceThread thread ("file list (not started)");
    DirectoryContentsList contents (nullptr, thread);
    FileListComponent list (contents);
    const auto file = File::getSpecialLocation (File::tempDirectory).getChildFile ("show.vesk");

    struct Row { int width; bool directory; bool showsSize; };
    for (auto row : { Row { 450, false, false }, Row { 451, false, true }, Row { 451, true, false }, Row { 800, false, true } })
    {
        // The row is drawn as selected, which fills it with the highlight colour. Each pixel of
        // another colour is then text, and the size column can be checked by counting.
        const auto image = render (installed.od, row.width, 20, [&] (LookAndFeel&, Graphics& g)
        {
            installed.od.drawFileBrowserRow (g, row.width, 20, file, "show.vesk", nullptr, "12 KB", "today", row.directory, true, 0, list);
        }, true);
        // The size column lies between 70 % and 80 % of the width. At 451 px that is 316 to 361,
        // so 45 columns are searched, and the short file name does not reach that far.
        const int sizeX = roundToInt ((float) row.width * 0.7f), dateX = roundToInt ((float) row.width * 0.8f);
        const auto highlight = Colour (0xFFCCCCCC);
        EXPECT_EQ (image.getPixelAt (row.width - 2, 1), highlight) << row.width;
        EXPECT_EQ (countPixelsNot (image, { sizeX, 0, dateX - sizeX, 20 }, highlight) > 0, row.showsSize) << row.width << " " << row.directory;
    }
}

TEST (LookAndFeelODWindow, KeymapButtonWithoutAKeyShowsAPlus)
{
    InstalledLookAndFeel installed;
    TextButton button;
    const auto image = render (installed.od, 60, 20, [&] (LookAndFeel&, Graphics& g) { installed.od.drawKeymapChangeButton (g, 60, 20, button, {}); }, true);
    // The plus: the text colour in the middle column and row.
    bool sawText = false;
    // Column 30 is the middle of the 60 px button, and rows 4 to 15 leave out its edges. The wide
    // tolerance accepts antialiased strokes. The check after the loop makes sure that the rest of
    // the button is still background.
    for (int y = 4; y < 16; ++y)
        sawText = sawText || near (image.getPixelAt (30, y), Colour (0xFFCCCCCC), 40);
    EXPECT_TRUE (sawText);
    EXPECT_EQ (image.getPixelAt (8, 10), Colour (0xFF222222));
}

TEST (LookAndFeelODWindow, DrawableButtonsDrawTextOnlyWithImageAboveTextLabelAndNoBackground)
{
    InstalledLookAndFeel installed;
    for (auto style : { DrawableButton::ImageFitted, DrawableButton::ImageOnButtonBackground, DrawableButton::ImageAboveTextLabel })
    {
        DrawableButton button ("Caption", style);
        button.setButtonText ("Caption");
        button.setSize (80, 80);
        // The image starts out transparent, so any pixel drawn counts as text or background. The
        // hover and pressed flags are both on, which would bring out a background if the method
        // drew one.
        const auto image = render (installed.od, 80, 80, [&] (LookAndFeel&, Graphics& g) { installed.od.drawDrawableButton (g, button, true, true); });
        EXPECT_EQ (drewSomething (image), style == DrawableButton::ImageAboveTextLabel) << (int) style;
        // The text sits in the bottom band, 16 px high at most.
        EXPECT_EQ (countPixelsNot (image, { 0, 0, 80, 80 - 17 }, Colours::transparentBlack), 0);
    }
}

TEST (LookAndFeelODWindow, TickBoxTicksBlackOrGreyWhenDisabled)
{
    InstalledLookAndFeel installed;
    for (bool enabled : { true, false })
    {
        ToggleButton toggle;
        const auto image = render (installed.od, 27, 27, [&] (LookAndFeel&, Graphics& g)
        {
            // The white ground makes both a black and a grey tick stand out. The box is 27 px
            // wide, which is 3 px for each of its 9 units, so unit (3, 6) falls on pixel (9, 18)
            // and the one just above is read.
            g.fillAll (Colours::white);
            installed.od.drawTickBox (g, toggle, 0.0f, 0.0f, 27.0f, 27.0f, true, enabled, false, false);
        });
        // (3, 6) of the tick's 9-unit box lies on its stroke.
        const auto tick = image.getPixelAt (9, 17);
        EXPECT_TRUE (near (tick, enabled ? Colours::black : Colour (0xFF808080), 30)) << enabled << " " << tick.toDisplayString (true);
    }
}

//==============================================================================
namespace
{
    // The smallest model that gives a menu bar one entry. It is declared before the window that
    // uses it, and the window lets go of it with setMenuBar (nullptr).
    struct OneMenu : public MenuBarModel
    {
        StringArray getMenuBarNames() override { return { "View" }; }
        PopupMenu getMenuForIndex (int, const String&) override { return {}; }
        void menuItemSelected (int, int) override {}
    };
}

TEST (LookAndFeelODWindow, MenuBarIs20HighAndAlertButtonsAtLeast60Wide)
{
    InstalledLookAndFeel installed;
    OneMenu model;
    {
        DocumentWindow window ("Main", Colours::black, DocumentWindow::allButtons, false);
        // Called without a height, the window asks its look and feel for one, so the 20 checked
        // below comes through the path a real window takes.
        window.setMenuBar (&model);
        window.setSize (400, 300);
        ASSERT_NE (window.getMenuBarComponent(), nullptr);
        EXPECT_EQ (window.getMenuBarComponent()->getHeight(), 20);
        window.setMenuBar (nullptr);
    }

    // A message box as the alert functions make it.
    std::unique_ptr<AlertWindow> box (installed.od.createAlertWindow ("Title", "Message", "OK", {}, {}, MessageBoxIconType::InfoIcon, 1, nullptr));
    // Starts with the first child, then goes through all of them and ends with the last text
    // button. The box was made with one button, so this is the OK button wherever it stands among
    // the children.
    auto* ok = dynamic_cast<TextButton*> (box->getChildComponent (0));
    for (auto* c : box->getChildren())
        if (auto* b = dynamic_cast<TextButton*> (c))
            ok = b;
    ASSERT_NE (ok, nullptr);
    EXPECT_EQ (ok->getWidth(), 60);
    EXPECT_EQ (ok->getHeight(), 28);

    // Makes the button too narrow on purpose. Adding another button makes the window work out all
    // button widths again, and the old one has to come back at 60.
    ok->setSize (40, 28);
    box->addButton ("Cancel", 0);
    EXPECT_EQ (ok->getWidth(), 60);
}

TEST (LookAndFeelODWindow, OnButtonsFillFromOrangeAndTooltipsAreBoldBlackOnPaleYellow)
{
    InstalledLookAndFeel installed;

    TextButton on ("On");
    on.setToggleState (true, dontSendNotification);
    on.setSize (80, 24);
    // Goes through the button's real painting, unlike the probe that passes the colour in by hand,
    // so it also shows which colour is picked for a button that is on. The point read below is to
    // the left of the centred text.
    const auto button = on.createComponentSnapshot (on.getLocalBounds());
    const auto expected = Colour (0xFFB66822).withMultipliedSaturation (0.9f).withMultipliedAlpha (0.9f);
    EXPECT_TRUE (near (button.getPixelAt (10, 12), expected)) << button.getPixelAt (10, 12).toDisplayString (true);

    TooltipWindow tip (nullptr, 0);
    tip.displayTip ({ 200, 200 }, "A tip");
    // Looked at at once: with no tooltip under the mouse its timer takes it away again.
    ASSERT_TRUE (tip.isVisible() && tip.isOnDesktop());
    EXPECT_EQ (&tip.getLookAndFeel(), &installed.od);

    const auto layout = LookAndFeelOD::layoutTooltipText ("A tip", Colours::black);
    // The window is the text plus 14 px in width and 6 px in height, with fractions cut off. It
    // follows the same text layout that the drawing uses, so a change to one of them must be made
    // in the other.
    EXPECT_EQ (tip.getWidth(), (int) (layout.getWidth() + 14.0f));
    EXPECT_EQ (tip.getHeight(), (int) (layout.getHeight() + 6.0f));

    const auto image = tip.createComponentSnapshot (tip.getLocalBounds());
    int pale = 0, black = 0;
    // Leaves out the outermost pixels, where an outline would be, so that the black ones counted
    // can only come from the text. Exact colours are enough, since bold strokes contain some fully
    // covered pixels.
    for (int y = 1; y < image.getHeight() - 1; ++y)
        for (int x = 1; x < image.getWidth() - 1; ++x)
        {
            const auto c = image.getPixelAt (x, y).getARGB();
            pale += c == 0xFFEEEEBB ? 1 : 0;
            black += c == 0xFF000000 ? 1 : 0;
        }
    EXPECT_GT (pale, 0);
    EXPECT_GT (black, 0);
    tip.hideTip();
}

// The main content component owns the one look and feel, the default of
// every component while it lives, and takes it away when it goes.
TEST (LookAndFeelODWindow, TheMainContentComponentMakesItsLookAndFeelTheDefaultWhileItLives)
{
    {
        // No InstalledLookAndFeel in this test: it would make a LookAndFeelOD the default itself,
        // and the check could not tell who had installed it.
        OndrelMainContentComponent content;
        auto* od = dynamic_cast<LookAndFeelOD*> (&LookAndFeel::getDefaultLookAndFeel());
        ASSERT_NE (od, nullptr);

        Label later;
        EXPECT_EQ (&later.getLookAndFeel(), od);
        EXPECT_EQ (&content.getLookAndFeel(), od);
        EXPECT_EQ (od->findColour (PopupMenu::highlightedBackgroundColourId), Colour (0xFFFF922F));
    }
    // Looked up again after the component is gone, since the pointer taken inside the block is no
    // longer valid here. The default must have gone back to a look and feel of another type.
    EXPECT_EQ (dynamic_cast<LookAndFeelOD*> (&LookAndFeel::getDefaultLookAndFeel()), nullptr);
}
