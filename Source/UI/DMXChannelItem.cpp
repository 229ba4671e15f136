#include "DMXChannelItem.h"
#include "DMXChannelView.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "Definitions/Fixture/FixturePatch.h"
#include "Definitions/ChannelFamily/ChannelType.h"

using namespace juce;

DMXChannelItem::DMXChannelItem (int ch, DMXChannelView* v)
    : channel (ch), view (v)
{
    setRepaintsOnMouseActivity (true);
}

DMXChannelItem::~DMXChannelItem() = default;

void DMXChannelItem::showValue (float v)
{
    value = jlimit (0.0f, 1.0f, v);
    repaint();
}

void DMXChannelItem::setValue (float v)
{
    value = jlimit (0.0f, 1.0f, v);
    if (auto* iface = view->getInterface(); iface != nullptr && iface->channelTestingMode->boolValue())
        iface->sendDMXValue (channel, (int) (value * 255.0f), {});
    repaint();
}

float DMXChannelItem::dragValue (float atMouseDown, float dragDownPx, int cellHeight)
{
    if (cellHeight <= 0)
        return atMouseDown;
    // nearbyint rounds halves to even in the default rounding mode.
    return jlimit (0.0f, 1.0f, atMouseDown - (float) std::nearbyint (dragDownPx) / (float) cellHeight);
}

//==============================================================================
void DMXChannelItem::paintBackground (Graphics& g, bool patched, bool over, float w4, float h4)
{
    float grey = patched ? 0.2777778f : 0.0952381f;
    if (over)
        grey = jlimit (0.0f, 1.0f, 1.0f - (1.0f - grey) * 0.7142857f);
    g.setColour (Colour::fromFloatRGBA (grey, grey, grey, 1.0f));
    g.fillRoundedRectangle (2, 2, w4, h4, 4);

    g.setColour (over ? Colour::fromFloatRGBA (0.6405229f, 0.5541550f, 0.3207283f, 1.0f)
                      : Colour::fromFloatRGBA (0.5686275f, 0.4649860f, 0.1848740f, 1.0f));
    const float top = (float) (int) ((1.0f - value) * h4) + 2.0f;
    g.fillRoundedRectangle (2, top, w4, jmax (h4 - top + 2.0f, 0.0f), 4);

    g.setColour (Colour::fromFloatRGBA (0.1111111f, 0.1111111f, 0.1111111f, 1.0f));
    g.drawRoundedRectangle (2, 2, w4, h4, 4, 1);
}

void DMXChannelItem::paintTexts (Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.setColour (Colours::white.withAlpha (0.8f));
    g.setFont ((float) jlimit (12, 20, h - 30));
    g.drawText (String (channel), getLocalBounds(), Justification::centred, false);

    auto* iface = view->getInterface();
    if (iface == nullptr)
        return;

    const Rectangle<int> inner (1, 1, jmax (w - 2, 0), jmax (h - 2, 0));
    g.setColour (Colours::white.withAlpha (0.6f));
    g.setFont ((float) jlimit (10, 16, h - 30));
    if (auto* patch = iface->channelToFixturePatch[channel]; patch != nullptr && patch->address->intValue() == channel)
        g.drawText (String (patch->getFixtureId()), inner, Justification::topLeft, true);
    if (auto* type = iface->channelToChannelType[channel])
        g.drawText (type->niceName, inner, Justification::bottomLeft, true);
}

void DMXChannelItem::paint (Graphics& g)
{
    auto* iface = view->getInterface();
    const bool patched = iface != nullptr && iface->channelToFixturePatch[channel] != nullptr;
    paintBackground (g, patched, isMouseOver(), (float) jmax (getWidth() - 4, 0), (float) jmax (getHeight() - 4, 0));
    paintTexts (g);
}

//==============================================================================
void DMXChannelItem::mouseDown (const MouseEvent& e)
{
    valueAtMouseDown = value;
    view->grabKeyboardFocus();

    if (e.mods.isPopupMenu())
    {
        if (view->getInterface() != nullptr)
            view->createCellMenu (channel).showMenuAsync (PopupMenu::Options().withMousePosition());
        return;
    }
    if (! e.mods.isLeftButtonDown())
        return;

    const bool inSelection = view->selection.contains (this);
    const int index = view->cells.indexOf (this);

    if (e.mods.isAltDown())
    {
        view->selection.add (this);
        selected = true;
        return;
    }

    if (e.mods.isShiftDown())
    {
        if (inSelection)
            view->deselectRange (view->cursorIndex, index);
        else
            view->selectRange (view->cursorIndex, index);
    }
    else if (inSelection)
    {
        setValue (valueBeforeSelection);
        view->selection.removeAllInstancesOf (this);
        selected = false;
    }
    else
    {
        if (e.mods.isCtrlDown())
            valueBeforeSelection = valueAtMouseDown;
        else
        {
            view->clearSelection();
            valueBeforeSelection = value;
        }
        setValue (view->getTestingValue());
        view->selection.add (this);
        selected = true;
    }

    view->cursorIndex = index;
    if (! e.mods.isShiftDown())
        view->anchorIndex = index;
}

void DMXChannelItem::mouseDrag (const MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown() || ! e.mods.isAltDown() || e.mods.isShiftDown())
        return;
    setValue (dragValue (valueAtMouseDown, e.position.y - e.mouseDownPosition.y, getHeight()));
    selected = true;
}
