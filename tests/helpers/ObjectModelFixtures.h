#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "LogCapture.h"

namespace lumivar::test
{

/** A main engine for the length of a test, as the object model expects one. */
struct ScopedMainEngine
{
    ScopedMainEngine()   { juce::Engine::mainEngine = &engine; }
    ~ScopedMainEngine()  = default;

    juce::Engine engine { "Test", ".test" };
};

/** A list's saved form as earlier versions wrote it: each item of "items"
    again under "containers", by its short name. */
inline juce::var withItemsCopiedAsChildren (const juce::var& listForm)
{
    juce::var older = listForm.clone();
    juce::var children = older["containers"].isObject() ? older["containers"] : juce::var (new juce::DynamicObject());
    if (auto* items = older["items"].getArray())
        for (auto& item : *items)
            children.getDynamicObject()->setProperty (item.getProperty ("shortName", juce::toShortName (item["niceName"].toString(), true)).toString(),
                                                      item.clone());
    older.getDynamicObject()->setProperty ("containers", children);
    return older;
}

/** Lines joined with " | ", so a failed comparison shows them. */
inline juce::String joined (const juce::StringArray& lines)
{
    return lines.joinIntoString (" | ");
}

} // namespace lumivar::test
