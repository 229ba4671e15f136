// A native library for scripts, as a user would build one: exported C
// functions taking the call's arguments, the program's logger and string
// pool. Built as a module against the program's JUCE headers; its JUCE
// symbols resolve to the program's own when it is loaded.

#include <juce_core/juce_core.h>

#define SCRIPT_UTIL_TEST_EXPORT extern "C" __attribute__ ((visibility ("default")))

/** An object telling what the call brought: the argument count, the
    arguments, whether the logger and the pool came. Logs one line. */
SCRIPT_UTIL_TEST_EXPORT juce::var scriptUtilTestDescribe (const juce::var::NativeFunctionArgs& a, juce::Logger* logger, juce::StringPool* pool)
{
    auto* o = new juce::DynamicObject();
    o->setProperty ("count", a.numArguments);
    juce::Array<juce::var> args;
    for (int i = 0; i < a.numArguments; ++i)
        args.add (a.arguments[i]);
    o->setProperty ("args", args);
    o->setProperty ("text", "from native");
    o->setProperty ("pooled", pool != nullptr && pool == &juce::StringPool::getGlobalPool());
    if (logger != nullptr)
        logger->writeToLog ("ScriptUtilTestLibrary::described " + juce::String (a.numArguments));
    return juce::var (o);
}

/** The sum of its numeric arguments. */
SCRIPT_UTIL_TEST_EXPORT juce::var scriptUtilTestSum (const juce::var::NativeFunctionArgs& a, juce::Logger*, juce::StringPool*)
{
    double sum = 0;
    for (int i = 0; i < a.numArguments; ++i)
        sum += (double) a.arguments[i];
    return sum;
}
