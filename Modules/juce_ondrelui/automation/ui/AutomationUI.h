#pragma once

#include "AutomationUIKeys.h"
#include "AutomationUILayer.h"

namespace juce
{

/** The graphical editor of one automation: positions left to right, values
    bottom to top. Behind the key area a cached value grid; in front of it the
    value band with the freehand stroke, and the blue cursor dot at the current
    position and value.

    Refreshes are requested from events and run once per tick of UI timer 0,
    however many requests came in; the cursor is moved by setting its bounds,
    never by repainting the timeline. */
class AutomationUI : public Component,
                     public UITimerTarget
{
public:
    explicit AutomationUI (Automation* automation);
    ~AutomationUI() override;

    std::unique_ptr<AutomationUIKeys> keys;
    AutomationUILayer overlayLayer { *this, AutomationUILayer::overlay };
    AutomationUILayer backgroundLayer { *this, AutomationUILayer::background };
    AutomationUILayer cursorLayer { *this, AutomationUILayer::cursor };

    bool keysNeedRepaint = true;
    bool overlayNeedsRepaint = true;
    Point<int> lastCursorPos { -1, -1 };
    int valueY = 0;

    static const Colour cursorColour;
    static constexpr int cursorSize = 6;

    /** Marks what the next refresh repaints; a mark already set stays set. */
    void requestRefresh (bool keysRepaint, bool overlayRepaint);
    void paintLayer (int layerId, Graphics& g);

    void resized() override;
    void paintOverChildren (Graphics&) override     { markPainted(); }
    void repaintTarget() override;

private:
    JUCE_DECLARE_NON_COPYABLE (AutomationUI)
};

} // namespace juce
