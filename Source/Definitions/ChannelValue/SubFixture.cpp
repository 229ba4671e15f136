/*
 * Registers a sub-fixture with the Brain for its lifetime, finds its channels by type and mixes
 * their output values into one display colour. The parameterless getOutputColor collects the
 * colour roles from the engine's settings and passes them to the overload that does the mixing.
 * That one adds hue/saturation, RGB and the extra emitters, falls back to CMY, then applies the
 * intensity and the custom fill.
 */
#include "SubFixture.h"
#include "Brain.h"
#include "Definitions/Fixture/Fixture.h"
#include "LVEngine.h"
#include "Definitions/ChannelFamily/ChannelType.h"

using namespace juce;

SubFixture::SubFixture()
{
    if (auto* brain = Brain::getInstance())
        brain->addSubFixture (this);
}

SubFixture::~SubFixture()
{
    // Held to the end of the destructor, so that the removal from the Brain, the fixture and the
    // data holders is one step for whoever takes the same lock.
    const BrainStructureLock structure;

    // Does not create a Brain, which matters when the sub-fixture outlives it at shutdown; the
    // null checks below depend on this.
    auto* brain = Brain::getInstanceWithoutCreating();
    if (brain != nullptr)
        brain->removeSubFixture (this);

    // The map is emptied first, so getChannel cannot return a channel that is leaving the list.
    channelsMap.clear();
    while (! channelsList.isEmpty())
        channelsList.removeLast();

    if (parentFixture != nullptr)
        parentFixture->removeSubFixtureFromMap (this);

    ChannelDataHolder::notifySubFixtureDeleted (this);

    if (brain != nullptr)
        brain->layoutFixturesChanged = true;
}

SubFixtureChannel* SubFixture::getChannel (ChannelType* type) const
{
    auto it = channelsMap.find (type);
    return it != channelsMap.end() ? it->second : nullptr;
}

Colour SubFixture::getOutputColor()
{
    ColorRoles roles;
    if (auto* engine = dynamic_cast<LVEngine*> (Engine::mainEngine))
    {
        auto typeOf = [] (TargetParameter* p) -> ChannelType*
        {
            return p != nullptr ? dynamic_cast<ChannelType*> (p->getLinkedContainer()) : nullptr;
        };

        // The order must match colorPickerTargets index by index; the assertion below checks only
        // the number of roles, not their order.
        ChannelType** inOrder[] = { &roles.red, &roles.green, &roles.blue, &roles.white, &roles.amber, &roles.uv,
                                    &roles.cyan, &roles.magenta, &roles.yellow, &roles.hue, &roles.saturation };
        static_assert (std::size (inOrder) == LVEngine::numColorPickerTargets, "one role per colour setting");
        for (int i = 0; i < LVEngine::numColorPickerTargets; ++i)
            *inOrder[i] = typeOf (engine->colorPickerTargets[i]);
        roles.intensity = typeOf (engine->trackerIntensityChannel);
    }

    if (parentFixture != nullptr && parentFixture->usesCustomFillColor())
    {
        const Colour fill = parentFixture->layoutFillColor->getColor();
        return getOutputColor (roles, &fill);
    }
    return getOutputColor (roles);
}

Colour SubFixture::getOutputColor (const ColorRoles& roles, const Colour* customFill)
{
    bool found = false;
    // Returns false and leaves value untouched when the role is unset or the sub-fixture has no
    // such channel. A success sets found, which later decides between CMY, white and black.
    auto read = [this, &found] (ChannelType* role, float& value)
    {
        if (role == nullptr)
            return false;
        auto* c = getChannel (role);
        if (c == nullptr)
            return false;
        value = c->outputValue.load();
        found = true;
        return true;
    };

    float r = 0, g = 0, b = 0, v = 0;

    if (roles.hue != nullptr && roles.saturation != nullptr && getChannel (roles.hue) != nullptr && getChannel (roles.saturation) != nullptr)
    {
        float h = 0, s = 0;
        read (roles.hue, h);
        read (roles.saturation, s);
        // Hue wraps around, so 1.25 becomes 0.25, while saturation is clamped. Brightness stays
        // full here because intensity is applied later.
        const auto hsb = Colour::fromHSV (h - std::floor (h), jlimit (0.0f, 1.0f, s), 1.0f, 1.0f);
        r = hsb.getFloatRed();
        g = hsb.getFloatGreen();
        b = hsb.getFloatBlue();
    }

    if (roles.red != nullptr && roles.green != nullptr && roles.blue != nullptr)
    {
        if (read (roles.red, v))   r += v;
        if (read (roles.green, v)) g += v;
        if (read (roles.blue, v))  b += v;
    }

    // White lifts all three components equally; amber at 1 adds 1 to red and 0.5 to green, and UV
    // adds 1 to blue and 0.5 to red.
    if (read (roles.white, v)) { r += v; g += v; b += v; }
    if (read (roles.amber, v)) { r += v; g += 0.5f * v; }
    if (read (roles.uv, v))    { b += v; r += 0.5f * v; }

    // Dividing by the largest component keeps the proportions: (1.5, 0.75, 0) becomes (1, 0.5, 0),
    // where clipping would shift the hue.
    const float top = jmax (r, g, b);
    if (top > 1.0f)
    {
        r /= top;
        g /= top;
        b /= top;
    }

    // Subtractive colour is used only when no additive channel was read. A missing one of the
    // three leaves its component at full.
    if (! found && roles.cyan != nullptr && roles.magenta != nullptr && roles.yellow != nullptr)
    {
        float c = 0, m = 0, y = 0;
        r = read (roles.cyan, c) ? 1.0f - c : 1.0f;
        g = read (roles.magenta, m) ? 1.0f - m : 1.0f;
        b = read (roles.yellow, y) ? 1.0f - y : 1.0f;
    }

    if (roles.intensity != nullptr)
    {
        // With no colour channel the light is taken as white, so a plain dimmer at 0.5 shows mid
        // grey.
        if (! found)
            r = g = b = 1.0f;
        if (read (roles.intensity, v))
        {
            r *= v;
            g *= v;
            b *= v;
        }
    }

    if (customFill != nullptr)
    {
        r *= customFill->getFloatRed();
        g *= customFill->getFloatGreen();
        b *= customFill->getFloatBlue();
    }

    // Nothing was read at all, so the white assumed by the CMY or intensity step is dropped and
    // the result is black.
    if (! found)
        r = g = b = 0.0f;

    // Truncates rather than rounds: 0.5 gives 127.
    auto quantise = [] (float x) { return (uint8) (((int) (x * 255.0f)) & 0xff); };
    return Colour (quantise (r), quantise (g), quantise (b), (uint8) 255);
}
