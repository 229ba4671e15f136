#pragma once

namespace juce
{

/** The content of the main window and its menu-bar model: it hosts the panel
    layout, registers the framework's panels and restores a layout at the end
    of start-up. A headless start makes it too, but never sets it up. */
class OndrelMainContentComponent : public Component,
                                   public MenuBarModel
{
public:
    OndrelMainContentComponent();
    ~OndrelMainContentComponent() override;

    /** Made with the window (a headless start shows no tooltips). */
    std::unique_ptr<TooltipWindow> tooltipWindow;

    void paint (Graphics& g) override;
    void resized() override;

    /** Called by the main window once it exists: the panels (a derived
        application registers its own first) and the panel area. */
    virtual void setupPanelsAndCommands();
    /** The last step of start-up: with no panel open, the built-in layout on a
        new version, else the last session's. */
    virtual void afterInit();
    virtual Outliner* createOutliner (const String& contentName);

    StringArray getMenuBarNames() override;
    PopupMenu getMenuForIndex (int topLevelMenuIndex, const String& menuName) override;
    void menuItemSelected (int menuItemID, int topLevelMenuIndex) override;

private:
    /** The single place the look and feel of every window is set (JUCE's own
        is used as long as this sets none). */
    void installLookAndFeel() {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OndrelMainContentComponent)
};

} // namespace juce
