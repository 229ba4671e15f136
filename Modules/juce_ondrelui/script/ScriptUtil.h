#pragma once

namespace juce
{

/** The process-wide "util" object every expression sees: time and delays,
    conversions, files and system services as native functions. It keeps no
    state between calls. */
class ScriptUtil : public ScriptTarget
{
public:
    LUMIVAR_DECLARE_SINGLETON (ScriptUtil)

    static var getTimeFromScript (const var::NativeFunctionArgs& a);
    static var getTimestampFromScript (const var::NativeFunctionArgs& a);
    static var delayThreadMSFromScript (const var::NativeFunctionArgs& a);

    /** Sleeps up to ms milliseconds, waking early when the calling thread is
        asked to stop, so a stopping expression is never held by its delay. */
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
