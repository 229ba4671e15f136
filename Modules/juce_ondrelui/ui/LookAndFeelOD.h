#pragma once

namespace juce
{

/** The framework's one look and feel: V4 with a dark palette, most drawing
    as JUCE's V2 drew it and some designs of our own.

    Every override is one of three kinds; methods not listed keep V4's
    behaviour and are not overridden.
    - "as V2": calls LookAndFeel_V2's version explicitly, so its virtual calls
      reach this class and its colours;
    - "own": our own drawing or sizes.

    | method                                   | kind  |
    |------------------------------------------|-------|
    | drawButtonBackground                     | own   |
    | getTextButtonFont                        | as V2 |
    | drawToggleButton                         | own   |
    | changeToggleButtonWidthToFitText         | own   |
    | drawTickBox                              | own   |
    | drawDrawableButton                       | own   |
    | drawPopupMenuBackground                  | own   |
    | drawPopupMenuItem                        | as V2 |
    | drawPopupMenuSectionHeader               | as V2 |
    | getPopupMenuFont                         | own   |
    | getIdealPopupMenuItemSize                | as V2 |
    | drawMenuBarBackground                    | own   |
    | getDefaultMenuBarHeight                  | own   |
    | drawMenuBarItem                          | as V2 |
    | shouldPopupMenuScaleWithTargetComponent  | own   |
    | createAlertWindow                        | as V2 |
    | drawAlertBox                             | as V2 |
    | getWidthsForTextButtons                  | own   |
    | getAlertWindowButtonHeight               | as V2 |
    | getAlertWindowTitleFont                  | as V2 |
    | getAlertWindowMessageFont                | as V2 |
    | getAlertWindowFont                       | as V2 |
    | areScrollbarButtonsVisible               | as V2 |
    | drawScrollbar                            | own   |
    | getTickShape                             | as V2 |
    | getCrossShape                            | as V2 |
    | fillTextEditorBackground                 | as V2 |
    | drawTreeviewPlusMinusBox                 | own   |
    | areLinesDrawnForTreeView                 | as V2 |
    | getTreeViewIndentSize                    | as V2 |
    | drawProgressBar                          | as V2 |
    | isProgressBarOpaque                      | own   |
    | drawComboBox                             | own   |
    | getComboBoxFont                          | as V2 |
    | positionComboBoxText                     | as V2 |
    | drawComboBoxTextWhenNothingSelected      | own   |
    | drawTextEditorOutline                    | as V2 |
    | drawDocumentWindowTitleBar               | own   |
    | createDocumentWindowButton               | own   |
    | positionDocumentWindowButtons            | as V2 |
    | drawCallOutBoxBackground                 | own   |
    | getCallOutBoxBorderSize                  | own   |
    | drawTooltip                              | as V2 |
    | drawLinearSlider                         | own   |
    | drawLinearSliderBackground               | as V2 |
    | getSliderThumbRadius                     | as V2 |
    | drawRotarySlider                         | own   |
    | createSliderButton                       | own   |
    | createSliderTextBox                      | own   |
    | getTabButtonSpaceAroundImage             | as V2 |
    | getTabButtonOverlap                      | as V2 |
    | drawTabButton                            | as V2 |
    | getTabButtonFont                         | own   |
    | drawTabButtonText                        | own   |
    | drawTabAreaBehindFrontButton             | as V2 |
    | createTabBarExtrasButton                 | own   |
    | drawFileBrowserRow                       | own   |
    | createFileBrowserGoUpButton              | as V2 |
    | layoutFileBrowserComponent               | as V2 |
    | drawPropertyPanelSectionHeader           | as V2 |
    | drawPropertyComponentBackground          | as V2 |
    | drawPropertyComponentLabel               | as V2 |
    | getPropertyComponentContentPosition      | as V2 |
    | drawTableHeaderBackground                | own   |
    | drawTableHeaderColumn                    | own   |
    | paintToolbarBackground                   | as V2 |
    | paintToolbarButtonLabel                  | as V2 |
    | drawConcertinaPanelHeader                | as V2 |
    | drawStretchableLayoutResizerBar          | as V2 |
    | drawKeymapChangeButton                   | own   |
    | drawLevelMeter                           | as V2 |

    Message thread only. */
class LookAndFeelOD : public LookAndFeel_V4
{
public:
    LookAndFeelOD();
    ~LookAndFeelOD() override;

    /** The palette, in the order it is installed: (colour id, ARGB). */
    static const std::vector<std::pair<int, uint32>>& getColourScheme();

    /** V2's glass drawing, shared by the tick box, the title-bar buttons,
        the slider pointers and the progress bar. */
    static void drawGlassSphere (Graphics&, float x, float y, float diameter, const Colour&, float outlineThickness) noexcept;
    static void drawGlassPointer (Graphics&, float x, float y, float diameter, const Colour&, float outlineThickness, int direction) noexcept;
    static void drawGlassLozenge (Graphics&, float x, float y, float width, float height, const Colour&, float outlineThickness,
                                  float cornerSize, bool flatOnLeft, bool flatOnRight, bool flatOnTop, bool flatOnBottom) noexcept;
    /** Tooltips: bold 13, centred, balanced lines at most 400 pixels wide. */
    static TextLayout layoutTooltipText (const String& text, Colour colour);

    /** The glass close, minimise and maximise buttons of title bars. */
    class GlassWindowButton : public Button
    {
    public:
        GlassWindowButton (const String& name, Colour colour, const Path& normalShape, const Path& toggledShape);
        void paintButton (Graphics&, bool isHighlighted, bool isDown) override;

    private:
        Colour colour;
        Path normalShape, toggledShape;
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlassWindowButton)
    };

    /** A slider's text box: the mouse wheel does nothing on it and goes no further. */
    class SliderLabelComp : public Label
    {
    public:
        SliderLabelComp() : Label ({}, {}) {}
        void mouseWheelMove (const MouseEvent&, const MouseWheelDetails&) override {}
    };

    // Buttons
    void drawButtonBackground (Graphics&, Button&, const Colour& backgroundColour, bool isHighlighted, bool isDown) override;
    Font getTextButtonFont (TextButton&, int buttonHeight) override;
    void drawToggleButton (Graphics&, ToggleButton&, bool isHighlighted, bool isDown) override;
    void changeToggleButtonWidthToFitText (ToggleButton&) override;
    void drawTickBox (Graphics&, Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;
    void drawDrawableButton (Graphics&, DrawableButton&, bool isHighlighted, bool isDown) override;

    // Popup menus and the menu bar
    void drawPopupMenuBackground (Graphics&, int width, int height) override;
    void drawPopupMenuItem (Graphics&, const Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted,
                            bool isTicked, bool hasSubMenu, const String& text, const String& shortcutKeyText,
                            const Drawable* icon, const Colour* textColour) override;
    void drawPopupMenuSectionHeader (Graphics&, const Rectangle<int>& area, const String& sectionName) override;
    Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    void drawMenuBarBackground (Graphics&, int width, int height, bool isMouseOverBar, MenuBarComponent&) override;
    int getDefaultMenuBarHeight() override;
    void drawMenuBarItem (Graphics&, int width, int height, int itemIndex, const String& itemText, bool isMouseOverItem,
                          bool isMenuOpen, bool isMouseOverBar, MenuBarComponent&) override;
    bool shouldPopupMenuScaleWithTargetComponent (const PopupMenu::Options&) override;

    // Alert windows
    AlertWindow* createAlertWindow (const String& title, const String& message, const String& button1, const String& button2,
                                    const String& button3, MessageBoxIconType iconType, int numButtons,
                                    Component* associatedComponent) override;
    void drawAlertBox (Graphics&, AlertWindow&, const Rectangle<int>& textArea, TextLayout&) override;
    Array<int> getWidthsForTextButtons (AlertWindow&, const Array<TextButton*>&) override;
    int getAlertWindowButtonHeight() override;
    Font getAlertWindowTitleFont() override;
    Font getAlertWindowMessageFont() override;
    Font getAlertWindowFont() override;

    // Scroll bars, trees, progress bars, shapes
    bool areScrollbarButtonsVisible() override;
    void drawScrollbar (Graphics&, ScrollBar&, int x, int y, int width, int height, bool isVertical,
                        int thumbStart, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    Path getTickShape (float height) override;
    Path getCrossShape (float height) override;
    void fillTextEditorBackground (Graphics&, int width, int height, TextEditor&) override;
    void drawTreeviewPlusMinusBox (Graphics&, const Rectangle<float>& area, Colour backgroundColour,
                                   bool isOpen, bool isMouseOver) override;
    bool areLinesDrawnForTreeView (TreeView&) override;
    int getTreeViewIndentSize (TreeView&) override;
    void drawProgressBar (Graphics&, ProgressBar&, int width, int height, double progress, const String& textToShow) override;
    bool isProgressBarOpaque (ProgressBar&) override;

    // Combo boxes and text editors
    void drawComboBox (Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, ComboBox&) override;
    Font getComboBoxFont (ComboBox&) override;
    void positionComboBoxText (ComboBox&, Label&) override;
    void drawComboBoxTextWhenNothingSelected (Graphics&, ComboBox&, Label&) override;
    void drawTextEditorOutline (Graphics&, int width, int height, TextEditor&) override;

    // Windows, call-outs, tooltips
    void drawDocumentWindowTitleBar (DocumentWindow&, Graphics&, int w, int h, int titleSpaceX, int titleSpaceW,
                                     const Image* icon, bool drawTitleTextOnLeft) override;
    Button* createDocumentWindowButton (int buttonType) override;
    void positionDocumentWindowButtons (DocumentWindow&, int titleBarX, int titleBarY, int titleBarW, int titleBarH,
                                        Button* minimiseButton, Button* maximiseButton, Button* closeButton,
                                        bool positionTitleBarButtonsOnLeft) override;
    void drawCallOutBoxBackground (CallOutBox&, Graphics&, const Path&, Image& cachedImage) override;
    int getCallOutBoxBorderSize (const CallOutBox&) override;
    void drawTooltip (Graphics&, const String& text, int width, int height) override;

    // Sliders
    void drawLinearSlider (Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, const Slider::SliderStyle, Slider&) override;
    void drawLinearSliderBackground (Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                     float maxSliderPos, const Slider::SliderStyle, Slider&) override;
    int getSliderThumbRadius (Slider&) override;
    void drawRotarySlider (Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, Slider&) override;
    Button* createSliderButton (Slider&, bool isIncrement) override;
    Label* createSliderTextBox (Slider&) override;

    // Tab bars
    int getTabButtonSpaceAroundImage() override;
    int getTabButtonOverlap (int tabDepth) override;
    void drawTabButton (TabBarButton&, Graphics&, bool isMouseOver, bool isMouseDown) override;
    Font getTabButtonFont (TabBarButton&, float height) override;
    void drawTabButtonText (TabBarButton&, Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTabAreaBehindFrontButton (TabbedButtonBar&, Graphics&, int w, int h) override;
    Button* createTabBarExtrasButton() override;

    // File browsers, property panels, tables, toolbars and small parts
    void drawFileBrowserRow (Graphics&, int width, int height, const File&, const String& filename, Image* icon,
                             const String& fileSizeDescription, const String& fileTimeDescription, bool isDirectory,
                             bool isItemSelected, int itemIndex, DirectoryContentsDisplayComponent&) override;
    Button* createFileBrowserGoUpButton() override;
    void layoutFileBrowserComponent (FileBrowserComponent&, DirectoryContentsDisplayComponent*, FilePreviewComponent*,
                                     ComboBox* currentPathBox, TextEditor* filenameBox, Button* goUpButton) override;
    void drawPropertyPanelSectionHeader (Graphics&, const String& name, bool isOpen, int width, int height) override;
    void drawPropertyComponentBackground (Graphics&, int width, int height, PropertyComponent&) override;
    void drawPropertyComponentLabel (Graphics&, int width, int height, PropertyComponent&) override;
    Rectangle<int> getPropertyComponentContentPosition (PropertyComponent&) override;
    void drawTableHeaderBackground (Graphics&, TableHeaderComponent&) override;
    void drawTableHeaderColumn (Graphics&, TableHeaderComponent&, const String& columnName, int columnId, int width,
                                int height, bool isMouseOver, bool isMouseDown, int columnFlags) override;
    void paintToolbarBackground (Graphics&, int width, int height, Toolbar&) override;
    void paintToolbarButtonLabel (Graphics&, int x, int y, int width, int height, const String& text,
                                  ToolbarItemComponent&) override;
    void drawConcertinaPanelHeader (Graphics&, const Rectangle<int>& area, bool isMouseOver, bool isMouseDown,
                                    ConcertinaPanel&, Component& panel) override;
    void drawStretchableLayoutResizerBar (Graphics&, int w, int h, bool isVerticalBar, bool isMouseOver,
                                          bool isMouseDragging) override;
    void drawKeymapChangeButton (Graphics&, int width, int height, Button&, const String& keyDescription) override;
    void drawLevelMeter (Graphics&, int width, int height, float level) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelOD)
};

} // namespace juce
