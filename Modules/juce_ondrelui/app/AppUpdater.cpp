/*
 * Fetches a JSON description of the online versions, compares it with the running version and
 * posts the outcome to listeners as queued events. checkForUpdates starts the thread, whose run
 * calls checkForUpdate and, when that finds something new, composes the announcement. The check
 * and run leave channel, extension and downloadFileName in members, and downloadUpdate builds its
 * address and target from the last two, so it has to follow an announced update. The download task
 * then calls back progress and finished, where the size test and verifyDownload decide whether
 * DOWNLOAD_FINISHED goes out.
 */
namespace juce
{

LUMIVAR_IMPLEMENT_SINGLETON (AppUpdater)

AppUpdater::AppUpdater()
    : Thread ("appUpdater"),
      progression (std::make_unique<FloatParameter> ("Progression", "The progression of the download", 0.0, 0.0, 1.0))
{
    updateTempFolder = File::getSpecialLocation (File::currentExecutableFile).getParentDirectory().getChildFile ("update_temp");
    currentVersion = OndrelApplication::getAppVersion();
    // With no application version, the engine's own version text stands in, so the comparison in
    // checkForUpdate has something to parse.
    if (currentVersion.isEmpty())
        currentVersion = Engine::getRunningVersionText();

    // A change of channel checks again at once, on the thread that changed it.
    if (auto* gs = GlobalSettings::getInstanceWithoutCreating())
        gs->runUpdateCheck = [this] { run(); };
}

AppUpdater::~AppUpdater()
{
    // The stored callback captures this, so it is removed first: a channel change after
    // destruction would otherwise call run on a dead object.
    if (auto* gs = GlobalSettings::getInstanceWithoutCreating())
        gs->runUpdateCheck = nullptr;

    // The flag raised here is the one the progress callback in checkForUpdate polls, which lets a
    // running request abort before the wait below runs out. The download task goes last, while the
    // listener it calls back is still whole.
    signalThreadShouldExit();
    waitForThreadToExit (5000);
    downloadTask.reset();
}

void AppUpdater::setURLs (const String& versionInfoURL, const String& downloadFolderURL, const String& prefix)
{
    updateURL = versionInfoURL;
    filePrefix = prefix;
    // File names are appended directly to this base, so "host/files" becomes "host/files/". An
    // empty base stays empty instead of turning into "/", because hasAddresses reads emptiness as
    // "check off".
    downloadURLBase = downloadFolderURL.isEmpty() || downloadFolderURL.endsWithChar ('/') ? downloadFolderURL : downloadFolderURL + "/";
}

void AppUpdater::checkForUpdates (bool resetSkipVersion)
{
    if (! hasAddresses())
        return;

    // Clearing the stored version lets run announce a version the user had skipped earlier.
    if (resetSkipVersion)
        setSkipVersion ({});

    startThread();
}

void AppUpdater::setSkipVersion (const String& version)
{
    if (auto* settings = OndrelApplication::getPreferences())
        settings->setValue ("skipVersion", version);
}

String AppUpdater::getSkipVersion()
{
    if (auto* settings = OndrelApplication::getPreferences())
        return settings->getValue ("skipVersion");
    return {};
}

String AppUpdater::getDownloadFileName (const String& version, const String& ext) const
{
    return WebServiceRequests::installerFileName (filePrefix, version, ext);
}

//==============================================================================
bool AppUpdater::checkForUpdate()
{
    if (Engine::mainEngine == nullptr || ! hasAddresses())
        return false;

    // Leftovers of an earlier download go before each check; downloadUpdate creates the folder
    // again when it needs it.
    if (updateTempFolder.isDirectory())
        updateTempFolder.deleteRecursively();

    // Starts at 0, so a request that never got an answer fails the test for 200 below just as an
    // HTTP error does.
    int status = 0;
    // Returning false from the callback aborts the request, so a blocked connection ends soon
    // after the thread is told to exit.
    auto options = WebServiceRequests::updateInfoOptions (&status)
                       .withProgressCallback ([this] (int, int) { return ! threadShouldExit(); });
    auto stream = URL (updateURL).createInputStream (options);

    if (status != 200)
    {
        NLOGWARNING ("AppUpdater", "Failed to connect, status code = " << status);
        return false;
    }

    if (stream == nullptr)
    {
        NLOGERROR ("AppUpdater", "Error while trying to access to the update file");
        return false;
    }

    updateData = SafeJSON::parse (stream->readEntireStreamAsString());
    if (! updateData.isObject())
    {
        NLOGERROR ("AppUpdater", "Error while checking updates, update file is not valid");
        return false;
    }

    // A description marked "testing" ends the check as a failure would: run stops and nothing is
    // announced.
    if ((bool) updateData.getProperty ("testing", false))
        return false;

    auto* gs = GlobalSettings::getInstanceWithoutCreating();
    channel = gs != nullptr ? gs->updateChannel->getValueDataAsString() : String ("stableversion");
    // A channel the description does not carry as an object falls back to the stable one, so the
    // lookups below find an entry whenever the stable one exists.
    if (! updateData[Identifier (channel)].isObject())
        channel = "stableversion";

    const auto current = VersionRecord::fromString (currentVersion);
    auto online = VersionRecord::fromString (updateData[Identifier (channel)]["version"].toString());

    // Beta users get the newer of the two channels: with beta 1.3.0 and stable 1.4.0 online,
    // channel switches to stable and 1.4.0 is offered. The switch must reach the member, since run
    // reads the version and changelog through it.
    if (channel == "betaversion")
    {
        const auto stable = VersionRecord::fromString (updateData["stableversion"]["version"].toString());
        if (online.isOlderThan (stable))
        {
            channel = "stableversion";
            online = stable;
        }
    }

    // An equal version still counts as an update when the chosen channel differs from the
    // engine's: a stable 1.4.0 is offered the beta entry 1.4.0. On the same channel only an older
    // running version qualifies.
    const String engineChannel = Engine::mainEngine != nullptr ? Engine::mainEngine->updateChannel : String ("stableversion");
    updateAvailable = current.isOlderThan (online) || (channel != engineChannel && current == online);
    // True means that the check completed, not that an update exists; that answer is in
    // updateAvailable.
    return true;
}

void AppUpdater::run()
{
    if (! checkForUpdate())
        return;

    // Read only after checkForUpdate, which may have changed both updateData and channel.
    const var data = updateData[Identifier (channel)];
    const String version = data["version"].toString();

    if (! (bool) updateAvailable.getValue())
    {
        NLOG ("AppUpdater", "App is up to date :) (Latest version online : " << version << ")");
        return;
    }

    // Compares the texts exactly, not as version numbers: a stored "1.4" does not skip "1.4.0".
    if (version == getSkipVersion())
    {
        NLOG ("Updater", "New version available but set to skip : " << version);
        return;
    }

    const bool beta = channel == "betaversion";
    const String betaWord = beta ? "BETA " : "";
    auto* app = OndrelApplication::getOndrelApp();
    const String appName = app != nullptr ? app->getApplicationName() : String ("Lumivar");

    auto* e = new AppUpdateEvent (AppUpdateEvent::UPDATE_AVAILABLE);
    e->version = version;
    e->beta = beta;
    e->title = "New " + betaWord + "version available";
    e->message = "A new " + betaWord + "version of " + appName + " is available : " + version
                 + ", do you want to update the app ?\nYou can also deactivate updates in the preferences.";

    auto appendVersion = [] (String& text, const var& entry)
    {
        text << "Version " << entry.getProperty ("version", "1.0.0").toString() << ":\n";
        if (auto* lines = entry["changelog"].getArray())
            for (auto& l : *lines)
                text << l.toString() << "\n";
        text << "\n\n";
    };

    String changelog = "Changes since your version :\n\n";
    appendVersion (changelog, data);

    const auto running = VersionRecord::fromString (currentVersion);
    // Walks from the end and stops at the first entry older than the running version, so it relies
    // on archives being ordered oldest first. With 1.0.0, 1.1.0, 1.2.0, 1.3.0 and 1.2.0 running,
    // it appends 1.3.0 and 1.2.0, then breaks at 1.1.0.
    if (auto* archives = updateData["archives"].getArray())
        for (int i = archives->size(); --i >= 0;)
        {
            const var entry = archives->getReference (i);
            if (VersionRecord::fromString (entry.getProperty ("version", "1.0.0").toString()).isOlderThan (running))
                break;
            appendVersion (changelog, entry);
        }

    e->changelog = changelog;
    // Both members are set before the event is posted, because a listener may answer it by calling
    // downloadUpdate, which reads them.
    extension = updateData.getProperty ("winExtension", "zip").toString();
    downloadFileName = getDownloadFileName (version, extension);
    notifier.addMessage (e);
}

//==============================================================================
File AppUpdater::getDownloadTarget() const
{
    // Archives land in update_temp beside the executable; other file types go to the system's
    // temporary folder.
    if (extension == "zip")
        return updateTempFolder.getChildFile (downloadFileName);

    return File::getSpecialLocation (File::tempDirectory).getChildFile (downloadFileName);
}

void AppUpdater::downloadUpdate()
{
    updateTempFolder.createDirectory();
    downloadTarget = getDownloadTarget();
    if (extension == "zip")
        downloadTarget.deleteFile();

    const String address = downloadURLBase + downloadFileName;
    NLOG ("AppUpdater", "Downloading " << address << "...");

    downloadTask = URL (address).downloadToFile (downloadTarget, URL::DownloadTaskOptions().withListener (this));
    if (downloadTask == nullptr)
    {
        NLOGERROR ("AppUpdater", "Error while downloading " << downloadFileName);
        notifier.addMessage (new AppUpdateEvent (AppUpdateEvent::DOWNLOAD_ERROR));
    }

    notifier.addMessage (new AppUpdateEvent (AppUpdateEvent::DOWNLOAD_STARTED));
}

void AppUpdater::progress (URL::DownloadTask*, int64 downloaded, int64 total)
{
    // An unknown total arrives as zero or less and gives 0 instead of a division by zero. With
    // 250000 of 1000000 bytes, p is 0.25 and the log shows 25.
    const double p = total > 0 ? (double) downloaded / (double) total : 0.0;
    progression->setValue (p);
    notifier.addMessage (new AppUpdateEvent (AppUpdateEvent::DOWNLOAD_PROGRESS));
    NLOG ("AppUpdater", "Progress : " << (int) (p * 100.0));
}

void AppUpdater::finished (URL::DownloadTask* task, bool success)
{
    if (! success || (task != nullptr && task->hadError()))
    {
        NLOGERROR ("AppUpdater", "Error while downloading " << downloadFileName << ",\ntry downloading it directly from the website.\nError code : "
                                 << (task != nullptr ? task->statusCode() : 0));
        notifier.addMessage (new AppUpdateEvent (AppUpdateEvent::DOWNLOAD_ERROR));
        return;
    }

    const File f = task != nullptr ? task->getTargetLocation() : downloadTarget;
    // A transfer can succeed and still deliver something other than the package, such as a short
    // error page. 999999 bytes are refused, 1000000 go on to verification.
    if (! f.existsAsFile() || f.getSize() < minimumDownloadSize)
    {
        NLOGERROR ("AppUpdater", "Wrong file size, try downloading it directly from the website");
        return;
    }

    String error;
    // The virtual call fills error when it refuses, and the file is deleted before listeners hear
    // of it, so none of them can open it.
    if (! verifyDownload (f, error))
    {
        f.deleteFile();
        NLOGERROR ("AppUpdater", error);
        notifier.addMessage (new AppUpdateEvent (AppUpdateEvent::DOWNLOAD_ERROR));
        return;
    }

    // Reached only when an override of verifyDownload accepts the file, since the base version
    // returns false for every download.
    notifier.addMessage (new AppUpdateEvent (AppUpdateEvent::DOWNLOAD_FINISHED, f));
}

bool AppUpdater::verifyDownload (const File& file, String& error)
{
    error = "The downloaded file " + file.getFileName()
            + " cannot be verified as coming from its publisher, it was deleted: download it directly from the website";
    return false;
}

} // namespace juce
