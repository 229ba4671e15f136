#pragma once

namespace juce
{

/** Owns the panel arrangement: the root column of the main window, every
    panel and every floating window. Panels and windows exist only while the
    program has its main window; without one the manager keeps the layout a
    project brought, so saving that project again keeps it. */
class ShapeShifterManager : public ShapeShifterPanel::Listener
{
public:
    ShapeShifterManager();
    ~ShapeShifterManager() override;

    LUMIVAR_DECLARE_SINGLETON (ShapeShifterManager)

    static constexpr int panelCommandBase = 0x31000;
    static constexpr int layoutCommandBase = 0x32000;

    ShapeShifterContainer rootContainer { ShapeShifterContainer::VERTICAL };
    OwnedArray<ShapeShifterPanel> openPanels;
    OwnedArray<ShapeShifterWindow> openWindows;
    /** Content name to the "View" submenu it is listed in. */
    HashMap<String, String> panelCategories;
    /** The built-in layout, applied when no panel is open at the end of start-up. */
    String defaultLayoutText;

    /** Whether panels may be made: the application's main window exists.
        Replaceable so that window tests can host panels in their own window. */
    std::function<bool()> hasMainWindow;

    /** Brings an open content forward, or opens it: docked when the main
        window's panel area is empty, else floating at (100, 100), 300 x 500. */
    ShapeShifterContent* showContent (const String& contentName);

    ShapeShifterPanel* createPanel (ShapeShifterContent* content, ShapeShifterPanelTab* sourceTab = nullptr);
    void removePanel (ShapeShifterPanel* panel);
    ShapeShifterWindow* showPanelWindow (ShapeShifterPanel* panel, Rectangle<int> bounds);
    void closePanelWindow (ShapeShifterWindow* window, bool doRemovePanel);
    void clearAllPanelsAndWindows();
    /** The engine's name for clearAllPanelsAndWindows. */
    void clearAllPanels()                       { clearAllPanelsAndWindows(); }

    /** "mainLayout" and "windows"; without a main window, the layout last given. */
    var getCurrentLayout();
    /** Replaces the arrangement; anything but an object changes nothing. */
    void loadLayout (var layout);
    /** Applies defaultLayoutText. */
    void loadDefaultLayout();

    /** The panels of the catalogue, numbered from 1, uncategorised first. */
    PopupMenu createViewMenu();
    void handleViewMenuCommand (int commandID);

private:
    /** The layout given while there is no main window. */
    var windowlessLayout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeShifterManager)
};

} // namespace juce
