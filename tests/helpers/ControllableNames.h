#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace lumivar::test
{

/** The names of count controllables of cc in their order, from the one named first (none when it is missing). */
inline juce::StringArray controllableNamesFrom (juce::ControllableContainer& cc, const juce::String& first, int count)
{
    juce::StringArray all;
    for (auto* c : cc.controllables)
        all.add (c->niceName);
    const int start = all.indexOf (first);
    juce::StringArray out;
    for (int i = start; start >= 0 && i < start + count && i < all.size(); ++i)
        out.add (all[i]);
    return out;
}

} // namespace lumivar::test
