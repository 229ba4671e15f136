/*
 * Supplies a JUCE look-and-feel that starts from LookAndFeel_V2 and replaces parts of its colours
 * and drawing. Constructing it copies a fixed table of colour ids and ARGB values into the object,
 * and the drawing methods then look colours up from the component being painted, so a colour set
 * on one component wins over the table. Many methods just pass on to the V2 version; the others
 * work out their geometry from the size they are given and leave out what does not fit. The
 * factory methods return new buttons and labels which the calling component has to own. Drawing
 * order matters throughout, because later fills cover earlier ones and opacity belongs to the
 * current fill.
 */
namespace juce
{

namespace
{
    // Brightening as JUCE's Colour::brighter does it, then the alpha.
    Colour brighterWithAlpha (Colour c, float amount, float alpha)
    {
        // The alpha replaces the one c had instead of scaling it. For the menu background
        // 0xFF222222 with amounts 0.3 and 0.2, a channel of 34 becomes 255 - 221 / 1.3, about 85,
        // drawn at a fifth of full strength.
        return c.brighter (amount).withAlpha (alpha);
    }
}

//==============================================================================
const std::vector<std::pair<int, uint32>>& LookAndFeelOD::getColourScheme()
{
    // Built on the first call and kept for the life of the program, so it does not depend on the
    // order in which static objects of other source files are set up. The top byte of each value
    // is the alpha: 0xB2808080 is a mid grey at 178 / 255, about 70 %, and a top byte of 00 draws
    // nothing.
    static const std::vector<std::pair<int, uint32>> scheme {
        { TextButton::buttonColourId, 0xFF666666 }, { TextButton::buttonOnColourId, 0xFFB66822 },
        { TextButton::textColourOnId, 0xFFCCCCCC }, { TextButton::textColourOffId, 0xFFCCCCCC },
        { ToggleButton::textColourId, 0xFFCCCCCC },
        { TextEditor::backgroundColourId, 0xFFFFFFFF }, { TextEditor::textColourId, 0xFF000000 },
        { TextEditor::highlightColourId, 0xFFCCCCCC }, { TextEditor::highlightedTextColourId, 0xFF000000 },
        { TextEditor::outlineColourId, 0x00000000 }, { TextEditor::focusedOutlineColourId, 0xFF666666 },
        { TextEditor::shadowColourId, 0x38000000 },
        { CaretComponent::caretColourId, 0xFF000000 },
        { Label::backgroundColourId, 0x00000000 }, { Label::textColourId, 0xFFCCCCCC }, { Label::outlineColourId, 0x00000000 },
        { ScrollBar::backgroundColourId, 0xFF474747 }, { ScrollBar::thumbColourId, 0xFF757575 }, { ScrollBar::trackColourId, 0xFFFF0000 },
        { TreeView::linesColourId, 0x4C000000 }, { TreeView::backgroundColourId, 0x00000000 },
        { TreeView::dragAndDropIndicatorColourId, 0x80FF0000 }, { TreeView::selectedItemBackgroundColourId, 0x00000000 },
        { TreeView::oddItemsColourId, 0x00000000 }, { TreeView::evenItemsColourId, 0x00000000 },
        { PopupMenu::backgroundColourId, 0xFF222222 }, { PopupMenu::textColourId, 0xFFCCCCCC },
        { PopupMenu::headerTextColourId, 0xFF929292 }, { PopupMenu::highlightedTextColourId, 0xFF222222 },
        { PopupMenu::highlightedBackgroundColourId, 0xFFFF922F },
        { ComboBox::buttonColourId, 0xFFCCCCCC }, { ComboBox::outlineColourId, 0xB2808080 }, { ComboBox::textColourId, 0xFF666666 },
        { ComboBox::backgroundColourId, 0xFFCCCCCC }, { ComboBox::arrowColourId, 0x99000000 },
        { PropertyComponent::backgroundColourId, 0x66FFFFFF }, { PropertyComponent::labelTextColourId, 0xFF000000 },
        { TextPropertyComponent::backgroundColourId, 0xFFFFFFFF }, { TextPropertyComponent::textColourId, 0xFF000000 },
        { TextPropertyComponent::outlineColourId, 0xB2808080 },
        { BooleanPropertyComponent::backgroundColourId, 0xFFFFFFFF }, { BooleanPropertyComponent::outlineColourId, 0xB2808080 },
        { ListBox::backgroundColourId, 0xFFFFFFFF }, { ListBox::outlineColourId, 0xB2808080 }, { ListBox::textColourId, 0xFF000000 },
        { Slider::backgroundColourId, 0x00000000 }, { Slider::thumbColourId, 0xFF666666 }, { Slider::trackColourId, 0x7FFFFFFF },
        { Slider::rotarySliderFillColourId, 0x7F0000FF }, { Slider::rotarySliderOutlineColourId, 0x66000000 },
        { Slider::textBoxTextColourId, 0xFFCCCCCC }, { Slider::textBoxBackgroundColourId, 0xFF1F1F1F },
        { Slider::textBoxHighlightColourId, 0xFFCCCCCC }, { Slider::textBoxOutlineColourId, 0xFF363636 },
        { ResizableWindow::backgroundColourId, 0xFF363636 },
        { AlertWindow::backgroundColourId, 0xFF222222 }, { AlertWindow::textColourId, 0xFFCCCCCC }, { AlertWindow::outlineColourId, 0xFF474747 },
        { ProgressBar::backgroundColourId, 0xFFEEEEEE }, { ProgressBar::foregroundColourId, 0xFFAAAAEE },
        { TooltipWindow::backgroundColourId, 0xFFEEEEBB }, { TooltipWindow::textColourId, 0xFF000000 }, { TooltipWindow::outlineColourId, 0x4C000000 },
        { TabbedComponent::backgroundColourId, 0x00000000 }, { TabbedComponent::outlineColourId, 0xFF777777 },
        { TabbedButtonBar::tabOutlineColourId, 0x80000000 }, { TabbedButtonBar::frontOutlineColourId, 0x90000000 },
        { Toolbar::backgroundColourId, 0xFFF6F8F9 }, { Toolbar::separatorColourId, 0x4C000000 },
        { Toolbar::buttonMouseOverBackgroundColourId, 0x4C0000FF }, { Toolbar::buttonMouseDownBackgroundColourId, 0x800000FF },
        { Toolbar::labelTextColourId, 0xFF000000 }, { Toolbar::editingModeOutlineColourId, 0xFFFF0000 },
        { DrawableButton::textColourId, 0xFF000000 }, { DrawableButton::textColourOnId, 0xFF000000 },
        { DrawableButton::backgroundColourId, 0x00000000 }, { DrawableButton::backgroundOnColourId, 0xAABBBBFF },
        { HyperlinkButton::textColourId, 0xCC1111EE },
        { GroupComponent::outlineColourId, 0x66000000 }, { GroupComponent::textColourId, 0xFF000000 },
        { BubbleComponent::backgroundColourId, 0xEEEEEEBB }, { BubbleComponent::outlineColourId, 0x77000000 },
        { DirectoryContentsDisplayComponent::highlightColourId, 0xFFCCCCCC }, { DirectoryContentsDisplayComponent::textColourId, 0xFF000000 },
        // Lasso and keyboard ids by value: the lasso is a template and the keyboard lives in
        // juce_audio_utils, which the framework does not use.
        { 0x1000440 /* LassoComponent::lassoFillColourId */, 0x66DDDDDD }, { 0x1000441 /* LassoComponent::lassoOutlineColourId */, 0x99111111 },
        { 0x1005000 /* MidiKeyboardComponent::whiteNoteColourId */, 0xFFFFFFFF }, { 0x1005001 /* blackNoteColourId */, 0xFF000000 },
        { 0x1005002 /* keySeparatorLineColourId */, 0x66000000 }, { 0x1005003 /* mouseOverKeyOverlayColourId */, 0x80FFFF00 },
        { 0x1005004 /* keyDownOverlayColourId */, 0xFFB6B600 }, { 0x1005005 /* textLabelColourId */, 0xFF000000 },
        { 0x1004000 /* upDownButtonBackgroundColourId */, 0xFFD3D3D3 }, { 0x1004001 /* upDownButtonArrowColourId */, 0xFF000000 },
        { 0x1005006 /* shadowColourId */, 0x4C000000 },
        { CodeEditorComponent::backgroundColourId, 0xFFFFFFFF }, { CodeEditorComponent::highlightColourId, 0xFFCCCCCC },
        { CodeEditorComponent::defaultTextColourId, 0xFF000000 }, { CodeEditorComponent::lineNumberBackgroundId, 0x44999999 },
        { CodeEditorComponent::lineNumberTextId, 0x44000000 },
        { ColourSelector::backgroundColourId, 0xFFE5E5E5 }, { ColourSelector::labelTextColourId, 0xFF000000 },
        { KeyMappingEditorComponent::backgroundColourId, 0x00000000 }, { KeyMappingEditorComponent::textColourId, 0xFF000000 },
        { FileSearchPathListComponent::backgroundColourId, 0xFFFFFFFF },
        { FileChooserDialogBox::titleTextColourId, 0xFF000000 },
    };
    // Handing out a reference is sound because the vector is static and const: it outlives the
    // call and cannot be changed by callers.
    return scheme;
}

LookAndFeelOD::LookAndFeelOD()
{
    // The base class constructor has already run and filled in its own colours, so this loop
    // overrides those ids that the table lists and leaves the rest as V2 set them. Entries are
    // applied in order, so if an id stood in the table twice the later value would hold.
    for (auto& [id, argb] : getColourScheme())
        setColour (id, Colour (argb));
}

LookAndFeelOD::~LookAndFeelOD() = default;

//==============================================================================
void LookAndFeelOD::drawGlassSphere (Graphics& g, float x, float y, float diameter, const Colour& colour, float outlineThickness) noexcept
{
    // The class name in front picks the base version. A plain call with these arguments would find
    // this same method and recurse without end; the other methods that pass on to LookAndFeel_V2
    // need the prefix for the same reason.
    LookAndFeel_V2::drawGlassSphere (g, x, y, diameter, colour, outlineThickness);
}

void LookAndFeelOD::drawGlassPointer (Graphics& g, float x, float y, float diameter, const Colour& colour, float outlineThickness,
                                      int direction) noexcept
{
    LookAndFeel_V2::drawGlassPointer (g, x, y, diameter, colour, outlineThickness, direction);
}

void LookAndFeelOD::drawGlassLozenge (Graphics& g, float x, float y, float width, float height, const Colour& colour,
                                      float outlineThickness, float cornerSize, bool flatOnLeft, bool flatOnRight,
                                      bool flatOnTop, bool flatOnBottom) noexcept
{
    LookAndFeel_V2::drawGlassLozenge (g, x, y, width, height, colour, outlineThickness, cornerSize,
                                      flatOnLeft, flatOnRight, flatOnTop, flatOnBottom);
}

TextLayout LookAndFeelOD::layoutTooltipText (const String& text, Colour colour)
{
    AttributedString s;
    s.setJustification (Justification::centred);
    s.append (text, Font (13.0f, Font::bold), colour);

    TextLayout layout;
    // 400 is the upper limit for a line, not the width of the result: the balanced layout may
    // settle on a narrower one, so that a text which wraps does not end in a very short last line.
    layout.createLayoutWithBalancedLineLengths (s, 400.0f);
    return layout;
}

//==============================================================================
// Buttons
void LookAndFeelOD::drawButtonBackground (Graphics& g, Button& button, const Colour& backgroundColour, bool isHighlighted, bool isDown)
{
    // Passing true counts focus held by a child of the button as well. The saturation factor acts
    // on coloured buttons, while a pure grey has no saturation and comes out the same with either
    // factor. The alpha is multiplied, so a background that was already translucent stays so.
    auto base = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f)
                                .withMultipliedAlpha (button.isEnabled() ? 0.9f : 0.5f);
    // Pressed is tested before highlighted because a button under the mouse can be both, and the
    // stronger change has to win. contrasting() overlays black on a light colour and white on a
    // dark one, so the change stays visible on either.
    if (isDown)
        base = base.contrasting (0.2f);
    else if (isHighlighted)
        base = base.contrasting (0.1f);

    // One less than the button, since the outline starts at 0.5 and its stroke is one pixel wide,
    // half of it on each side. For a width of 80 the path runs from 0.5 to 79.5 and the stroke
    // covers exactly 0 to 80, with nothing clipped.
    const auto w = (float) button.getWidth() - 1.0f;
    const auto h = (float) button.getHeight() - 1.0f;
    if (w <= 0.0f || h <= 0.0f)
        return;

    // Buttons joined in a row or column should look like one piece, so the sides that touch a
    // neighbour matter for the corners below.
    const bool left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const bool top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();

    Path outline;
    // The four flags are for top left, top right, bottom left and bottom right. A corner is
    // rounded when neither of the two sides meeting there is connected: a button connected on its
    // right alone keeps round left corners and gets two square right ones.
    outline.addRoundedRectangle (0.5f, 0.5f, w, h, 2.0f, 2.0f,
                                 ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));

    g.setColour (base);
    g.fillPath (outline);
    // Stroked after the fill, as the inner half of the line lies over the filled area. Deriving it
    // from base carries over the focus, pressed and disabled changes made above.
    g.setColour (base.darker (0.3f));
    g.strokePath (outline, PathStrokeType (1.0f));
}

Font LookAndFeelOD::getTextButtonFont (TextButton& button, int buttonHeight)
{
    return LookAndFeel_V2::getTextButtonFont (button, buttonHeight);
}

void LookAndFeelOD::drawToggleButton (Graphics& g, ToggleButton& button, bool isHighlighted, bool isDown)
{
    if (button.hasKeyboardFocus (true))
    {
        g.setColour (button.findColour (TextEditor::focusedOutlineColourId));
        g.drawRect (0, 0, button.getWidth(), button.getHeight());
    }

    // The text size follows the height up to a limit of 12. A button 20 high would give 15 and is
    // held at 12, with a tick area of 13.2; one 12 high gives 9 and 9.9.
    const auto fontSize = jmin (12.0f, (float) button.getHeight() * 0.75f);
    const auto tickWidth = fontSize * 1.1f;

    // The tick area starts 4 pixels in and is centred in the height: for a height of 20 its top is
    // at (20 - 13.2) / 2 = 3.4.
    drawTickBox (g, button, 4.0f, ((float) button.getHeight() - tickWidth) * 0.5f, tickWidth, tickWidth,
                 button.getToggleState(), button.isEnabled(), isHighlighted, isDown);

    // The order counts: setOpacity changes the fill that is current, so a setColour after it would
    // bring the disabled text back to full strength.
    g.setColour (button.findColour (ToggleButton::textColourId));
    g.setFont (fontSize);
    if (! button.isEnabled())
        g.setOpacity (0.5f);

    // A button no wider than its tick box has no room for its text.
    const int textX = (int) tickWidth + 5;
    // With a tick area of 13.2 the text starts at 13 + 5 = 18, just past the area's right edge at
    // 17.2, and a button 100 wide leaves it 80 pixels, with 2 spare at the right.
    const int textW = button.getWidth() - textX - 2;
    if (textW > 0)
        g.drawFittedText (button.getButtonText(), textX, 0, textW, button.getHeight(), Justification::centredLeft, 10);
}

void LookAndFeelOD::changeToggleButtonWidthToFitText (ToggleButton& button)
{
    // Measures with its own size rule, which differs from the one used in drawToggleButton. At a
    // height of 20 both come to 12: the width becomes the text plus 28, while drawing uses 18
    // before the text and 2 after it, leaving 8 to spare. A change to either rule has to be
    // checked against the other.
    const Font font (jmin (15.0f, (float) button.getHeight() * 0.6f));
    const auto tickWidth = jmin (24, button.getHeight());
    // Rounded up, because cutting off the fraction could make the button slightly too narrow for
    // its text. The height is kept as it was, so it must be set before this is called.
    button.setSize ((int) std::ceil (font.getStringWidthFloat (button.getButtonText())) + tickWidth + 8, button.getHeight());
}

void LookAndFeelOD::drawTickBox (Graphics& g, Component& component, float x, float y, float w, float h,
                                 bool ticked, bool isEnabled, bool isHighlighted, bool isDown)
{
    // The sphere takes 70 % of the area's width and the tick is drawn over the larger area, so the
    // tick can reach beyond the sphere. From 13.2 the sphere gets a diameter of 9.24.
    const auto boxSize = w * 0.7f;

    // The tick box takes the colour of text buttons, so setting TextButton::buttonColourId on a
    // component recolours its tick boxes too.
    auto colour = component.findColour (TextButton::buttonColourId)
                      .withMultipliedAlpha (isEnabled ? 1.0f : 0.5f)
                      .withMultipliedSaturation (1.3f);
    if (isDown)
        colour = colour.contrasting (0.2f);
    else if (isHighlighted)
        colour = colour.contrasting (0.1f);

    const auto thickness = isEnabled ? ((isDown || isHighlighted) ? 1.1f : 0.5f) : 0.3f;
    // Flush with x at the left but centred in h, which keeps the sphere level with the middle of
    // the text beside it.
    drawGlassSphere (g, x, y + (h - boxSize) * 0.5f, boxSize, colour, thickness);

    if (ticked)
    {
        // The tick is laid out on a grid of 9 units and scaled to the area: at 13.2 by 13.2 the
        // points become (2.2, 4.4), (4.4, 8.8) and (8.8, 0), then shift by x and y. The transform
        // moves the points and not the pen, so the stroke stays 2.5 thick at other sizes.
        Path tick;
        tick.startNewSubPath (1.5f, 3.0f);
        tick.lineTo (3.0f, 6.0f);
        tick.lineTo (6.0f, 0.0f);

        g.setColour (isEnabled ? Colours::black : Colour (0xFF808080));
        g.strokePath (tick, PathStrokeType (2.5f), AffineTransform::scale (w / 9.0f, h / 9.0f).translated (x, y));
    }
}

void LookAndFeelOD::drawDrawableButton (Graphics& g, DrawableButton& button, bool, bool)
{
    // JUCE's DrawableButton holds its images as child components that paint themselves, so what is
    // left to draw here is the caption, and ImageAboveTextLabel is the style that gets one.
    if (button.getStyle() != DrawableButton::ImageAboveTextLabel)
        return;

    // A quarter of the height, but at most 16: a button 40 high gets a caption of 10, drawn from y
    // = 29 so that one pixel stays free below it. The check that follows drops the caption when
    // rounding gives 0 or when the 2 pixel side margins leave no width.
    const int textH = jmin (16, roundToInt ((float) button.getHeight() * 0.25f));
    if (textH <= 0 || button.getWidth() <= 4)
        return;

    g.setFont (Font ((float) textH));
    g.setColour (button.findColour (button.getToggleState() ? DrawableButton::textColourOnId : DrawableButton::textColourId)
                     .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.4f));
    g.drawFittedText (button.getButtonText(), 2, button.getHeight() - textH - 1, button.getWidth() - 4, textH,
                      Justification::centred, 1);
}

//==============================================================================
// Popup menus and the menu bar
void LookAndFeelOD::drawPopupMenuBackground (Graphics& g, int width, int height)
{
    const auto background = findColour (PopupMenu::backgroundColourId);
    // The fill has to come first, or it would wipe out the border. As the border colour is mostly
    // transparent, it blends with this fill.
    g.fillAll (background);
    g.setColour (brighterWithAlpha (background, 0.3f, 0.2f));
    g.drawRect (0, 0, width, height);
}

void LookAndFeelOD::drawPopupMenuItem (Graphics& g, const Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted,
                                       bool isTicked, bool hasSubMenu, const String& text, const String& shortcutKeyText,
                                       const Drawable* icon, const Colour* textColour)
{
    LookAndFeel_V2::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                                       shortcutKeyText, icon, textColour);
}

void LookAndFeelOD::drawPopupMenuSectionHeader (Graphics& g, const Rectangle<int>& area, const String& sectionName)
{
    LookAndFeel_V2::drawPopupMenuSectionHeader (g, area, sectionName);
}

Font LookAndFeelOD::getPopupMenuFont()
{
    // The base class asks for this font when it measures items and when it draws them, so a change
    // here moves both together. Where no standard item height is given, an item comes out at 16 *
    // 1.3, rounded to 21 pixels.
    return Font (16.0f);
}

void LookAndFeelOD::getIdealPopupMenuItemSize (const String& text, bool isSeparator, int standardMenuItemHeight,
                                               int& idealWidth, int& idealHeight)
{
    LookAndFeel_V2::getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
}

void LookAndFeelOD::drawMenuBarBackground (Graphics& g, int width, int height, bool, MenuBarComponent& menuBar)
{
    const auto base = menuBar.findColour (PopupMenu::backgroundColourId).withMultipliedSaturation (0.9f);
    g.fillAll (base);
    g.setColour (base.darker (0.4f));
    // The line is centred on the bottom edge, so of its 2 pixels the upper one falls inside the
    // bar and the lower one is clipped.
    g.drawLine (0.0f, (float) height, (float) width, (float) height, 2.0f);
}

int LookAndFeelOD::getDefaultMenuBarHeight()
{
    return 20;
}

void LookAndFeelOD::drawMenuBarItem (Graphics& g, int width, int height, int itemIndex, const String& itemText, bool isMouseOverItem,
                                     bool isMenuOpen, bool isMouseOverBar, MenuBarComponent& menuBar)
{
    LookAndFeel_V2::drawMenuBarItem (g, width, height, itemIndex, itemText, isMouseOverItem, isMenuOpen, isMouseOverBar, menuBar);
}

bool LookAndFeelOD::shouldPopupMenuScaleWithTargetComponent (const PopupMenu::Options&)
{
    // Menus keep their normal size even when the component they are opened from is scaled by a
    // transform.
    return false;
}

//==============================================================================
// Alert windows
AlertWindow* LookAndFeelOD::createAlertWindow (const String& title, const String& message, const String& button1, const String& button2,
                                               const String& button3, MessageBoxIconType iconType, int numButtons,
                                               Component* associatedComponent)
{
    return LookAndFeel_V2::createAlertWindow (title, message, button1, button2, button3, iconType, numButtons, associatedComponent);
}

void LookAndFeelOD::drawAlertBox (Graphics& g, AlertWindow& alert, const Rectangle<int>& textArea, TextLayout& layout)
{
    LookAndFeel_V2::drawAlertBox (g, alert, textArea, layout);
}

Array<int> LookAndFeelOD::getWidthsForTextButtons (AlertWindow&, const Array<TextButton*>& buttons)
{
    // The result must have one entry for each button, in the same order, as the caller pairs them
    // by index. That is why a null pointer still adds a width, the minimum of 60, instead of being
    // skipped. Buttons of 45 and 90 pixels give 60 and 90.
    Array<int> widths;
    for (auto* b : buttons)
        widths.add (jmax (60, b != nullptr ? b->getWidth() : 0));
    return widths;
}

int LookAndFeelOD::getAlertWindowButtonHeight()  { return LookAndFeel_V2::getAlertWindowButtonHeight(); }
Font LookAndFeelOD::getAlertWindowTitleFont()    { return LookAndFeel_V2::getAlertWindowTitleFont(); }
Font LookAndFeelOD::getAlertWindowMessageFont()  { return LookAndFeel_V2::getAlertWindowMessageFont(); }
Font LookAndFeelOD::getAlertWindowFont()         { return LookAndFeel_V2::getAlertWindowFont(); }

//==============================================================================
// Scroll bars, trees, progress bars, shapes
bool LookAndFeelOD::areScrollbarButtonsVisible()
{
    return LookAndFeel_V2::areScrollbarButtonsVisible();
}

void LookAndFeelOD::drawScrollbar (Graphics& g, ScrollBar& bar, int x, int y, int width, int height, bool isVertical,
                                   int thumbStart, int thumbSize, bool, bool)
{
    // Half of the full thickness, which is more than half of the inset shapes. JUCE limits a
    // corner to half the shape's size, so the ends come out fully round: at 16 thick the radius is
    // 8 and the track, 12 wide, uses 6.
    const auto corner = (float) (isVertical ? width : height) * 0.5f;
    // Takes off the 2 pixel margin on both sides and stops at 0, so that a bar thinner than 4
    // pixels does not produce a rectangle of negative size: 16 gives 12, and 3 gives 0.
    const auto shrunk = [] (int size) { return size < 4 ? 0.0f : (float) (size - 4); };

    g.setColour (bar.findColour (ScrollBar::backgroundColourId));
    g.fillRoundedRectangle ((float) x + 2.0f, (float) y + 2.0f, shrunk (width), shrunk (height), corner);

    // thumbStart and thumbSize already run along the bar in the component's own coordinates, so
    // neither x nor y is added to them and no margin is taken off. The inset applies across the
    // bar alone, which lines the thumb up with the track.
    const auto thumb = isVertical ? Rectangle<float> ((float) x + 2.0f, (float) thumbStart, shrunk (width), (float) thumbSize)
                                  : Rectangle<float> ((float) thumbStart, (float) y + 2.0f, (float) thumbSize, shrunk (height));
    g.setColour (bar.findColour (ScrollBar::thumbColourId));
    g.fillRoundedRectangle (thumb, corner);
}

Path LookAndFeelOD::getTickShape (float height)   { return LookAndFeel_V2::getTickShape (height); }
Path LookAndFeelOD::getCrossShape (float height)  { return LookAndFeel_V2::getCrossShape (height); }

void LookAndFeelOD::fillTextEditorBackground (Graphics& g, int width, int height, TextEditor& editor)
{
    LookAndFeel_V2::fillTextEditorBackground (g, width, height, editor);
}

void LookAndFeelOD::drawTreeviewPlusMinusBox (Graphics& g, const Rectangle<float>& area, Colour, bool isOpen, bool)
{
    // Setting the lowest bit makes the size odd, which gives the one pixel lines of the sign a
    // true middle. An area of 12 by 12 gives 8.4, rounded to 8 and raised to 9; one of 16 by 16
    // gives 11, which stays.
    const int boxSize = roundToInt (jmin (16.0f, area.getWidth(), area.getHeight()) * 0.7f) | 1;
    const int x = ((int) area.getWidth() - boxSize) / 2 + (int) area.getX();
    const int y = ((int) area.getHeight() - boxSize) / 2 + (int) area.getY();

    g.setColour (Colour (0xE5FFFFFF));
    g.fillRect (x, y, boxSize, boxSize);
    g.setColour (Colour (0x80000000));
    g.drawRect (x, y, boxSize, boxSize);

    // For a box of 9 the arms are 5 long and the middle is pixel 4: they start at (9 - 5) / 2 = 2
    // and cover pixels 2 to 6, leaving two free on either side.
    const int size = boxSize / 2 + 1;
    const int centre = boxSize / 2;
    // The horizontal line belongs to both signs. A closed item gets the vertical one as well and
    // so shows a plus; an open one keeps the minus.
    g.fillRect (x + (boxSize - size) / 2, y + centre, size, 1);
    if (! isOpen)
        g.fillRect (x + centre, y + (boxSize - size) / 2, 1, size);
}

bool LookAndFeelOD::areLinesDrawnForTreeView (TreeView& tree)  { return LookAndFeel_V2::areLinesDrawnForTreeView (tree); }
int LookAndFeelOD::getTreeViewIndentSize (TreeView& tree)      { return LookAndFeel_V2::getTreeViewIndentSize (tree); }

void LookAndFeelOD::drawProgressBar (Graphics& g, ProgressBar& bar, int width, int height, double progress, const String& text)
{
    LookAndFeel_V2::drawProgressBar (g, bar, width, height, progress, text);
}

bool LookAndFeelOD::isProgressBarOpaque (ProgressBar&)
{
    // An opaque component tells JUCE not to paint what lies behind it, so the bar's drawing has to
    // cover its whole area with solid colour. The background colour in the table has full alpha
    // for that; a translucent one would let old pixels show.
    return true;
}

//==============================================================================
// Combo boxes and text editors
void LookAndFeelOD::drawComboBox (Graphics& g, int width, int height, bool, int buttonX, int buttonY, int buttonW, int buttonH,
                                  ComboBox& box)
{
    // Fills the whole area, so it must precede the outline and the arrow.
    g.fillAll (box.findColour (ComboBox::backgroundColourId));

    // The box's own focus only: while its label is edited the label holds it.
    const bool focused = box.isEnabled() && box.hasKeyboardFocus (false);
    g.setColour (box.findColour (focused ? ComboBox::focusedOutlineColourId : ComboBox::outlineColourId));
    // The line is 2 pixels wide and centred on the component's edge, so its outer half is clipped
    // and one pixel remains visible along the sides.
    g.drawRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 2.0f, 2.0f);

    // A disabled box shows no arrow, which together with its plain outline is how it differs from
    // an enabled one here.
    if (! box.isEnabled())
        return;

    // Turned into floats once, so that the fractions below are not lost to integer arithmetic. A
    // button area of 20 by 20 at (80, 0) puts the arrow's tip at (90, 12) and its upper corners at
    // (94, 8) and (86, 8), pointing down.
    const auto bx = (float) buttonX, by = (float) buttonY, bw = (float) buttonW, bh = (float) buttonH;
    Path arrow;
    arrow.addTriangle (bx + bw * 0.5f, by + bh * 0.6f, bx + bw * 0.7f, by + bh * 0.4f, bx + bw * 0.3f, by + bh * 0.4f);
    g.setColour (box.findColour (ComboBox::arrowColourId));
    g.fillPath (arrow);
}

Font LookAndFeelOD::getComboBoxFont (ComboBox& box)  { return LookAndFeel_V2::getComboBoxFont (box); }
void LookAndFeelOD::positionComboBoxText (ComboBox& box, Label& label)  { LookAndFeel_V2::positionComboBoxText (box, label); }

void LookAndFeelOD::drawComboBoxTextWhenNothingSelected (Graphics& g, ComboBox& box, Label& label)
{
    // JUCE draws it in the scheme's text colour at half strength, grey on the
    // boxes' light grey: in the box's own text colour, a little lighter than
    // a chosen item's, it stays readable and apart.
    g.setColour (box.findColour (ComboBox::textColourId).withMultipliedAlpha (0.8f));
    // The font comes from the label's own look-and-feel, which need not be this one, so the hint
    // matches the text the label shows for a chosen item.
    const Font font (label.getLookAndFeel().getLabelFont (label));
    g.setFont (font);
    // Takes the label's border off, so the hint starts where its normal text does. A label smaller
    // than its border leaves an empty area, and then nothing is drawn.
    const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());
    if (area.isEmpty())
        return;
    // As many lines as fit at the font's height, but at least one: an area 20 high with a font of
    // 15 gives 20 / 15, cut to 1, and an area of 10 would give 0, raised to 1. Text too long for
    // that is squeezed down to the label's minimum scale.
    g.drawFittedText (box.getTextWhenNothingSelected(), area, label.getJustificationType(),
                      jmax (1, (int) ((float) area.getHeight() / font.getHeight())), label.getMinimumHorizontalScale());
}

void LookAndFeelOD::drawTextEditorOutline (Graphics& g, int width, int height, TextEditor& editor)
{
    LookAndFeel_V2::drawTextEditorOutline (g, width, height, editor);
}

//==============================================================================
// Windows, call-outs, tooltips
LookAndFeelOD::GlassWindowButton::GlassWindowButton (const String& name, Colour c, const Path& normal, const Path& toggled)
    : Button (name), colour (c), normalShape (normal), toggledShape (toggled)
{
}

void LookAndFeelOD::GlassWindowButton::paintButton (Graphics& g, bool isHighlighted, bool isDown)
{
    // Pressed counts only while the mouse is also over the button, so dragging off it brings back
    // the resting 0.55. Being disabled halves whichever value was chosen, for example 0.55 to
    // 0.275.
    auto alpha = isHighlighted ? (isDown ? 1.0f : 0.8f) : 0.55f;
    if (! isEnabled())
        alpha *= 0.5f;

    // The circle is sized by the shorter side so that it stays round. In a button of 40 by 24 the
    // side is 24 and the diameter 21.6, with its corner at (8 + 1.2, 1.2).
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto side = jmin (w, h);
    auto d = side * 0.9f;
    // Centred along the longer side, inset by 5 % of the shorter one.
    auto x = (w - side) * 0.5f + side * 0.05f;
    auto y = (h - side) * 0.5f + side * 0.05f;

    // The rim runs from light at the bottom to darker at the top. It is a full disc, and the
    // sphere drawn over it leaves a ring 2 pixels wide visible.
    g.setGradientFill (ColourGradient (Colour::greyLevel (0.9f).withAlpha (alpha), 0.0f, y + d,
                                       Colour::greyLevel (0.6f).withAlpha (alpha), 0.0f, y, false));
    g.fillEllipse (x, y, d, d);

    // Moving the corner by 2 and taking 4 off the diameter keeps the centre in place. With the
    // numbers above, the sphere is 17.6 wide at (11.2, 3.2).
    x += 2.0f;
    y += 2.0f;
    d -= 4.0f;
    drawGlassSphere (g, x, y, d, colour.withAlpha (alpha), 1.0f);

    // JUCE's document window switches the maximise button's toggle state on while it is full
    // screen, which selects the second shape. Buttons made with the same path twice look alike in
    // both states.
    const auto& shape = getToggleState() ? toggledShape : normalShape;
    g.setColour (Colours::black.withAlpha (alpha * 0.6f));
    // An offset of 30 % and a size of 40 % put the symbol in the middle of the sphere. Its
    // proportions are kept, so the units in which a shape was built do not matter, only its form.
    g.fillPath (shape, shape.getTransformToScaleToFit (x + d * 0.3f, y + d * 0.3f, d * 0.4f, d * 0.4f, true));
}

void LookAndFeelOD::drawDocumentWindowTitleBar (DocumentWindow& window, Graphics& g, int w, int h, int titleSpaceX, int titleSpaceW,
                                                const Image* icon, bool drawTitleTextOnLeft)
{
    // Comes before the early return, so that a bar with no room for a title is still painted.
    g.fillAll (Colour (0xFF222222));

    // A window narrower than its buttons leaves no title space, and one lower
    // than the bar's margin a bar of no height: what does not fit is left out.
    if (h <= 0 || titleSpaceW <= 0)
        return;

    const Font font ((float) h * 0.65f, Font::bold);
    g.setFont (font);

    // Rounded up, so that the last letter is not cut off by a fraction of a pixel.
    int textW = (int) std::ceil (font.getStringWidthFloat (window.getName()));
    int iconW = 0, iconH = 0;
    if (icon != nullptr && icon->isValid())
    {
        // The icon is as high as the font and keeps its proportions. Multiplying before dividing
        // saves precision in whole numbers: 64 by 32 at a height of 16 gives 64 * 16 / 32 = 32,
        // plus 4 for the gap. The validity check above keeps the divisor from being 0.
        iconH = (int) font.getHeight();
        iconW = icon->getWidth() * iconH / icon->getHeight() + 4;
        // An icon wider than the whole title space would cover the buttons:
        // the title gets the space instead.
        if (iconW > titleSpaceW)
            iconW = 0;
    }

    // From here on textW stands for the icon and the name together, so they are placed as one
    // block; the icon's share is taken off again once it is drawn.
    textW = jmin (titleSpaceW, textW + iconW);
    // Centred on the whole window, not on the title space, then pushed back into that space. With
    // w = 400, a space of 240 from x = 10 and a block of 150, the centre gives 125 to 275; this
    // passes 250, so the block moves to 100. As textW is no more than titleSpaceW, the shift
    // cannot take it left of the space.
    int textX = drawTitleTextOnLeft ? titleSpaceX : jmax (titleSpaceX, (w - textW) / 2);
    if (textX + textW > titleSpaceX + titleSpaceW)
        textX = titleSpaceX + titleSpaceW - textW;

    if (iconW > 0)
    {
        // Opacity applies to the image drawn next and fades the icon of an inactive window. The
        // name's colour is set afterwards, so it is not affected.
        g.setOpacity (window.isActiveWindow() ? 1.0f : 0.6f);
        g.drawImageWithin (*icon, textX, (h - iconH) / 2, iconW, iconH, RectanglePlacement::centred, false);
        textX += iconW;
        textW -= iconW;
    }

    if (textW <= 0)
        return;

    // A title colour set on the window or on this look-and-feel is used as it is, active or not.
    // Otherwise the colour is derived from the window's background: the table's 0xFF363636 gives a
    // grey of about 195 for an active window and about 134 for an inactive one.
    if (window.isColourSpecified (DocumentWindow::textColourId) || isColourSpecified (DocumentWindow::textColourId))
        g.setColour (window.findColour (DocumentWindow::textColourId));
    else
        g.setColour (window.findColour (ResizableWindow::backgroundColourId).contrasting (window.isActiveWindow() ? 0.7f : 0.4f));

    g.drawText (window.getName(), textX, 0, textW, h, Justification::centredLeft, true);
}

Button* LookAndFeelOD::createDocumentWindowButton (int buttonType)
{
    // The shapes are built in a unit square and the thicknesses are fractions of it, as
    // paintButton scales them to the button. The new button is returned as a plain pointer and
    // belongs to the caller.
    Path shape;
    const float thickness = 0.25f;

    if (buttonType == DocumentWindow::closeButton)
    {
        shape.addLineSegment ({ 0.0f, 0.0f, 1.0f, 1.0f }, 0.35f);
        shape.addLineSegment ({ 1.0f, 0.0f, 0.0f, 1.0f }, 0.35f);
        return new GlassWindowButton ("close", Colour (0xFFDD1100), shape, shape);
    }

    if (buttonType == DocumentWindow::minimiseButton)
    {
        shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, thickness);
        return new GlassWindowButton ("minimise", Colour (0xFFAA8811), shape, shape);
    }

    if (buttonType == DocumentWindow::maximiseButton)
    {
        shape.addLineSegment ({ 0.5f, 0.0f, 0.5f, 1.0f }, thickness);
        shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, thickness);

        // Shown while the window is full screen: a bent line open at one corner, with a square
        // overlapping it, like two stacked windows. It uses a grid of its own, about 100 units,
        // which is fine because the shape is scaled to fit.
        Path fullScreen;
        fullScreen.startNewSubPath (45.0f, 100.0f);
        fullScreen.lineTo (0.0f, 100.0f);
        fullScreen.lineTo (0.0f, 0.0f);
        fullScreen.lineTo (100.0f, 0.0f);
        fullScreen.lineTo (100.0f, 45.0f);
        fullScreen.addRectangle (45.0f, 45.0f, 100.0f, 100.0f);
        // Replaces the path with the outline of its 30 unit wide stroke, since paintButton fills
        // shapes and does not stroke them. Filled without this step, the square and the bent line
        // would turn into solid areas.
        PathStrokeType (30.0f).createStrokedPath (fullScreen, fullScreen);
        return new GlassWindowButton ("maximise", Colour (0xFF119911), shape, fullScreen);
    }

    // A type that is none of the three gives null, so a caller must be ready for that.
    return nullptr;
}

void LookAndFeelOD::positionDocumentWindowButtons (DocumentWindow& window, int titleBarX, int titleBarY, int titleBarW, int titleBarH,
                                                   Button* minimiseButton, Button* maximiseButton, Button* closeButton,
                                                   bool positionTitleBarButtonsOnLeft)
{
    LookAndFeel_V2::positionDocumentWindowButtons (window, titleBarX, titleBarY, titleBarW, titleBarH, minimiseButton,
                                                   maximiseButton, closeButton, positionTitleBarButtonsOnLeft);
}

void LookAndFeelOD::drawCallOutBoxBackground (CallOutBox& box, Graphics& g, const Path& path, Image& cachedImage)
{
    // Blurring the shadow is costly, so it is done once and kept in the image that the caller
    // owns. JUCE's call-out box empties that image when its outline changes, which makes the next
    // paint build it again.
    if (cachedImage.isNull())
    {
        // The last argument clears the image to transparent. The shadow covers only part of it,
        // and the rest must not hide what lies behind the box.
        cachedImage = Image (Image::ARGB, box.getWidth(), box.getHeight(), true);
        Graphics shadowGraphics (cachedImage);
        DropShadow (Colours::black.withAlpha (0.7f), 8, { 0, 2 }).drawForPath (shadowGraphics, path);
    }

    // Images are drawn with the opacity of the current colour, so a solid one is set first to show
    // the shadow at the strength it was made with.
    g.setColour (Colours::black);
    g.drawImageAt (cachedImage, 0, 0);

    // The body lies over the shadow at 90 %, so a little of what is behind it shows through. The
    // light edge is stroked last to stay on top.
    g.setColour (Colour::greyLevel (0.23f).withAlpha (0.9f));
    g.fillPath (path);

    g.setColour (Colours::white.withAlpha (0.4f));
    g.strokePath (path, PathStrokeType (1.0f));
}

int LookAndFeelOD::getCallOutBoxBorderSize (const CallOutBox&)
{
    return 4;
}

void LookAndFeelOD::drawTooltip (Graphics& g, const String& text, int width, int height)
{
    LookAndFeel_V2::drawTooltip (g, text, width, height);
}

//==============================================================================
// Sliders
void LookAndFeelOD::drawLinearSlider (Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                      float maxSliderPos, const Slider::SliderStyle style, Slider& slider)
{
    g.fillAll (slider.findColour (Slider::backgroundColourId));

    // The styles other than the two bars are drawn in two parts, track first and thumb over it.
    // The rest of this method deals with the bars, which are filled up to the value.
    if (style != Slider::LinearBar && style != Slider::LinearBarVertical)
    {
        drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    const bool enabled = slider.isEnabled();
    // The two factors multiply: an enabled bar keeps 0.9 of its saturation and a disabled one
    // 0.45.
    auto base = slider.findColour (Slider::thumbColourId)
                    .withMultipliedSaturation (enabled ? 1.0f : 0.5f)
                    .withMultipliedSaturation (0.9f);
    if (enabled && (slider.isMouseOverOrDragging() || slider.isMouseButtonDown()))
        base = base.contrasting (0.2f);

    // A horizontal bar grows from the left edge to the value; a vertical one hangs from the value
    // down to the bottom. With y = 0, a height of 100 and a position of 30, the vertical bar
    // covers 30 to 100 and is 70 high.
    const auto bar = style == Slider::LinearBar
                         ? Rectangle<float> ((float) x, (float) y, sliderPos - (float) x, (float) height)
                         : Rectangle<float> ((float) x, sliderPos, (float) width, (float) height - sliderPos);
    const auto lineWidth = enabled ? 0.9f : 0.3f;
    // A bar thinner than its own outline is left out, which is the case at the lowest value; for
    // an enabled slider the limit is 0.9 * 1.1 = 0.99. Written as a negated test, it also returns
    // when a size is not a number, as comparisons with NaN are false.
    if (! (bar.getWidth() > lineWidth * 1.1f && bar.getHeight() > lineWidth * 1.1f))
        return;

    // Shades the bar from top to bottom. The two stops at 0.5 and 0.51 lie so close together that
    // the light middle turns dark almost at once, which gives the sharp line of a glass
    // reflection.
    ColourGradient gradient (base, 0.0f, bar.getY(), base.overlaidWith (Colour (0x070000FF)), 0.0f, bar.getBottom(), false);
    gradient.addColour (0.5, base.overlaidWith (Colour (0x33FFFFFF)));
    gradient.addColour (0.51, base.overlaidWith (Colour (0x110000FF)));
    g.setGradientFill (gradient);
    g.fillRect (bar);

    g.setColour (Colour (0x80000000));
    g.drawRect (bar, lineWidth);
}

void LookAndFeelOD::drawLinearSliderBackground (Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                                float maxSliderPos, const Slider::SliderStyle style, Slider& slider)
{
    LookAndFeel_V2::drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

int LookAndFeelOD::getSliderThumbRadius (Slider& slider)
{
    return LookAndFeel_V2::getSliderThumbRadius (slider);
}

void LookAndFeelOD::drawRotarySlider (Graphics& g, int x, int y, int width, int height, float sliderPos,
                                      float rotaryStartAngle, float rotaryEndAngle, Slider& slider)
{
    // Half of the shorter side less a margin of 2, which leaves room for the outline. An area of
    // 60 by 40 gives 18; one 5 pixels wide gives 2 - 2 = 0 and nothing is drawn.
    const auto radius = (float) jmin (width / 2, height / 2) - 2.0f;
    if (radius <= 0.0f)
        return;
    const auto centreX = (float) x + (float) width * 0.5f;
    const auto centreY = (float) y + (float) height * 0.5f;
    const auto rx = centreX - radius, ry = centreY - radius, rw = radius * 2.0f;
    // sliderPos is the value's share of the range, from 0 to 1. JUCE counts these angles clockwise
    // from the top, so with ends at 1.2 pi and 2.8 pi a position of 0.5 gives 2 pi, straight up.
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const bool enabled = slider.isEnabled();
    const bool hot = enabled && slider.isMouseOverOrDragging();
    // The pointer shapes below are built around (0, 0) and point up. Rotation therefore has to
    // come before the move to the centre; the other way round they would swing about the
    // component's corner.
    const auto toCentre = AffineTransform::rotation (angle).translated (centreX, centreY);

    // withAlpha replaces the alpha stored with the colour, so the 0x7F in the table has no effect
    // here: the fill is drawn at 0.7, or at 1.0 under the mouse.
    g.setColour (enabled ? slider.findColour (Slider::rotarySliderFillColourId).withAlpha (hot ? 1.0f : 0.7f) : Colour (0x80808080));

    // A knob with a radius above 12 has room for a filled arc, a pointer and an outline; a smaller
    // one gets a plain ring with a line.
    if (radius > 12.0f)
    {
        // The hole's size as a share of the whole. At a radius of 18 the arc lies between 12.6 and
        // 18.
        const float proportion = 0.7f;
        Path filled;
        filled.addPieSegment (rx, ry, rw, rw, rotaryStartAngle, angle, proportion);
        g.fillPath (filled);

        // At a radius of 18 the hub has a radius of 3.6 and the tip reaches 18 * 0.7 * 1.1 =
        // 13.86, just past the arc's inner edge at 12.6, so that pointer and arc touch.
        const auto r0 = radius * 0.2f;
        Path pointer;
        pointer.addTriangle (-r0, 0.0f, 0.0f, -radius * proportion * 1.1f, r0, 0.0f);
        pointer.addEllipse (-r0, -r0, r0 * 2.0f, r0 * 2.0f);
        g.fillPath (pointer, toCentre);

        g.setColour (enabled ? slider.findColour (Slider::rotarySliderOutlineColourId) : Colour (0x80808080));
        Path outline;
        // Spans the full travel from start to end, unlike the filled arc, which stops at the
        // value, so the unused part of the range can be seen.
        outline.addPieSegment (rx, ry, rw, rw, rotaryStartAngle, rotaryEndAngle, proportion);
        outline.closeSubPath();
        g.strokePath (outline, PathStrokeType (enabled ? (hot ? 2.0f : 1.2f) : 0.3f));
    }
    else
    {
        Path ring;
        ring.addEllipse (-0.4f * rw, -0.4f * rw, rw * 0.8f, rw * 0.8f);
        // Stroking turns the circle into a ring that can be filled. At a radius of 10 it lies
        // between 7 and 9. The line is added afterwards, as stroking it too would change its
        // shape; it is 4 wide and reaches from the centre to 10.
        PathStrokeType (rw * 0.1f).createStrokedPath (ring, ring);
        ring.addLineSegment ({ 0.0f, 0.0f, 0.0f, -radius }, rw * 0.2f);
        g.fillPath (ring, toCentre);
    }
}

Button* LookAndFeelOD::createSliderButton (Slider& slider, bool isIncrement)
{
    auto* button = new TextButton (isIncrement ? "+" : "-", String());
    // Clicking the button leaves the keyboard focus where it was, for instance in a text box that
    // is being edited.
    button->setWantsKeyboardFocus (false);
    // Read once, when the button is made. The button does not follow a later change of the text
    // box's editable state by itself.
    const bool editable = slider.isTextBoxEditable();
    button->setEnabled (editable);
    button->setVisible (editable);
    return button;
}

Label* LookAndFeelOD::createSliderTextBox (Slider& slider)
{
    auto* label = new SliderLabelComp();
    label->setJustificationType (Justification::centred);
    // Matters on devices with an on-screen keyboard, which then offers digits and a decimal point.
    label->setKeyboardType (TextInputTarget::decimalKeyboard);

    // In the bar styles the value is shown on top of the bar, so the label gets a transparent
    // background there and its editor one of 70 %, which lets the bar show through.
    const bool bar = slider.getSliderStyle() == Slider::LinearBar || slider.getSliderStyle() == Slider::LinearBarVertical;
    // The colours are copied into the label, both for its own text and for the editor it opens. A
    // colour set on the slider later reaches a newly made label, not this one.
    label->setColour (Label::textColourId, slider.findColour (Slider::textBoxTextColourId));
    label->setColour (Label::backgroundColourId, bar ? Colours::transparentBlack : slider.findColour (Slider::textBoxBackgroundColourId));
    label->setColour (Label::outlineColourId, slider.findColour (Slider::textBoxOutlineColourId));
    label->setColour (TextEditor::textColourId, slider.findColour (Slider::textBoxTextColourId));
    label->setColour (TextEditor::backgroundColourId, slider.findColour (Slider::textBoxBackgroundColourId).withAlpha (bar ? 0.7f : 1.0f));
    label->setColour (TextEditor::outlineColourId, slider.findColour (Slider::textBoxOutlineColourId));
    label->setColour (TextEditor::highlightColourId, slider.findColour (Slider::textBoxHighlightColourId));
    label->setFont (label->getFont().withHeight (12.0f));
    return label;
}

//==============================================================================
// Tab bars
int LookAndFeelOD::getTabButtonSpaceAroundImage()        { return LookAndFeel_V2::getTabButtonSpaceAroundImage(); }
int LookAndFeelOD::getTabButtonOverlap (int tabDepth)    { return LookAndFeel_V2::getTabButtonOverlap (tabDepth); }

void LookAndFeelOD::drawTabButton (TabBarButton& button, Graphics& g, bool isMouseOver, bool isMouseDown)
{
    LookAndFeel_V2::drawTabButton (button, g, isMouseOver, isMouseDown);
}

Font LookAndFeelOD::getTabButtonFont (TabBarButton&, float height)
{
    return Font (height);
}

void LookAndFeelOD::drawTabButtonText (TabBarButton& button, Graphics& g, bool isMouseOver, bool isMouseDown)
{
    // length runs along the text and depth across it. On a vertical bar the text is turned, so the
    // two are swapped: a tab area of 30 by 100 gives a length of 100 and a depth of 30.
    auto area = button.getTextArea().toFloat();
    auto length = area.getWidth();
    auto depth = area.getHeight();
    if (button.getTabbedButtonBar().isVertical())
        std::swap (length, depth);

    // The size is taken from the depth directly, 18 for a depth of 30, without asking
    // getTabButtonFont. The underline marks the tab that has the keyboard focus itself.
    Font font (depth * 0.6f);
    font.setUnderline (button.hasKeyboardFocus (false));

    AffineTransform t;
    // The text is laid out from (0, 0) and then turned and moved onto the tab. On the left it is
    // turned a quarter anticlockwise and starts at the bottom left corner, reading upwards; on the
    // right it is turned clockwise and starts at the top right, reading downwards.
    switch (button.getTabbedButtonBar().getOrientation())
    {
        case TabbedButtonBar::TabsAtLeft:   t = t.rotated (MathConstants<float>::pi * -0.5f).translated (area.getX(), area.getBottom()); break;
        case TabbedButtonBar::TabsAtRight:  t = t.rotated (MathConstants<float>::pi * 0.5f).translated (area.getRight(), area.getY()); break;
        case TabbedButtonBar::TabsAtTop:
        case TabbedButtonBar::TabsAtBottom: t = t.translated (area.getX(), area.getY()); break;
        default: break;
    }

    Colour colour;
    if (button.isFrontTab() && (button.isColourSpecified (TabbedButtonBar::frontTextColourId)
                                || isColourSpecified (TabbedButtonBar::frontTextColourId)))
        colour = findColour (TabbedButtonBar::frontTextColourId);
    else if (button.isColourSpecified (TabbedButtonBar::tabTextColourId) || isColourSpecified (TabbedButtonBar::tabTextColourId))
        colour = findColour (TabbedButtonBar::tabTextColourId);
    else
        colour = button.getTabBackgroundColour().contrasting();

    const auto alpha = button.isEnabled() ? ((isMouseOver || isMouseDown) ? 1.0f : 0.8f) : 0.3f;
    g.setColour (colour.withMultipliedAlpha (alpha));
    g.setFont (font);
    // Affects what is drawn after it and stays on this context, so the text must come next, and
    // anything added later in this method would be turned as well.
    g.addTransform (t);
    // One line for each 12 pixels of depth, at least one: a depth of 30 allows 2, and a depth of
    // 10 would give 0 and is raised to 1.
    g.drawFittedText (button.getButtonText().trim(), 0, 0, (int) length, (int) depth, Justification::centred,
                      jmax (1, ((int) depth) / 12));
}

void LookAndFeelOD::drawTabAreaBehindFrontButton (TabbedButtonBar& bar, Graphics& g, int w, int h)
{
    LookAndFeel_V2::drawTabAreaBehindFrontButton (bar, g, w, h);
}

Button* LookAndFeelOD::createTabBarExtrasButton()
{
    // The pale disc reaches 10 units beyond the badge on each side and so shows as a ring around
    // it. It also shows through the cross cut out of the badge.
    Path disc;
    disc.addEllipse (-10.0f, -10.0f, 120.0f, 120.0f);
    DrawablePath light;
    light.setPath (disc);
    light.setFill (Colour (0x99FFFFFF));

    Path badgePath;
    badgePath.addEllipse (0.0f, 0.0f, 100.0f, 100.0f);
    // A cross in three pieces that meet at their edges without overlapping: a bar from 43 to 57
    // and two stubs above and below it.
    badgePath.addRectangle (22.0f, 43.0f, 56.0f, 14.0f);
    badgePath.addRectangle (43.0f, 22.0f, 14.0f, 21.0f);
    badgePath.addRectangle (43.0f, 57.0f, 14.0f, 21.0f);
    // With the even-odd rule an area covered twice is a hole, which is how the cross is cut out of
    // the circle. Two whole bars crossing would cover their middle three times and fill it again,
    // hence the three pieces.
    badgePath.setUsingNonZeroWinding (false);
    DrawablePath badge;
    badge.setPath (badgePath);

    // A composite deletes the children it holds.
    const auto composite = [&] (Colour badgeColour)
    {
        // Changes the shared badge and then copies it, so each composite keeps its own colour. The
        // disc is added first because later children are drawn on top.
        badge.setFill (badgeColour);
        auto image = std::make_unique<DrawableComposite>();
        image->addAndMakeVisible (light.createCopy().release());
        image->addAndMakeVisible (badge.createCopy().release());
        return image;
    };
    const auto normal = composite (Colour (0x59000000));
    const auto over = composite (Colour (0xCC000000));

    auto* button = new DrawableButton ("tabs", DrawableButton::ImageFitted);
    // The button makes its own copies of the drawables, so the two composites may be deleted when
    // this method ends. The null means there is no separate image for the pressed state.
    button->setImages (normal.get(), over.get(), nullptr);
    return button;
}

//==============================================================================
// File browsers, property panels, tables, toolbars and small parts
void LookAndFeelOD::drawFileBrowserRow (Graphics& g, int width, int height, const File&, const String& filename, Image* icon,
                                        const String& fileSizeDescription, const String& fileTimeDescription, bool isDirectory,
                                        bool isItemSelected, int, DirectoryContentsDisplayComponent& list)
{
    // The list interface is not a Component itself, but the class behind it normally is. The cast
    // reaches colours set on that list; if it fails, this look-and-feel's own colours are used.
    auto* listComponent = dynamic_cast<Component*> (&list);
    const auto colourOf = [&] (int id) { return listComponent != nullptr ? listComponent->findColour (id) : findColour (id); };

    if (isItemSelected)
        g.fillAll (colourOf (DirectoryContentsDisplayComponent::highlightColourId));

    // Sets full opacity for the icon. Without it the icon would be drawn with the opacity of
    // whatever colour came before, such as the row's highlight.
    g.setColour (Colours::black);
    const Rectangle<float> iconArea (2.0f, 2.0f, 28.0f, (float) height - 4.0f);
    // Large icons are shrunk to fit the area, while small ones keep their size instead of being
    // blown up and blurred.
    const auto placement = RectanglePlacement::centred | RectanglePlacement::onlyReduceInSize;
    // A missing or invalid icon is replaced by the default picture for a folder or a document.
    // Either may be null, and then the space stays empty while the name keeps its place.
    if (icon != nullptr && icon->isValid())
        g.drawImage (*icon, iconArea, placement);
    else if (auto* d = isDirectory ? getDefaultFolderImage() : getDefaultDocumentFileImage())
        d->drawWithin (g, iconArea, placement, 1.0f);

    g.setColour (colourOf (DirectoryContentsDisplayComponent::textColourId));
    g.setFont ((float) height * 0.7f);

    if (width > 450 && ! isDirectory)
    {
        // The details need room, so they appear in rows wider than 450. At a width of 500 the name
        // runs from 32 to 350, the size from 350 to 392 and the date from 400 to 492. Both are
        // shares of the width, so the columns line up from row to row.
        const auto sizeX = roundToInt ((float) width * 0.7f);
        const auto dateX = roundToInt ((float) width * 0.8f);
        g.drawFittedText (filename, 32, 0, sizeX - 32, height, Justification::centredLeft, 1);

        g.setFont ((float) height * 0.5f);
        g.setColour (Colour (0xFF555555));
        g.drawFittedText (fileSizeDescription, sizeX, 0, dateX - sizeX - 8, height, Justification::centredRight, 1);
        g.drawFittedText (fileTimeDescription, dateX, 0, width - 8 - dateX, height, Justification::centredRight, 1);
    }
    else if (width > 32)
    {
        // Folders and narrow rows give the name all the width after the icon, which ends at 2 + 28
        // = 30.
        g.drawFittedText (filename, 32, 0, width - 32, height, Justification::centredLeft, 1);
    }
}

Button* LookAndFeelOD::createFileBrowserGoUpButton()
{
    return LookAndFeel_V2::createFileBrowserGoUpButton();
}

void LookAndFeelOD::layoutFileBrowserComponent (FileBrowserComponent& browser, DirectoryContentsDisplayComponent* list,
                                                FilePreviewComponent* preview, ComboBox* currentPathBox, TextEditor* filenameBox,
                                                Button* goUpButton)
{
    LookAndFeel_V2::layoutFileBrowserComponent (browser, list, preview, currentPathBox, filenameBox, goUpButton);
}

void LookAndFeelOD::drawPropertyPanelSectionHeader (Graphics& g, const String& name, bool isOpen, int width, int height)
{
    LookAndFeel_V2::drawPropertyPanelSectionHeader (g, name, isOpen, width, height);
}

void LookAndFeelOD::drawPropertyComponentBackground (Graphics& g, int width, int height, PropertyComponent& component)
{
    LookAndFeel_V2::drawPropertyComponentBackground (g, width, height, component);
}

void LookAndFeelOD::drawPropertyComponentLabel (Graphics& g, int width, int height, PropertyComponent& component)
{
    LookAndFeel_V2::drawPropertyComponentLabel (g, width, height, component);
}

Rectangle<int> LookAndFeelOD::getPropertyComponentContentPosition (PropertyComponent& component)
{
    return LookAndFeel_V2::getPropertyComponentContentPosition (component);
}

void LookAndFeelOD::drawTableHeaderBackground (Graphics& g, TableHeaderComponent&)
{
    g.fillAll (Colour (0xFF222222));
}

void LookAndFeelOD::drawTableHeaderColumn (Graphics& g, TableHeaderComponent&, const String& columnName, int, int width, int height,
                                           bool isMouseOver, bool isMouseDown, int columnFlags)
{
    // Pressed is tested before mouse-over, as both can hold at once. A larger amount is lighter: a
    // channel of 34 becomes about 85 at rest, 117 under the mouse and 132 when pressed.
    const auto buttonColour = Colour (0xFF222222).brighter (isMouseDown ? 0.8f : (isMouseOver ? 0.6f : 0.3f));
    const Rectangle<int> bounds (width, height);
    g.setColour (buttonColour);
    g.fillRoundedRectangle (bounds.reduced (2).toFloat(), 2.0f);

    auto textArea = bounds.reduced (4, 0);

    // columnFlags holds several settings as bits, so the two sort directions are masked out
    // instead of compared. A column that is not sorted has neither bit and gets no arrow.
    const bool forwards = (columnFlags & TableHeaderComponent::sortedForwards) != 0;
    const bool backwards = (columnFlags & TableHeaderComponent::sortedBackwards) != 0;
    if (forwards || backwards)
    {
        Path triangle;
        // y grows downwards, so the peak at -0.8 points up for forwards and the one at 0.8 points
        // down. The units do not matter, because the triangle is scaled to fit below.
        triangle.addTriangle (0.0f, 0.0f, 0.5f, forwards ? -0.8f : 0.8f, 1.0f, 0.0f);
        // removeFromRight returns the strip and also shortens textArea, so this has to happen
        // before the name is drawn, or the two would overlap. At a height of 24 the strip is 12
        // wide; less 2 all round it is 8 by 20, and the triangle becomes 8 by 6.4.
        const auto strip = textArea.removeFromRight (jmin (textArea.getWidth(), height / 2)).reduced (2).toFloat();
        g.setColour (Colour (0x99000000));
        g.fillPath (triangle, triangle.getTransformToScaleToFit (strip, true));
    }

    g.setColour (Colour (0xFFCCCCCC));
    g.setFont (Font ((float) height * 0.5f, Font::bold));
    g.drawFittedText (columnName, textArea, Justification::centredLeft, 1);
}

void LookAndFeelOD::paintToolbarBackground (Graphics& g, int width, int height, Toolbar& toolbar)
{
    LookAndFeel_V2::paintToolbarBackground (g, width, height, toolbar);
}

void LookAndFeelOD::paintToolbarButtonLabel (Graphics& g, int x, int y, int width, int height, const String& text,
                                             ToolbarItemComponent& component)
{
    LookAndFeel_V2::paintToolbarButtonLabel (g, x, y, width, height, text, component);
}

void LookAndFeelOD::drawConcertinaPanelHeader (Graphics& g, const Rectangle<int>& area, bool isMouseOver, bool isMouseDown,
                                               ConcertinaPanel& panel, Component& component)
{
    LookAndFeel_V2::drawConcertinaPanelHeader (g, area, isMouseOver, isMouseDown, panel, component);
}

void LookAndFeelOD::drawStretchableLayoutResizerBar (Graphics& g, int w, int h, bool isVerticalBar, bool isMouseOver,
                                                     bool isMouseDragging)
{
    LookAndFeel_V2::drawStretchableLayoutResizerBar (g, w, h, isVerticalBar, isMouseOver, isMouseDragging);
}

void LookAndFeelOD::drawKeymapChangeButton (Graphics& g, int width, int height, Button&, const String& keyDescription)
{
    const auto fill = Colour (0xFF222222);
    const auto area = Rectangle<int> (width, height).toFloat();
    g.setColour (fill);
    g.fillRoundedRectangle (area, 4.0f);
    g.setColour (fill.darker (0.2f));
    g.drawRoundedRectangle (area, 4.0f, 1.0f);

    g.setColour (Colour (0xFFCCCCCC));
    g.setFont ((float) height * 0.6f);
    // An empty description stands for the button that adds a key and is shown as a plus sign. The
    // text keeps 3 pixels free on both sides, so a width of 6 or less leaves it no room.
    if (width > 6)
        g.drawFittedText (keyDescription.isEmpty() ? "+" : keyDescription, 3, 0, width - 6, height, Justification::centred, 1);
}

void LookAndFeelOD::drawLevelMeter (Graphics& g, int width, int height, float level)
{
    LookAndFeel_V2::drawLevelMeter (g, width, height, level);
}

} // namespace juce
