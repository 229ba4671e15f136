#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace juce
{

/** The process-wide source of help texts: it keeps the help id of whatever
    the mouse is over (widgets, item views and panels, the innermost that has
    one), tells its listeners when that id changes, and maps ids to texts
    through a help file. The file is "help.json" in the user's settings folder;
    when a help address is configured, it is downloaded at start-up on
    "helpThread" and stored there. No address is configured by default, so
    nothing is ever fetched unless one is set. */
class HelpBox : public Thread
{
public:
    class HelpListener
    {
    public:
        virtual ~HelpListener() = default;
        /** The current help id changed. */
        virtual void helpContentChanged() {}
    };

    LUMIVAR_DECLARE_SINGLETON (HelpBox)

    /** A private help box; the program uses getInstance. */
    HelpBox();
    ~HelpBox() override;

    /** Listeners hear of a different id only. */
    void setCurrentHelpID (const String& id);
    /** Clears the current id when it is this one; an empty id clears it always. */
    void clearCurrentHelpID (const String& id);
    String getCurrentHelpID() const;

    /** Empty for an empty id; the stored text, or an invitation to write one. */
    String getHelpForID (const String& id) const;
    String getCurrentHelp() const;
    static String getNoHelpText (const String& id);

    /** Downloads the help when an address is set and "Update help on startup"
        is on, otherwise reads the local file. */
    void loadHelp();
    /** Reads the local file; a missing or unreadable one keeps the help as it is. */
    void loadLocalHelp();

    /** The address prefix of the online help files ("help_" + language +
        ".json" follows it); empty turns the download off. */
    void setHelpURL (const URL& prefix);
    URL getHelpURL() const;

    /** Where the help is read from and stored. */
    void setLocalHelpFile (const File& file);
    File getLocalHelpFile() const;
    static File getDefaultLocalHelpFile();

    /** The parsed help, void before any was read. */
    var getHelpData() const;

    /** Shown by the help panel while the mouse is over nothing with a help id. */
    String defaultHelpID;

    /** The help id the mouse reports over c: that of the innermost widget,
        item view or panel around it that has one; empty when none has. */
    static String findHelpIDFor (Component* c);
    /** The hover steps: the mouse entered or left c. */
    void mouseEnteredComponent (Component* c);
    void mouseLeftComponent (Component* c);

    /** Feeds the hover steps from every mouse enter and exit of the desktop;
        the application turns it on with its main window. A desktop listener
        makes JUCE poll the mouse ten times a second, which a run without a
        window (no mouse to follow) is spared. Message thread. */
    void followMouse (bool shouldFollow);
    bool isFollowingMouse() const noexcept         { return hoverTracker != nullptr; }

    void addHelpListener (HelpListener* l)         { helpListeners.add (l); }
    void removeHelpListener (HelpListener* l)      { helpListeners.remove (l); }

    static constexpr int connectionTimeoutMs = 2000;

private:
    void run() override;
    void stopDownload();
    void setHelpData (const var& data);
    void storeDownloadedHelp (const var& data);

    class HoverTracker;

    mutable CriticalSection dataLock;   // helpData, helpURL, localHelpFile, downloadLanguage
    var helpData;
    String helpURL;   // kept as text: assigning an empty URL copies a null block (undefined)
    File localHelpFile;
    String downloadLanguage { "en" };

    mutable SpinLock idLock;
    String currentHelpID;

    CriticalSection streamLock;     // activeStream, taken after the exit flag is set
    WebInputStream* activeStream = nullptr;

    SafeListenerList<HelpListener, true> helpListeners;
    std::unique_ptr<HoverTracker> hoverTracker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpBox)
};

} // namespace juce
