#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** The console's one-shot bulk tools, gathered in one object that the engine
    adds after its managers. Only its place in the tree exists so far. */
class Assistant : public juce::BaseItem
{
public:
    Assistant();
    ~Assistant() override;

    LUMIVAR_DECLARE_SINGLETON (Assistant)

    juce::String getTypeString() const override     { return "Assistant"; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Assistant)
};
