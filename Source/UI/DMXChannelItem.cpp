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

DMXChannelItem::TextPlaces DMXChannelItem::getTextPlaces (bool withFixture, bool withType) const
{
    const int h = getHeight();
    TextPlaces places;
    places.numberFont = (float) jlimit (12, 20, h - 30);
    places.labelFont = (float) jlimit (10, 16, h - 30);

    // Alone, the number is centred in the whole cell.
    if (! withFixture && ! withType)
    {
        places.number = getLocalBounds().toFloat();
        return places;
    }

    auto inner = Rectangle<int> (1, 1, jmax (getWidth() - 2, 0), jmax (h - 2, 0)).toFloat();
    const float needed = places.numberFont + places.labelFont * (float) ((withFixture ? 1 : 0) + (withType ? 1 : 0));
    if (needed > inner.getHeight())
    {
        const float scale = inner.getHeight() / needed;
        places.numberFont *= scale;
        places.labelFont *= scale;
    }

    if (withFixture)
        places.fixture = inner.removeFromTop (places.labelFont);
    if (withType)
        places.type = inner.removeFromBottom (places.labelFont);
    places.number = inner;
    return places;
}

DMXChannelItem::PatchShown DMXChannelItem::currentPatch() const
{
    PatchShown shown;
    shown.interface = view->getInterface();
    if (shown.interface == nullptr)
        return shown;

    auto* patch = shown.interface->channelToFixturePatch[channel];
    shown.patch = patch;
    shown.type = shown.interface->channelToChannelType[channel];
    // Only the first channel of a patch names its fixture.
    shown.namesFixture = patch != nullptr && patch->address->intValue() == channel;
    shown.fixtureId = shown.namesFixture ? patch->getFixtureId() : 0;
    return shown;
}

bool DMXChannelItem::showsStalePatch() const
{
    return ! (currentPatch() == painted);
}

void DMXChannelItem::paintTexts (Graphics& g)
{
    painted = currentPatch();
    const bool withFixture = painted.namesFixture;
    auto* type = painted.type;
    const auto places = getTextPlaces (withFixture, type != nullptr);

    g.setColour (Colours::white.withAlpha (0.8f));
    g.setFont (places.numberFont);
    g.drawText (String (channel), places.number, Justification::centred, false);

    g.setColour (Colours::white.withAlpha (0.6f));
    g.setFont (places.labelFont);
    if (withFixture)
        g.drawText (String (painted.fixtureId), places.fixture, Justification::topLeft, true);
    if (type != nullptr)
        g.drawText (type->niceName, places.type, Justification::bottomLeft, true);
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
