#include <juce_ondrelui/help/HelpBox.h>

namespace juce
{

LUMIVAR_IMPLEMENT_SINGLETON (HelpBox)

/** Feeds the hover steps from every mouse enter and exit of the desktop, so
    each kind of view reports its help id without a handler of its own. */
class HelpBox::HoverTracker : public MouseListener
{
public:
    explicit HoverTracker (HelpBox& b) : box (b) {}

    void mouseEnter (const MouseEvent& e) override  { box.mouseEnteredComponent (e.eventComponent); }
    void mouseExit (const MouseEvent& e) override   { box.mouseLeftComponent (e.eventComponent); }

private:
    HelpBox& box;
};

HelpBox::HelpBox()
    : Thread ("helpThread"),
      localHelpFile (getDefaultLocalHelpFile())
{
}

HelpBox::~HelpBox()
{
    followMouse (false);
    stopDownload();
}

void HelpBox::followMouse (bool shouldFollow)
{
    if (shouldFollow == isFollowingMouse())
        return;

    if (shouldFollow)
    {
        if (! MessageManager::existsAndIsCurrentThread())
            return;

        hoverTracker = std::make_unique<HoverTracker> (*this);
        Desktop::getInstance().addGlobalMouseListener (hoverTracker.get());
    }
    else
    {
        Desktop::getInstance().removeGlobalMouseListener (hoverTracker.get());
        hoverTracker.reset();
    }
}

void HelpBox::stopDownload()
{
    // Never a timed kill: the request is cancelled and the thread ends by itself.
    signalThreadShouldExit();
    {
        const ScopedLock sl (streamLock);
        if (activeStream != nullptr)
            activeStream->cancel();
    }
    waitForThreadToExit (-1);
}

//==============================================================================
void HelpBox::setCurrentHelpID (const String& id)
{
    {
        const SpinLock::ScopedLockType sl (idLock);
        if (currentHelpID == id)
            return;
        currentHelpID = id;
    }
    helpListeners.call ([] (HelpListener& l) { l.helpContentChanged(); });
}

void HelpBox::clearCurrentHelpID (const String& id)
{
    if (id.isEmpty() || id == getCurrentHelpID())
        setCurrentHelpID ({});
}

String HelpBox::getCurrentHelpID() const
{
    const SpinLock::ScopedLockType sl (idLock);
    return currentHelpID;
}

String HelpBox::getNoHelpText (const String& id)
{
    return "No help for " + id + " right now, but you can help me and propose content for this help";
}

String HelpBox::getHelpForID (const String& id) const
{
    if (id.isEmpty())
        return {};

    {
        const ScopedLock sl (dataLock);
        if (auto* o = helpData.getDynamicObject(); o != nullptr && o->hasProperty (id))
            return o->getProperty (id).toString();
    }
    return getNoHelpText (id);
}

String HelpBox::getCurrentHelp() const
{
    return getHelpForID (getCurrentHelpID());
}

var HelpBox::getHelpData() const
{
    const ScopedLock sl (dataLock);
    return helpData;
}

void HelpBox::setHelpData (const var& data)
{
    const ScopedLock sl (dataLock);
    helpData = data;
}

//==============================================================================
void HelpBox::setHelpURL (const URL& prefix)
{
    const ScopedLock sl (dataLock);
    helpURL = prefix.toString (true);
}

URL HelpBox::getHelpURL() const
{
    const ScopedLock sl (dataLock);
    return helpURL.isEmpty() ? URL() : URL (helpURL);
}

void HelpBox::setLocalHelpFile (const File& file)
{
    const ScopedLock sl (dataLock);
    localHelpFile = file;
}

File HelpBox::getLocalHelpFile() const
{
    const ScopedLock sl (dataLock);
    return localHelpFile;
}

File HelpBox::getDefaultLocalHelpFile()
{
    // A folder of our own: the settings folder itself is shared by every program.
    return File::getSpecialLocation (File::userApplicationDataDirectory).getChildFile ("Lumivar").getChildFile ("help.json");
}

//==============================================================================
void HelpBox::loadHelp()
{
    auto* gs = GlobalSettings::getInstanceWithoutCreating();
    const bool updateOnStartup = gs != nullptr && gs->updateHelpOnStartup != nullptr && gs->updateHelpOnStartup->boolValue();

    if (getHelpURL().isEmpty() || ! updateOnStartup)
    {
        loadLocalHelp();
        return;
    }

    {
        const ScopedLock sl (dataLock);
        downloadLanguage = gs->helpLanguage != nullptr ? gs->helpLanguage->getValueDataAsString() : String();
        if (downloadLanguage.isEmpty())
            downloadLanguage = "en";
    }

    // A download of the language before gives way to this one.
    stopDownload();
    startThread();
}

void HelpBox::loadLocalHelp()
{
    const auto file = getLocalHelpFile();
    if (! file.existsAsFile())
        return;

    FileInputStream in (file);
    if (! in.openedOk())
        return;

    setHelpData (SafeJSON::parse (in.readEntireStreamAsString()));
}

void HelpBox::storeDownloadedHelp (const var& data)
{
    const auto file = getLocalHelpFile();
    // Written beside the old file and renamed over it: a failed write keeps the old help.
    if (! ProjectFileWriter::writeJSON (file, data, false).wasWritten())
        NLOG ("Help", "Error saving the help file " << file.getFullPathName() << "\nMaybe it is read-only ?");
}

void HelpBox::run()
{
    String prefix, language;
    {
        const ScopedLock sl (dataLock);
        prefix = helpURL;
        language = downloadLanguage;
    }
    if (prefix.isEmpty())
        return;

    const URL fileURL (prefix + "help_" + language + ".json");
    WebInputStream stream (fileURL, false);
    stream.withExtraHeaders ("Cache-Control: no-cache").withConnectionTimeout (connectionTimeoutMs);
    {
        const ScopedLock sl (streamLock);
        if (threadShouldExit())
            return;
        activeStream = &stream;
    }
    struct Unregister
    {
        HelpBox& box;
        ~Unregister()   { const ScopedLock sl (box.streamLock); box.activeStream = nullptr; }
    } unregister { *this };

    const bool opened = stream.connect (nullptr);
    const int status = stream.getStatusCode();
    if (threadShouldExit())
        return;

    if (status == 200 && opened)
    {
        MemoryOutputStream body;
        char buffer[8192];
        for (;;)
        {
            if (threadShouldExit())
                return;
            const int n = stream.read (buffer, (int) sizeof (buffer));
            if (n <= 0)
                break;
            body.write (buffer, (size_t) n);
        }

        // var::isObject holds for arrays too.
        const var parsed = SafeJSON::parse (body.toUTF8());
        if (parsed.getDynamicObject() != nullptr)
        {
            setHelpData (parsed);
            storeDownloadedHelp (parsed);
        }
        else
        {
            NLOGERROR ("HelpBox", "Error while loading online help, help file is not valid");
            loadLocalHelp();
        }
    }
    else if (status == 200)
    {
        NLOGERROR ("HelpBox", "Error while trying to access to the online help file");
        loadLocalHelp();
    }
    else
    {
        NLOGWARNING ("HelpBox", "Failed to retrieve online help : " << prefix << ", loading local file");
        loadLocalHelp();
    }
}

//==============================================================================
String HelpBox::findHelpIDFor (Component* c)
{
    for (auto* p = c; p != nullptr; p = p->getParentComponent())
    {
        String id;
        if (auto* widget = dynamic_cast<ControllableUI*> (p))
        {
            if (auto* controllable = widget->controllable.get())
                id = controllable->getHelpID();
        }
        else if (auto* view = dynamic_cast<InspectableContentComponent*> (p))
        {
            if (auto* inspectable = view->inspectable.get())
                id = inspectable->getHelpID();
        }
        else if (auto* panel = dynamic_cast<ShapeShifterContentComponent*> (p))
        {
            id = panel->helpID;
        }

        if (id.isNotEmpty())
            return id;
    }
    return {};
}

void HelpBox::mouseEnteredComponent (Component* c)
{
    setCurrentHelpID (findHelpIDFor (c));
}

void HelpBox::mouseLeftComponent (Component* c)
{
    clearCurrentHelpID (findHelpIDFor (c));
}

} // namespace juce
