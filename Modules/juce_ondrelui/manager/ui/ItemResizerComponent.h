#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace juce
{

/** The corner grip of an item view that resizes in both directions. It only
    paints: its presses and drags reach the item view, which listens to all
    its descendants and turns them into resize requests. */
class ItemResizerComponent : public Component
{
public:
    ItemResizerComponent();

    static constexpr uint32 activeColour = 0xFFFF922F;

    /** True while some mouse is over the grip, or drags it. */
    bool isActive() const;

    void paint (Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ItemResizerComponent)
};

} // namespace juce
