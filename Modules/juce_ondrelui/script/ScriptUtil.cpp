namespace juce
{

LUMIVAR_IMPLEMENT_SINGLETON (ScriptUtil)

namespace
{
    /** Names of the object's properties that pass the test, in order; void
        when the value is no DynamicObject or nothing passes (no empty array). */
    template <typename Test>
    var scriptUtilPropertyNames (const var::NativeFunctionArgs& a, Test&& test)
    {
        if (a.numArguments < 1)
            return {};
        auto* d = a.arguments[0].getDynamicObject();
        if (d == nullptr || a.arguments[0].isArray())
            return {};

        var result;
        for (auto& p : d->getProperties())
            if (test (p.value))
                result.append (p.name.toString());
        return result;
    }

    MessageBoxIconType scriptUtilIconFor (const String& word)
    {
        if (word == "question") return MessageBoxIconType::QuestionIcon;
        if (word == "warning")  return MessageBoxIconType::WarningIcon;
        if (word == "info")     return MessageBoxIconType::InfoIcon;
        return MessageBoxIconType::NoIcon;
    }

    int scriptUtilSelectionCount()
    {
        // The selection belongs to the message thread.
        const ScriptStructureLock treeLock;
        if (! treeLock.lockWasGained() || InspectableSelectionManager::mainSelectionManager == nullptr)
            return 0;
        return InspectableSelectionManager::mainSelectionManager->getSelectedBaseItems().size();
    }
}

ScriptUtil::ScriptUtil()
    : ScriptTarget ("util", this, String())
{
}

void ScriptUtil::initScriptObject (DynamicObject& d)
{
    ScriptTarget::initScriptObject (d);

    using C = ScriptUtilConversions;
    using F = ScriptUtilFiles;
    using P = ScriptUtilProcesses;
    using L = ReferenceCountedDynamicLibrary;

    const std::pair<const char*, var::NativeFunction> functions[] {
        { "getTime", getTimeFromScript },
        { "getTimestamp", getTimestampFromScript },
        { "delayThreadMS", delayThreadMSFromScript },
        { "getFloatFromBytes", C::getFloatFromBytes },
        { "getDoubleFromBytes", C::getDoubleFromBytes },
        { "floatToHexSeq", C::floatToHexSeq },
        { "getInt32FromBytes", C::getInt32FromBytes },
        { "getInt64FromBytes", C::getInt32FromBytes },
        { "doubleToHexSeq", C::doubleToHexSeq },
        { "hexStringToInt", C::hexStringToInt },
        { "toStringFixed", C::toStringFixed },
        { "colorToHex", C::colorToHex },
        { "getObjectProperties", getObjectPropertiesFromScript },
        { "getObjectMethods", getObjectMethodsFromScript },
        { "getIPs", getIPsFromScript },
        { "encodeHMAC_SHA1", C::encodeHMAC_SHA1 },
        { "encodeSHA256", C::encodeSHA256 },
        { "encodeSHA512", C::encodeSHA512 },
        { "toBase64", C::toBase64 },
        { "fromBase64", C::fromBase64 },
        { "fromBase64Bytes", C::fromBase64Bytes },
        { "getDocumentsDirectory", F::getDocumentsDirectory },
        { "getDesktopDirectory", F::getDesktopDirectory },
        { "getCurrentFileDirectory", F::getCurrentFileDirectory },
        { "getCurrentFilePath", F::getCurrentFilePath },
        { "getParentDirectory", F::getParentDirectory },
        { "fileExists", F::fileExists },
        { "getNonExistentFile", F::getNonExistentFile },
        { "getFileName", F::getFileName },
        { "getFilePath", F::getFilePath },
        { "readFile", F::readFile },
        { "writeFile", F::writeFile },
        { "writeBytes", F::writeBytes },
        { "directoryExists", F::directoryExists },
        { "createDirectory", F::createDirectory },
        { "listFiles", F::listFiles },
        { "listDirectories", F::listDirectories },
        { "launchFile", P::launchFile },
        { "killApp", P::killApp },
        { "getOSInfos", getOSInfosFromScript },
        { "getAppVersion", getAppVersionFromScript },
        { "getEnvironmentVariable", getEnvironmentVariableFromScript },
        { "gotoURL", gotoURLFromScript },
        { "copyToClipboard", copyToClipboardFromScript },
        { "getFromClipboard", getFromClipboardFromScript },
        { "showMessageBox", showMessageBoxFromScript },
        { "showOkCancelBox", showOkCancelBoxFromScript },
        { "showYesNoCancelBox", showYesNoCancelBoxFromScript },
        { "getSelectedObject", getSelectedObjectFromScript },
        { "getSelectedObjectsCount", getSelectedObjectsCountFromScript },
        { "loadDynamicLibrary", L::loadFromScript },
        { "unloadDynamicLibrary", L::unloadFromScript },
        { "findFunctionInDynamicLibrary", L::findFunctionFromScript },
    };

    for (auto& [name, f] : functions)
        d.setMethod (name, f);
}

//==============================================================================
var ScriptUtil::getTimeFromScript (const var::NativeFunctionArgs&)
{
    // Single precision, as saved expressions were written against.
    return (double) (float) (Time::getMillisecondCounter() / 1000.0);
}

var ScriptUtil::getTimestampFromScript (const var::NativeFunctionArgs&)
{
    return (int64) (Time::currentTimeMillis() / 1000);
}

var ScriptUtil::delayThreadMSFromScript (const var::NativeFunctionArgs& a)
{
    if (a.numArguments < 1)
        return false;

    // Below 0 would wait forever on the message thread: it waits nothing.
    sleepUnlessStopped (jmax (0, (int) a.arguments[0]));
    return true;
}

void ScriptUtil::sleepUnlessStopped (int ms)
{
    if (ms <= 0)
        return;

    auto* thread = Thread::getCurrentThread();
    if (thread == nullptr)
    {
        Thread::sleep (ms);
        return;
    }

    // A bare exit signal wakes the wait too, not only a stop's notify.
    struct Waker : public Thread::Listener
    {
        explicit Waker (Thread& t) : thread (t)     { thread.addListener (this); }
        ~Waker() override                           { thread.removeListener (this); }
        void exitSignalSent() override              { thread.notify(); }
        Thread& thread;
    } waker (*thread);

    // Other notifications (a queued callback, a changed parameter) wake the
    // wait too: it goes on for what is left.
    const auto end = Time::getMillisecondCounterHiRes() + ms;
    while (! thread->threadShouldExit())
    {
        const auto left = end - Time::getMillisecondCounterHiRes();
        if (left <= 0)
            return;
        thread->wait (jmax (1, (int) std::ceil (left)));
    }
}

//==============================================================================
var ScriptUtil::getObjectPropertiesFromScript (const var::NativeFunctionArgs& a)
{
    const bool includeObjects = a.numArguments < 2 || (bool) a.arguments[1];
    const bool includeValues = a.numArguments < 3 || (bool) a.arguments[2];

    return scriptUtilPropertyNames (a, [=] (const var& v)
    {
        if (v.isObject() || v.isArray())
            return includeObjects;
        return includeValues && ! v.isMethod();
    });
}

var ScriptUtil::getObjectMethodsFromScript (const var::NativeFunctionArgs& a)
{
    return scriptUtilPropertyNames (a, [] (const var& v) { return v.isMethod(); });
}

var ScriptUtil::getIPsFromScript (const var::NativeFunctionArgs&)
{
    StringArray texts;
    for (auto& ip : IPAddress::getAllAddresses (false))
        texts.addIfNotAlreadyThere (ip.toString());
    if (texts.isEmpty())
        return {};

    texts.sort (false);
    var result;
    for (auto& t : texts)
        result.append (t);
    return result;
}

var ScriptUtil::getOSInfosFromScript (const var::NativeFunctionArgs&)
{
    auto* d = new DynamicObject();
    d->setProperty ("name", SystemStats::getOperatingSystemName());
    d->setProperty ("type", (int) SystemStats::getOperatingSystemType());
    d->setProperty ("computerName", SystemStats::getComputerName().substring (0, 127));
    const String language = SystemStats::getUserLanguage();
    d->setProperty ("language", language.isEmpty() ? String ("en") : language);
    d->setProperty ("username", SystemStats::getLogonName().substring (0, 255));
    return var (d);
}

var ScriptUtil::getAppVersionFromScript (const var::NativeFunctionArgs&)
{
    return Engine::getRunningVersionText();
}

var ScriptUtil::getEnvironmentVariableFromScript (const var::NativeFunctionArgs& a)
{
    if (a.numArguments < 1)
        return {};
    return SystemStats::getEnvironmentVariable (a.arguments[0].toString(), {});
}

var ScriptUtil::gotoURLFromScript (const var::NativeFunctionArgs& a)
{
    if (a.numArguments < 1)
        return {};
    // JUCE hands the address to /bin/sh inside quotes, where "$(...)" still
    // runs: the opener gets it as one argument instead.
    return ScriptUtilProcesses::openWithDesktop (a.arguments[0].toString());
}

//==============================================================================
var ScriptUtil::copyToClipboardFromScript (const var::NativeFunctionArgs& a)
{
    StringArray words;
    for (int i = 0; i < a.numArguments; ++i)
        words.add (a.arguments[i].toString());
    const String text = words.joinIntoString (" ");

    const ScriptStructureLock messageThread;
    if (messageThread.lockWasGained())
        SystemClipboard::copyTextToClipboard (text);
    return text;
}

var ScriptUtil::getFromClipboardFromScript (const var::NativeFunctionArgs&)
{
    const ScriptStructureLock messageThread;
    if (! messageThread.lockWasGained())
        return String();
    return SystemClipboard::getTextFromClipboard();
}

var ScriptUtil::showMessageBoxFromScript (const var::NativeFunctionArgs& a)
{
    if (a.numArguments < 2)
        return false;

    const auto icon = scriptUtilIconFor (a.numArguments > 2 ? a.arguments[2].toString() : String());
    const String title = a.arguments[0].toString(), message = a.arguments[1].toString();
    const String button = a.numArguments > 3 ? a.arguments[3].toString() : String();

    // Shown without waiting; headless, the log says it as every box does.
    const ScriptStructureLock messageThread;
    if (messageThread.lockWasGained())
        Engine::showMessage (icon, title, message, button);
    return {};
}

var ScriptUtil::showOkCancelBoxFromScript (const var::NativeFunctionArgs& a)
{
    // Only a running script file could take the answer, and none runs.
    return a.numArguments < 3 ? var (false) : var (0);
}

var ScriptUtil::showYesNoCancelBoxFromScript (const var::NativeFunctionArgs& a)
{
    return a.numArguments < 3 ? var (false) : var (0);
}

var ScriptUtil::getSelectedObjectFromScript (const var::NativeFunctionArgs& a)
{
    // The item lives while the message thread is held.
    const ScriptStructureLock treeLock;
    auto* selection = InspectableSelectionManager::mainSelectionManager;
    if (! treeLock.lockWasGained() || selection == nullptr)
        return {};

    BaseItem* item = nullptr;
    if (a.numArguments < 1)
        item = selection->getFirstSelectedBaseItem();
    else if (const auto items = selection->getSelectedBaseItems(); isPositiveAndBelow ((int) a.arguments[0], items.size()))
        item = items[(int) a.arguments[0]];

    if (item == nullptr)
        return {};
    return item->getScriptObject();
}

var ScriptUtil::getSelectedObjectsCountFromScript (const var::NativeFunctionArgs&)
{
    return scriptUtilSelectionCount();
}

} // namespace juce
