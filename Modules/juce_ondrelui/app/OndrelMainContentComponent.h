#pragma once

namespace juce
{

/** The content of the main window and its menu-bar model: it hosts the panel
    layout, registers the framework's panels and restores a layout at the end
    of start-up. A headless start makes it too, but never sets it up. */
class OndrelMainContentComponent : public Component,
                                   public ApplicationCommandTarget,
                                   public MenuBarModel,
                                   public EngineListener
{
public:
    OndrelMainContentComponent();
    ~OndrelMainContentComponent() override;

private:
    /** The look and feel of every window; declared first so it goes last. */
    std::unique_ptr<LookAndFeelOD> lookAndFeelOD;

public:
    /** Made with the window (a headless start shows no tooltips). */
    std::unique_ptr<TooltipWindow> tooltipWindow;
    /** Made with the window: file dialogs take typing at once. */
    std::unique_ptr<FileDialogKeyboard> fileDialogKeyboard;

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
    /** The File menu's place for a derived application's entries. */
    virtual void addFileMenuItems (PopupMenu&) {}

    ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (Array<CommandID>& commands) override;
    void getCommandInfo (CommandID commandID, ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

    /** Attaches the OpenGL renderer when "Use OpenGL Renderer" is on, else detaches it. */
    virtual void setupOpenGL();
    virtual void setupOpenGLInternal() {}
    virtual void clearOpenGL();
    std::unique_ptr<OpenGLContext> openGLContext;

    /** The overlay over the content while a project loads. */
    std::unique_ptr<ProgressWindow> loadingOverlay;
    void startLoadFile() override;
    void loadFileProgress (float progress) override;
    void endLoadFile() override;
    void fileLoaded() override;
    /** "Show Dashboard on startup" at the end of a load: its dashboard is
        selected (so the open panel shows it), its panel maximised with "Full
        Screen on load"; enabled without a dashboard, a maximised panel comes
        back to the layout from before. */
    void showStartupDashboard (ProjectSettings& settings);

    /** The recent-file ids of the File menu: 100 + the position in "recentFiles". */
    static constexpr int firstRecentFileID = 100;

private:
    /** Commands into the application's command manager, keys from the
        defaults and then the user's mappings. */
    void registerCommands();
    /** The window-mode settings' callbacks, which need the main window. */
    void connectWindowSettings();
    PopupMenu createFileMenu();
    PopupMenu createEditMenu();
    /** Makes the one LookAndFeelOD JUCE's default, for every window. */
    void installLookAndFeel();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OndrelMainContentComponent)
};

} // namespace juce
