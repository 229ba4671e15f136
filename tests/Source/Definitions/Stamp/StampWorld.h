#pragma once

#include "../Command/CommandWorld.h"
#include "../Layout/LayoutPlacing.h"
#include "Brain.h"
#include "Definitions/Layout/LayoutManager.h"
#include "Definitions/Stamp/Stamp.h"
#include "Definitions/Stamp/StampManager.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include "Definitions/Fixture/FixtureManager.h"

#include <vector>

namespace lumivar::test
{

/** A frame the test owns: width x height pixels of one BGRA colour (straight
    alpha), lines of stride bytes. */
struct StampTestFrame
{
    StampTestFrame (int w, int h, juce::uint8 r, juce::uint8 g, juce::uint8 b, juce::uint8 a = 255, int lineStride = 0)
        : width (w), height (h), stride (lineStride > 0 ? lineStride : w * 4),
          bytes ((size_t) (stride * (h - 1) + juce::jmax (stride, w * 4)), 0)
    {
        // Lines shorter than the width hold only their first pixels.
        const int perLine = juce::jmin (w, stride / 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < perLine; ++x)
                set (x, y, r, g, b, a);
    }

    void set (int x, int y, juce::uint8 r, juce::uint8 g, juce::uint8 b, juce::uint8 a = 255)
    {
        auto* p = bytes.data() + y * stride + x * 4;
        p[0] = b; p[1] = g; p[2] = r; p[3] = a;
    }

    NDIVideoFrame frame (juce::uint32 fourCC = NDIVideoFrame::makeFourCC ('B', 'G', 'R', 'A')) const
    {
        NDIVideoFrame f;
        f.width = width;
        f.height = height;
        f.stride = stride;
        f.fourCC = fourCC;
        f.pixels = bytes.data();
        return f;
    }

    int width, height, stride;
    std::vector<juce::uint8> bytes;
};

/** Dimmer-and-colour fixtures 1..n, layout 1 with each fixture on a Point
    path of its own, and stamps on it whose selection takes fixtures 1..n,
    on a clock the test sets. */
struct StampWorld : public CommandWorld
{
    explicit StampWorld (int fixtures = 2) : CommandWorld (fixtures, { "Intensity", "Red", "Green" })
    {
        layout = LayoutManager::getInstance()->addItem (nullptr, juce::var(), false);
        for (int id = 1; id <= fixtures; ++id)
            paths.push_back (placeOnLayout (*layout, brain->getFixtureById (id), { 100.0f, 100.0f }));
        fixtureCount = fixtures;
    }

    ~StampWorld()
    {
        StampManager::getInstance()->clear();
        LayoutManager::getInstance()->clear();
    }

    /** A stamp on layout 1, centre (0, 0), size (2, 2), selecting every
        fixture: the one given (made by the test), else a new one. */
    Stamp* addStamp (Stamp* made = nullptr)
    {
        Stamp* s = nullptr;
        {
            // Other threads find the stamp as soon as it is added: its clock is set before they can.
            const BrainStructureLock structure;
            s = StampManager::getInstance()->addItem (made, juce::var(), false);
            s->clock = [this] { return clockMs; };
        }
        s->layoutId->setValue (layout->id->intValue());
        s->videoSize->setPoint (2, 2);
        auto* line = s->selection.addItem (nullptr, juce::var(), false);
        line->valueFrom->setValue (1);
        if (fixtureCount > 1)
        {
            line->thru->setValue (true);
            line->valueTo->setValue (fixtureCount);
        }
        return s;
    }

    static StampMapping* addMapping (Stamp* s, const juce::String& typeName, const juce::String& component = "Red",
                                     const juce::String& mode = "relative")
    {
        auto* m = s->mappings.addItem (nullptr, juce::var(), false);
        m->channelType->setTargetContainer (channelType (typeName));
        m->pixelValue->setValueWithKey (component);
        m->stampMode->setValueWithData (mode);
        return m;
    }

    /** Moves fixture id's point on the layout. */
    void place (int fixtureId, juce::Point<float> at)
    {
        paths[(size_t) fixtureId - 1]->position->setPoint (at.x, at.y);
        layout->computeData (true);
    }

    SubFixture* sub (int fixtureId)
    {
        auto* f = brain->getFixtureById (fixtureId);
        return f != nullptr ? f->getSubFixture (0) : nullptr;
    }

    SubFixtureChannel* channel (int fixtureId, const juce::String& typeName)
    {
        auto* sf = sub (fixtureId);
        return sf != nullptr ? sf->getChannel (channelType (typeName)) : nullptr;
    }

    /** The stamp's result for the channel from value, as the channel phase asks it. */
    float apply (Stamp* s, int fixtureId, const juce::String& typeName, float value = 0.0f)
    {
        s->lockForCycle();
        const float r = s->applyToChannel (channel (fixtureId, typeName), value, clockMs);
        s->unlockAfterCycle();
        return r;
    }

    static bool lists (SubFixtureChannel* ch, Stamp* s)
    {
        const juce::ScopedLock sl (ch->lock);
        return ch->getStamps().contains (s);
    }

    Layout* layout = nullptr;
    std::vector<LVPath*> paths;
    int fixtureCount = 0;
    double clockMs = 10000;
};

} // namespace lumivar::test
