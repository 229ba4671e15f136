#pragma once

namespace juce
{

/** Owns the panel arrangement: the root column of the main window, every
    panel and every floating window. Panels and windows exist only while the
    program has its main window; without one the manager keeps the layout a
    project brought, so saving that project again keeps it. */
class ShapeShifterManager : public ShapeShifterPanel::Listener,
                            public QueuedNotifier<Parameter::ParameterEvent, CriticalSection>::Listener
{
public:
    ShapeShifterManager();
    ~ShapeShifterManager() override;

    LUMIVAR_DECLARE_SINGLETON (ShapeShifterManager)

    static constexpr int panelCommandBase = 0x31000;
    static constexpr int layoutCommandBase = 0x32000;
    /** The application commands that load the first ten layout files. */
    static constexpr int loadLayoutCommandFirst = 0x9000;
    static constexpr int layoutFileCommandCount = 10;

    ShapeShifterContainer rootContainer { ShapeShifterContainer::VERTICAL };
    OwnedArray<ShapeShifterPanel> openPanels;
    OwnedArray<ShapeShifterWindow> openWindows;
    /** Content name to the "View" submenu it is listed in. */
    HashMap<String, String> panelCategories;
    /** The built-in layout, applied when no panel is open at the end of start-up. */
    String defaultLayoutText;

    /** The panel a dragged panel would be dropped on. */
    ShapeShifterPanel* candidatePanel = nullptr;
    /** While set, headers, tabs and floating windows cannot be dragged. */
    bool panelsLocked = false;
    ShapeShifterContent* fullViewContent = nullptr;
    var layoutBeforeFullView;

    String layoutExtension { "layout" };
    String layoutSubfolder { "layouts" };
    File layoutFolder;
    File lastSessionFile;

    /** Whether panels may be made: the application's main window exists.
        Replaceable so that window tests can host panels in their own window. */
    std::function<bool()> hasMainWindow;

    /** Brings an open content forward, or opens it: docked when the main
        window's panel area is empty, else floating at the content's
        floatingSize (300 x 500 unless it asks for more), where
        getNewWindowBounds puts it. */
    ShapeShifterContent* showContent (const String& contentName);

    ShapeShifterPanel* createPanel (ShapeShifterContent* content, ShapeShifterPanelTab* sourceTab = nullptr);
    void removePanel (ShapeShifterPanel* panel);
    /** Where a panel opened from the menus floats: inside the panel area,
        below the menu bar, cascaded and kept on the screen. */
    Rectangle<int> getNewWindowBounds (Point<int> size) const;
    ShapeShifterWindow* showPanelWindow (ShapeShifterPanel* panel, Rectangle<int> bounds);
    void closePanelWindow (ShapeShifterWindow* window, bool doRemovePanel);
    void clearAllPanelsAndWindows();
    /** The engine's name for clearAllPanelsAndWindows. */
    void clearAllPanels()                       { clearAllPanelsAndWindows(); }

    /** "mainLayout" and "windows"; without a main window, the layout last given. */
    var getCurrentLayout();
    /** Replaces the arrangement; anything but an object changes nothing. */
    void loadLayout (var layout);
    /** Picks the panel under a point on screen as the drop candidate of a dragged panel. */
    ShapeShifterPanel* checkCandidateTargetForPanel (ShapeShifterPanel* dragged, Point<int> screenPoint);
    void setCurrentCandidatePanel (ShapeShifterPanel* panel);
    /** Drops the dragged panel on the candidate; true when tabs moved. */
    bool checkDropOnCandidateTarget (WeakReference<ShapeShifterPanel> dragged);

    /** Only the content and "Inspector" stay; again (or with null), the
        arrangement from before comes back. */
    void toggleTemporaryFullContent (ShapeShifterContent* content);
    void setPanelsLocked (bool locked);

    //==============================================================================
    /** The layouts folder below the user's documents folder, made when missing. */
    void setLayoutFolderAndExtension (const String& extension, const String& subfolder);
    /** The layout files of the folder, by name without extension (String::compare). */
    Array<File> getLayoutFiles() const;
    /** Written through a temporary file, so a failed write keeps the old file. */
    bool saveCurrentLayoutToFile (const File& file);
    void loadLayoutFromFile (const File& file);
    void saveLayoutWithChooser();
    void loadLayoutWithChooser();
    /** "default", or the built-in layout (forced, or when "default" is missing);
        the built-in one writes "default" only when that file does not exist. */
    void loadDefaultLayout (bool forceBuiltIn = false);
    void loadLastSessionLayout();
    /** End of start-up, with no panel open: the built-in layout on a new
        version, else the last session's. A restore that opens nothing falls
        back on the default layout. */
    void restoreLayoutAtStart (const String& lastVersion, const String& currentVersion);
    /** "_lastSession", unless no panel was ever shown (headless). */
    void saveLastSessionLayout();
    File getLayoutFile (const String& name) const;

    /** Registers the ten layout commands; their target lives as long as the manager. */
    void registerLayoutCommands (ApplicationCommandManager& commands);
    ApplicationCommandTarget* getLayoutCommandTarget();
    void getLayoutCommandInfo (CommandID commandID, ApplicationCommandInfo& result) const;
    bool handleLayoutMenuResult (CommandID commandID);

    void newMessage (const Parameter::ParameterEvent& e) override;

    /** The panels of the catalogue, numbered from 1, uncategorised first. */
    PopupMenu createViewMenu();
    void handleViewMenuCommand (int commandID);

private:
    /** The layout given while there is no main window. */
    var windowlessLayout;
    /** Set once a panel was made with the main window: only then is a session worth writing. */
    bool panelsWereShown = false;
    /** The arrangement of the live panels, whatever hasMainWindow says. */
    var takeLiveLayout();
    std::unique_ptr<FileChooser> fileChooser;
    std::unique_ptr<ApplicationCommandTarget> layoutCommands;
    WeakReference<Parameter> fontSizeParameter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeShifterManager)
};

} // namespace juce
