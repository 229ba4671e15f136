/*
 * Stacks the background, the keys, the overlay and the cursor, and gathers their repaints into one
 * refresh per timer tick. Changes reach requestRefresh, which sets marks, and repaintTarget later
 * reads the automation, moves the cursor and repaints just what is marked. The layers hold no
 * drawing code: they call back into paintLayer, which sends the overlay and background on to the
 * key area. That is why the key area must exist whenever a layer paints.
 */
#include "AutomationUI.h"

namespace juce
{

const Colour AutomationUI::cursorColour ((uint8) 24, (uint8) 181, (uint8) 239);

AutomationUILayer::AutomationUILayer (AutomationUI& owner, int id)
    : automationUI (owner), layerId (id)
{
    // Presses pass through the layer, so the overlay and cursor in front do not keep them from the
    // key area.
    setInterceptsMouseClicks (false, false);
}

void AutomationUILayer::paint (Graphics& g)
{
    automationUI.paintLayer (layerId, g);
}

//==============================================================================
AutomationUI::AutomationUI (Automation* automation)
    : UITimerTarget (0, "AutomationUI")
{
    // Made once every member is: the key area asks for a refresh while it is built.
    keys = std::make_unique<AutomationUIKeys> (automation, *this);
    setInterceptsMouseClicks (false, true);
    // The grid is painted into an image and drawn again only after an explicit repaint of this
    // layer.
    backgroundLayer.setBufferedToImage (true);

    // The order of adding is the order of stacking, from back to front.
    addAndMakeVisible (backgroundLayer);
    addAndMakeVisible (*keys);
    addAndMakeVisible (overlayLayer);
    addAndMakeVisible (cursorLayer);

    setSize (100, 100);
}

AutomationUI::~AutomationUI()
{
    // The key area's listeners go before the layers it paints through.
    keys.reset();
}

void AutomationUI::requestRefresh (bool keysRepaint, bool overlayRepaint)
{
    JUCE_ASSERT_MESSAGE_THREAD
    keysNeedRepaint = keysNeedRepaint || keysRepaint;
    overlayNeedsRepaint = overlayNeedsRepaint || overlayRepaint;
    requestRepaint();
}

void AutomationUI::paintLayer (int layerId, Graphics& g)
{
    switch (layerId)
    {
        case AutomationUILayer::overlay:    keys->paintOverlay (g); break;
        case AutomationUILayer::background: keys->paintBackground (g); break;
        case AutomationUILayer::cursor:
            g.setColour (cursorColour);
            g.fillEllipse (0.0f, 0.0f, (float) cursorSize, (float) cursorSize);
            break;
        default: break;
    }
}

void AutomationUI::resized()
{
    const auto r = getLocalBounds();
    keys->setBounds (r);
    overlayLayer.setBounds (r);
    backgroundLayer.setBounds (r);
    lastCursorPos = { 0, 0 };
    backgroundLayer.repaint();
    requestRefresh (true, true);
}

void AutomationUI::repaintTarget()
{
    auto* automation = keys->getAutomation();
    if (automation == nullptr)
        return;

    const int y = keys->yForValue (automation->value->floatValue());
    const int x = keys->xForPosition (automation->position->floatValue());
    const int previousY = lastCursorPos.y;
    // paintOverlay reads this as the edge of the value band, so it is set before any overlay
    // repaint.
    valueY = y;

    if (Point<int> (x, y) != lastCursorPos)
    {
        cursorLayer.setBounds (x - cursorSize / 2, y - cursorSize / 2, cursorSize, cursorSize);
        lastCursorPos = { x, y };
    }

    // The marks stay set while hidden, so the first refresh after the timeline shows again still
    // does the pending repaints.
    if (! isShowing())
        return;

    if (keysNeedRepaint)
    {
        keys->repaint();
        keysNeedRepaint = false;
    }

    if (overlayNeedsRepaint)
    {
        overlayLayer.repaint();
        overlayNeedsRepaint = false;
    }
    else if (y != previousY)
    {
        // Just the rows the band gained or lost are repainted: a move from y = 40 to 55 covers the
        // 15 rows from 40.
        overlayLayer.repaint (0, jmin (y, previousY), overlayLayer.getWidth(), std::abs (y - previousY));
    }
}

} // namespace juce
