/*
 * Keeps the crash handler supplied with an up-to-date project snapshot, file paths and restart
 * command, and later sends the files a crash left. init installs the handler, publishes once and
 * starts a timer that refreshes in steps; loads and saves can publish at once through
 * refreshRecoveryState. Both routes go through changedSincePublished, prepareCrashFiles and
 * notePublished, which share the published... members as the record of what the handler holds. The
 * publications counter settles races between the routes: a text made in steps is dropped if
 * another snapshot came first. uploadCrash stands apart and works only from the files given to it.
 */
namespace juce
{

LUMIVAR_IMPLEMENT_SINGLETON (CrashDumpUploader)

namespace
{
    // Atomic because the handler may read it on any thread at any moment.
    std::atomic<OndrelApplication*> hookApplication { nullptr };

    // Signal context: the application's hook must itself be async-signal-safe.
    void forwardCrashToApplication (int)
    {
        // Loaded once into a local, so that the destructor clearing the pointer between test and
        // call cannot turn it into a null call.
        if (auto* app = hookApplication.load())
            app->reservedAppHook();
    }
}

CrashDumpUploader::CrashDumpUploader() = default;

CrashDumpUploader::~CrashDumpUploader()
{
    // The timer stops first so that no refresh starts during teardown. The application pointer is
    // cleared before the hook, so a crash in between finds the hook but nothing to call.
    stopTimer();
    hookApplication = nullptr;
    CrashSignalHandler::setHook (nullptr);
}

void CrashDumpUploader::init (const String& url, const Image& image)
{
    remoteURL = URL (url);
    crashImage = image;

    // A failed installation is only logged; the rest of the setup goes on.
    if (! CrashSignalHandler::install())
        NLOGWARNING ("CrashHandler", "The crash handler could not be installed");

    // Set before the hook that reads it, so the hook has its target from its first possible call.
    hookApplication = OndrelApplication::getOndrelApp();
    CrashSignalHandler::setHook (forwardCrashToApplication);

    // Publishes at once when an engine is ready, instead of leaving the first timer interval
    // without a snapshot.
    refreshRecoveryState();
    startTimer (refreshIntervalMs);
}

//==============================================================================
String CrashDumpUploader::createRecoverySnapshot (Engine& engine)
{
    return ProjectTextMaker::makePlain (engine);
}

// A var refers to its objects by reference, so a plain copy would blank the password in the
// caller's project too; the trip through text creates new objects.
var CrashDumpUploader::withoutSecrets (const var& projectData)
{
    // Deep copy: the report must not alter the caller's data.
    var copy = JSON::parse (JSON::toString (projectData, true));

    // A std::function, because the lambda has to call itself. It descends through objects and
    // arrays and empties the value of every parameter whose controlAddress ends in "/password",
    // keeping the parameter itself.
    std::function<void (var&)> strip = [&strip] (var& node)
    {
        if (auto* obj = node.getDynamicObject())
        {
            if (obj->hasProperty ("parameters"))
                if (auto* params = obj->getProperty ("parameters").getArray())
                    for (auto& p : *params)
                        if (p["controlAddress"].toString().endsWith ("/password"))
                            if (auto* po = p.getDynamicObject())
                                po->setProperty ("value", "");

            for (auto& prop : obj->getProperties())
            {
                // The local var still refers to the same object or array, so what strip changes in
                // it shows up in the tree.
                var child = prop.value;
                strip (child);
            }
        }
        else if (auto* arr = node.getArray())
        {
            for (auto& v : *arr)
                strip (v);
        }
    };

    if (copy.hasProperty ("projectSettings"))
    {
        // ps shares its object with copy, so stripping it changes the result returned below.
        var ps = copy["projectSettings"];
        strip (ps);
    }
    return copy;
}

bool CrashDumpUploader::isAllowedReportAddress (const URL& url)
{
    // Letter case is ignored, and the colon and slashes are part of the test, so a scheme that
    // merely begins with "https" does not pass.
    return url.toString (false).startsWithIgnoreCase ("https://");
}

//==============================================================================
void CrashDumpUploader::timerCallback()
{
    refreshRecoveryStateInSteps();
}

void CrashDumpUploader::republishRecoveryState (const String& projectText, const File& projectFile, std::optional<uint32> textStamp)
{
    if (! MessageManager::existsAndIsCurrentThread())
        return;

    // Does not create the singleton: without one there is no handler state to refresh.
    if (auto* crash = getInstanceWithoutCreating())
        crash->refreshRecoveryState (true, projectText, projectFile, textStamp);
}

void CrashDumpUploader::republishRecoveryStateInSteps()
{
    if (! MessageManager::existsAndIsCurrentThread())
        return;

    if (auto* crash = getInstanceWithoutCreating())
        crash->refreshRecoveryStateInSteps (true);
}

// Any one difference from the record kept by notePublished is enough, and before the first
// publication the answer is yes. The file test can be left out by a caller that brings a new
// snapshot, for which the state of the old file no longer matters.
bool CrashDumpUploader::changedSincePublished (Engine& engine, bool checkSnapshotFile)
{
    auto* gs = GlobalSettings::getInstanceWithoutCreating();
    const int action = gs != nullptr ? (int) gs->actionOnCrash->getValueData() : (int) GlobalSettings::REPORT;

    // A file published as the snapshot and changed, deleted or replaced since
    // no longer holds the project: the tree stands for it from then on.
    const bool snapshotFileChanged = checkSnapshotFile && CrashSignalHandler::isRecoverySnapshotFileChanged();
    if (snapshotFileChanged)
        NLOG ("CrashHandler", engine.getFile().getFileName() << " changed on disk since it was loaded or saved: the crash snapshot is made from the project");

    // A change of the saved form counts whatever made it: the document's
    // mark follows undoable edits only.
    return ! publishedOnce || engine.lastChangeTime.load() != publishedChangeTime || engine.getProjectFormStamp() != publishedFormStamp
        || engine.getFile().getFullPathName() != publishedDocument || action != publishedAction || snapshotFileChanged;
}

void CrashDumpUploader::prepareCrashFiles (Engine& engine)
{
    auto* gs = GlobalSettings::getInstanceWithoutCreating();
    auto* app = OndrelApplication::getOndrelApp();
    const String name = app != nullptr ? app->getApplicationName() : String ("Lumivar");
    const File document = engine.getFile();

    // Order matters: the trace file's place is derived from the recovery file, and
    // applyCrashAction reads both files and crashAction to compose the restart command.
    recoveredFile = getUsableRecoveryFile (CrashSignalHandler::getRecoveryFile (document, name, engine.fileExtension), name);
    traceFile = CrashSignalHandler::getTraceFileFor (recoveredFile);
    crashAction = gs != nullptr ? (int) gs->actionOnCrash->getValueData() : (int) GlobalSettings::REPORT;

    CrashSignalHandler::setCrashFiles (traceFile, recoveredFile);
    applyCrashAction (document);
}

// The stamp is passed in, not read here, because it must describe the text that was published; the
// engine's own stamp may have moved on since.
void CrashDumpUploader::notePublished (Engine& engine, uint32 formStamp)
{
    ++publications;
    publishedChangeTime = engine.lastChangeTime.load();
    publishedFormStamp = formStamp;
    publishedDocument = engine.getFile().getFullPathName();
    publishedAction = crashAction;
    publishedOnce = true;
}

void CrashDumpUploader::refreshRecoveryState (bool force, const String& projectText, const File& projectFile, std::optional<uint32> textStamp)
{
    auto* engine = Engine::mainEngine;
    // While clearing or loading, the tree is only partly there, so the previous snapshot stays in
    // force. This holds for forced calls too.
    if (engine == nullptr || engine->isClearing || engine->isLoadingFile)
        return;

    // Not when the caller hands over what stands for the project now, as a save does.
    const bool givenNow = projectText.isNotEmpty() || projectFile != File();
    if (! changedSincePublished (*engine, ! givenNow) && ! force)
        return;

    prepareCrashFiles (*engine);
    // The snapshot stands for the stamp taken before its text was made: one
    // read after it would count as published what another thread set meanwhile.
    uint32 formStamp = textStamp.value_or (engine->getProjectFormStamp());
    // Sources are tried in order: given text, given file, then a text made now. A file that cannot
    // be published falls through to the last, which brings its own stamp to replace the one taken
    // above.
    if (projectText.isNotEmpty())
        CrashSignalHandler::publishRecoverySnapshot (projectText);
    else if (projectFile == File() || ! CrashSignalHandler::publishRecoverySnapshotOfFile (projectFile))
    {
        const auto made = engine->textMaker.makeNow();
        CrashSignalHandler::publishRecoverySnapshot (made.text);
        formStamp = made.projectStamp;
    }
    // Example: the text holds stamp 41 and another thread moves the project to 42 meanwhile. 41 is
    // recorded, so the next timer pass sees 42 and publishes again.
    notePublished (*engine, formStamp);
}

void CrashDumpUploader::refreshRecoveryStateInSteps (bool force)
{
    auto* engine = Engine::mainEngine;
    if (engine == nullptr || engine->isClearing || engine->isLoadingFile)
        return;
    // A request the engine forgot (it went, or cancelled) answers no more.
    if (makingInSteps && engine->textMaker.isMaking())
        return;
    // Reached with no request pending, or with one the engine dropped; clearing the flag keeps
    // isMakingSnapshot truthful if the function returns below.
    makingInSteps = false;

    if (! changedSincePublished (*engine, true) && ! force)
        return;

    // Paths and restart command take effect now, while the handler keeps the previous snapshot
    // until the new text is ready.
    prepareCrashFiles (*engine);
    // Set before the request because the callback clears it; set afterwards, it would stay true if
    // the callback had already run.
    makingInSteps = true;

    // Remembers the count for the callback: asked at 5, a save in between makes it 6, and the text
    // made in steps is discarded as the older one.
    const auto askedAt = publications;
    std::weak_ptr<int> alive = lifetime;
    engine->textMaker.request ([this, alive, askedAt] (const ProjectTextMaker::Made& made)
    {
        // Must come before any use of a member: lifetime expires with this object, and the
        // captured this would then dangle.
        if (alive.expired())
            return;
        // Cleared before the early return below, so a discarded text does not look like one still
        // being made.
        makingInSteps = false;

        // Fetched again, since the engine may have gone since the request was made.
        auto* e = Engine::mainEngine;
        if (e == nullptr || publications != askedAt)
            return;

        // What the text is the project of, now: its document and options.
        prepareCrashFiles (*e);
        CrashSignalHandler::publishRecoverySnapshot (made.text);
        notePublished (*e, made.projectStamp);
    });
}

File CrashDumpUploader::getUsableRecoveryFile (const File& wanted, const String& appName, const File& dataFolder)
{
    // The signal handler cannot make folders: the whole path exists before
    // anything is published.
    const File folder = wanted.getParentDirectory();
    if (folder.isDirectory() || folder.createDirectory().wasOk())
        return wanted;

    const File fallbackFolder = dataFolder.getChildFile (File::createLegalFileName (appName.isNotEmpty() ? appName : String ("Lumivar")));
    const File fallback = fallbackFolder.getChildFile (wanted.getFileName());
    const bool usable = fallbackFolder.isDirectory() || fallbackFolder.createDirectory().wasOk();

    // This runs with every publication, so without the memory the same message could repeat each
    // second. Only the last folder is remembered: a change from one unusable folder to another and
    // back logs three times.
    if (folder.getFullPathName() != reportedUnusableFolder)
    {
        reportedUnusableFolder = folder.getFullPathName();
        if (usable)
            NLOGWARNING ("CrashHandler", "Cannot create " << folder.getFullPathName() << ", crash files go to " << fallbackFolder.getFullPathName());
        else
            NLOGERROR ("CrashHandler", "Cannot create " << folder.getFullPathName() << " nor " << fallbackFolder.getFullPathName()
                                                      << ", a crash leaves no files");
    }

    // Returned even when its folder could not be made; the error above is then the only sign.
    return fallback;
}

void CrashDumpUploader::applyCrashAction (const File& documentFile)
{
    const String exe = File::getSpecialLocation (File::currentExecutableFile).getFullPathName();

    // A headless run comes back headless.
    auto restart = [&exe] (const File& f)
    {
        // Arguments stay separate list items, so a path with spaces needs no quoting.
        StringArray argv { exe, "-c", f.getFullPathName() };
        if (! Engine::hasMainWindow())
            argv.add ("-headless");
        CrashSignalHandler::setRestartCommand (argv, f);
    };

    // Each branch sets a command, which replaces the one left by an earlier action or document.
    // Reopen for a project that has no file yet matches none of the first three branches and ends
    // with no restart.
    if (crashAction == GlobalSettings::RECOVER)
        restart (recoveredFile);
    else if (crashAction == GlobalSettings::REOPEN && documentFile != File())
        restart (documentFile);
    else if (crashAction == GlobalSettings::REPORT && Engine::hasMainWindow())
        // No window in signal context: a program started for it shows the report.
        CrashSignalHandler::setRestartCommand ({ exe, "-crashreport", traceFile.getFullPathName(), recoveredFile.getFullPathName() }, traceFile);
    else
        CrashSignalHandler::setRestartCommand ({});   // Kill, and Report without a window: no restart
}

//==============================================================================
bool CrashDumpUploader::uploadCrash (const File& trace, const File& recovered)
{
    // Consent is tested before anything is collected, and missing settings count as a refusal.
    auto* gs = GlobalSettings::getInstanceWithoutCreating();
    if (gs == nullptr || ! gs->autoSendCrashLog->boolValue())
        return false;

    if (remoteURL.isEmpty())
    {
        NLOGWARNING ("CrashHandler", "Crash dump upload url has not been assigned");
        return false;
    }

    if (! isAllowedReportAddress (remoteURL))
    {
        NLOGWARNING ("CrashHandler", "Crash reports are only sent over https, not to " << remoteURL.toString (false));
        return false;
    }

    WebServiceRequests::CrashReportFields fields;
    // Spaces become hyphens one for one, so "studio pc" is sent as "studio-pc" and the limit of
    // 255 characters still holds.
    fields.username = SystemStats::getLogonName().substring (0, 255).replace (" ", "-");
    fields.os = SystemStats::getOperatingSystemName().replace (" ", "-");
    fields.version = OndrelApplication::getAppVersion();
    fields.message = description.isEmpty() ? String ("No message") : description;
    fields.email = email;
    // The letter b anywhere in the version marks a beta: true for "1.2.0b3", false for "1.2.0".
    fields.beta = fields.version.containsChar ('b');
    fields.traceFile = trace;

    // The recovered project goes without the dashboard password.
    TemporaryFile cleaned (recovered);
    // The cleaned copy is a temporary file that is deleted when cleaned goes out of scope, so that
    // object has to outlive the request below. If the copy cannot be written, sessionFile stays
    // empty and the report goes without a project; the uncleaned file is not used instead.
    if (recovered.existsAsFile())
    {
        const var data = SafeJSON::parse (recovered.loadFileAsString());
        const auto text = JSON::toString (withoutSecrets (data), false, 15).toStdString();
        if (FileReplacer::replaceWithBytes (cleaned.getFile(), text.data(), text.size()))
            fields.sessionFile = cleaned.getFile();
    }

    if (trace.existsAsFile())
        NLOG ("CrashHandler", "Attaching traceFile " << trace.getFullPathName());
    if (fields.sessionFile.existsAsFile())
        NLOG ("CrashHandler", "Attaching sessionFile " << recovered.getFullPathName());

    int status = 0;
    auto stream = WebServiceRequests::crashReportURL (remoteURL.toString (false), fields)
                      .createInputStream (WebServiceRequests::crashReportOptions (&status));

    // Status starts at 0, so a connection that never got an answer is logged with code 0.
    if (stream == nullptr || status != 200)
    {
        NLOGWARNING ("CrashHandler", "Failed to connect, status code = " << status);
        return false;
    }

    const String answer = stream->readEntireStreamAsString();
    // A status of 200 only says that the service replied; its text decides whether the report was
    // taken. An unrecognised answer counts as failure, so true is returned for a clear acceptance
    // only.
    switch (WebServiceRequests::interpretCrashAnswer (status, answer))
    {
        case WebServiceRequests::CrashAnswer::refused:
            NLOGWARNING ("CrashHandler", "Error during upload : " << answer);
            return false;
        case WebServiceRequests::CrashAnswer::accepted:
            NLOG ("CrashHandler", "Crash log uploaded succesfully");
            return true;
        case WebServiceRequests::CrashAnswer::unrecognised:
        default:
            NLOGWARNING ("CrashHandler", "Unknown message from crash log server " << answer << " (code " << status << ")");
            return false;
    }
}

} // namespace juce
