#pragma once

namespace juce
{

/** The process-wide "util" object every expression sees: 53 native functions
    for time and delays, conversions and hashes (ScriptUtilConversions),
    files and processes (ScriptUtilFiles, ScriptUtilProcesses), system
    information, the clipboard, message boxes, the selection and native
    libraries (ReferenceCountedDynamicLibrary). It keeps no state between
    calls; log lines carry the source "ScriptUtil". */
class ScriptUtil : public ScriptTarget
{
public:
    LUMIVAR_DECLARE_SINGLETON (ScriptUtil)

    static constexpr const char* logSource = "ScriptUtil";

    static var getTimeFromScript (const var::NativeFunctionArgs& a);
    static var getTimestampFromScript (const var::NativeFunctionArgs& a);
    static var delayThreadMSFromScript (const var::NativeFunctionArgs& a);
    static var getObjectPropertiesFromScript (const var::NativeFunctionArgs& a);
    static var getObjectMethodsFromScript (const var::NativeFunctionArgs& a);
    static var getIPsFromScript (const var::NativeFunctionArgs& a);
    static var getOSInfosFromScript (const var::NativeFunctionArgs& a);
    static var getAppVersionFromScript (const var::NativeFunctionArgs& a);
    static var getEnvironmentVariableFromScript (const var::NativeFunctionArgs& a);
    static var gotoURLFromScript (const var::NativeFunctionArgs& a);
    static var copyToClipboardFromScript (const var::NativeFunctionArgs& a);
    static var getFromClipboardFromScript (const var::NativeFunctionArgs& a);
    static var showMessageBoxFromScript (const var::NativeFunctionArgs& a);
    static var showOkCancelBoxFromScript (const var::NativeFunctionArgs& a);
    static var showYesNoCancelBoxFromScript (const var::NativeFunctionArgs& a);
    static var getSelectedObjectFromScript (const var::NativeFunctionArgs& a);
    static var getSelectedObjectsCountFromScript (const var::NativeFunctionArgs& a);

    /** Sleeps up to ms milliseconds; on a juce::Thread it waits on the
        thread's wake-up event, so a stop of the thread (which signals, then
        notifies) ends the wait at once. Below 0 waits nothing. */
    static void sleepUnlessStopped (int ms);

protected:
    void initScriptObject (DynamicObject& d) override;

private:
    friend class OnceSingletonHolder<ScriptUtil>;
    ScriptUtil();
    ~ScriptUtil() override = default;

    JUCE_DECLARE_NON_COPYABLE (ScriptUtil)
};

} // namespace juce
