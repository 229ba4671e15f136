#pragma once
#include <juce_ondrelui/juce_ondrelui.h>
#include "../Curve2DKey.h"

namespace juce
{

/** The circle drawn at a key's point: green for the first key, yellow for the
    last, grey between, orange when selected and light blue when preselected.
    Clicking it selects the key. */
class Curve2DKeyHandle : public InspectableContentComponent
{
public:
    explicit Curve2DKeyHandle (Curve2DKey* key);

    Curve2DKey* key;

    Colour getBaseColour();
    void paint (Graphics& g) override;
    void mouseEnter (const MouseEvent& e) override;
    void mouseExit (const MouseEvent& e) override;

    JUCE_DECLARE_NON_COPYABLE (Curve2DKeyHandle)
};

} // namespace juce
