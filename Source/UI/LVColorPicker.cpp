/*
 * Turns a press or drag on a hue field into eight raw channel values, and draws that field with a
 * marker read back from the current command. Mouse events lead to pickColourAt, which computes the
 * colour, looks up the channel type behind each engine setting and passes the values to the user
 * input manager. Painting runs the other way: getMarkerCentre reads the command's values for the
 * same channel types and turns them into a position. Both directions go through writtenTargets, so
 * its order must match the value and reading arrays.
 */
#include "LVColorPicker.h"
#include "LVEngine.h"
#include "UserInputManager.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/Command/Command.h"
#include "Definitions/Programmer/Programmer.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (LVColorPicker)

LVColorPicker::LVColorPicker() = default;
LVColorPicker::~LVColorPicker() = default;

//==============================================================================
void LVColorPicker::hueToColour (double h, double& r, double& g, double& b)
{
    // A hue of 0.25 gives f = 1.5, the second sixth, so the result is (0.5, 1, 0). A hue of 1
    // gives f = 6, which falls to the last branch and ends on red again, (1, 0, 0).
    const double f = 6.0 * h;
    if (f < 1)      { r = 1;     g = f;     b = 0; }
    else if (f < 2) { r = 2 - f; g = 1;     b = 0; }
    else if (f < 3) { r = 0;     g = 1;     b = f - 2; }
    else if (f < 4) { r = 0;     g = 4 - f; b = 1; }
    else if (f < 5) { r = f - 4; g = 0;     b = 1; }
    else            { r = 1;     g = 0;     b = 6 - f; }
}

Image LVColorPicker::getFieldImage()
{
    // The hue rule sampled at 256 columns per sixth, fading to white downwards.
    static const Image field = []
    {
        Image image (Image::RGB, 1536, 256, false);
        Image::BitmapData pixels (image, Image::BitmapData::writeOnly);
        for (int x = 0; x < 1536; ++x)
        {
            // Column 300 has k = 1 and o = 44, so its pure colour is (211, 255, 0).
            const int k = x / 256, o = x % 256;
            const int pure[6][3] = { { 255, o, 0 }, { 255 - o, 255, 0 }, { 0, 255, o },
                                     { 0, 255 - o, 255 }, { o, 0, 255 }, { 255, 0, 255 - o } };
            const int* c = pure[k];
            for (int y = 0; y < 256; ++y)
            {
                // Row 0 leaves v unchanged and row 255 turns it into 255. In between, v = 0 at y =
                // 51 becomes 51.
                auto fade = [y] (int v) { return (uint8) (v + (255 - v) * y / 255); };
                pixels.setPixelColour (x, y, Colour (fade (c[0]), fade (c[1]), fade (c[2])));
            }
        }
        return image;
    }();
    return field;
}

void LVColorPicker::repaintLater()
{
    // The picker is looked up when the message runs, not when it is posted, so one deleted in
    // between is skipped.
    MessageManager::callAsync ([]
    {
        if (auto* picker = getInstanceWithoutCreating())
            picker->repaint();
    });
}

//==============================================================================
std::optional<LVColorPicker::Pick> LVColorPicker::colourAt (double x, double y) const
{
    // A picker no larger than its margins has no field to point at.
    const double fieldW = getWidth() - 2 * margin, fieldH = getHeight() - 2 * margin;
    if (fieldW <= 0 || fieldH <= 0)
        return std::nullopt;

    Pick p;
    // A point outside the field is clamped to its edge, so a drag that leaves the field goes on
    // writing the border colour. With a width of 220 and a margin of 10, x = 60 gives h = 50 / 200
    // = 0.25.
    const double h = jmin (jmax (x - margin, 0.0), fieldW) / fieldW;
    const double s = jmin (jmax (y - margin, 0.0), fieldH) / fieldH;
    double r0, g0, b0;
    hueToColour (h, r0, g0, b0);
    // Blends towards white: at s = 0.25 a pure component of 0 becomes 0.25, while one of 1 stays
    // 1.
    p.red = (float) (r0 * (1 - s) + s);
    p.green = (float) (g0 * (1 - s) + s);
    p.blue = (float) (b0 * (1 - s) + s);
    p.hue = (float) h;
    p.whiteness = (float) s;
    return p;
}

TargetParameter* LVColorPicker::getTarget (int settingIndex) const
{
    if (engine == nullptr || settingIndex < 0 || settingIndex >= LVEngine::numColorPickerTargets)
        return nullptr;
    return engine->colorPickerTargets[settingIndex];
}

ChannelType* LVColorPicker::getTargetType (int settingIndex) const
{
    auto* t = getTarget (settingIndex);
    return t != nullptr ? dynamic_cast<ChannelType*> (t->getLinkedContainer()) : nullptr;
}

void LVColorPicker::fillTargetsWhenRedIsMissing()
{
    // Red stands for the whole set here: while it resolves to a channel type, other empty settings
    // are left alone and their components are skipped on writing.
    if (engine != nullptr && getTargetType (0) == nullptr)
        engine->assignDefaultChannelTargets();
}

void LVColorPicker::pickColourAt (double x, double y)
{
    const auto picked = colourAt (x, y);
    if (! picked.has_value())
        return;

    fillTargetsWhenRedIsMissing();
    auto* input = UserInputManager::getInstance();
    if (input == nullptr)
        return;

    // The order is that of writtenTargets; cyan, magenta and yellow are complements and saturation
    // is 1 - whiteness. Pure red at half height gives 1, 0.5, 0.5, 0, 0.5, 0.5, 0, 0.5.
    const float values[8] = { picked->red, picked->green, picked->blue, 1 - picked->red, 1 - picked->green,
                              1 - picked->blue, picked->hue, 1 - picked->whiteness };
    for (int i = 0; i < 8; ++i)
    {
        auto* t = getTarget (writtenTargets[i]);
        if (t == nullptr || t->stringValue().isEmpty())
            continue;
        input->setChannelTypeValue (getTargetType (writtenTargets[i]), values[i]);
    }
}

void LVColorPicker::mouseDown (const MouseEvent& e)
{
    pickColourAt (e.position.x, e.position.y);
}

void LVColorPicker::mouseDrag (const MouseEvent& e)
{
    pickColourAt (e.position.x, e.position.y);
}

//==============================================================================
std::optional<Point<float>> LVColorPicker::getMarkerCentre()
{
    auto* input = UserInputManager::getInstanceWithoutCreating();
    auto* programmer = input != nullptr ? input->getProgrammer (false) : nullptr;
    auto* command = programmer != nullptr ? programmer->getCurrentCommand() : nullptr;
    if (command == nullptr)
        return std::nullopt;

    // red, green, blue, cyan, magenta, yellow, hue, saturation; -1: no reading.
    float reading[8] = { -1, -1, -1, -1, -1, -1, -1, -1 };
    ControllableContainer* targets[8] {};
    for (int i = 0; i < 8; ++i)
        targets[i] = getTargetType (writtenTargets[i]);

    // A later value for the same type overwrites an earlier one, and two settings that name one
    // type both receive its reading.
    for (auto* cv : command->values.getItemsArray())
    {
        auto* type = cv->channelType->getLinkedContainer();
        if (type == nullptr)
            continue;
        for (int i = 0; i < 8; ++i)
            if (targets[i] == type)
                reading[i] = cv->valueFrom->floatValue();
    }

    auto present = [&reading] (int a, int b) { return reading[a] >= 0 && reading[b] >= 0; };
    auto fromColour = [] (float r, float g, float b, double& hue, double& v)
    {
        const auto r8 = (uint8) (r * 255), g8 = (uint8) (g * 255), b8 = (uint8) (b * 255);
        hue = Colour (r8, g8, b8).getHue();
        // v is the whiteness, lo / hi: (200, 100, 100) gives 0.5. Black has no ratio and is placed
        // at the white edge with v = 1.
        const int hi = jmax (r8, g8, b8), lo = jmin (r8, g8, b8);
        v = hi > 0 ? 1.0 - (double) (hi - lo) / hi : 1.0;
    };

    double hue = 0, v = 0;
    // Red, green and blue take precedence, then cyan, magenta and yellow, then hue with
    // saturation. A group with a missing member is passed over; a reading of 0 counts as present.
    if (present (0, 1) && reading[2] >= 0)
        fromColour (reading[0], reading[1], reading[2], hue, v);
    else if (present (3, 4) && reading[5] >= 0)
        fromColour (1 - reading[3], 1 - reading[4], 1 - reading[5], hue, v);
    else if (present (6, 7))
    {
        hue = reading[6];
        v = 1 - reading[7];
    }
    else
        return std::nullopt;

    return Point<float> ((float) (margin + (getWidth() - 2 * margin) * hue), (float) ((getHeight() - 2 * margin) * v + margin));
}

void LVColorPicker::paint (Graphics& g)
{
    const int m = (int) margin;
    const Rectangle<float> field ((float) m, (float) m, (float) jmax (0, getWidth() - 2 * m), (float) jmax (0, getHeight() - 2 * m));
    if (! field.isEmpty())
        g.drawImage (getFieldImage(), field, RectanglePlacement::stretchToFit);

    if (const auto centre = getMarkerCentre())
        g.drawEllipse (centre->x - 5, centre->y - 5, 10, 10, 1.0f);
}
