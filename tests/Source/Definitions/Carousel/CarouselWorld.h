#pragma once

#include "../Command/CommandWorld.h"
#include "Definitions/Carousel/Carousel.h"
#include "Definitions/Carousel/CarouselManager.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"

namespace lumivar::test
{

/** Dimmer fixtures 1..n and carousels whose one row selects a range of them
    and whose steps set their "Intensity", on a clock the test sets. */
struct CarouselWorld : public CommandWorld
{
    explicit CarouselWorld (int fixtures = 4) : CommandWorld (fixtures, { "Intensity" }) {}

    ~CarouselWorld()
    {
        CarouselManager::getInstance()->clear();
    }

    /** A new carousel from the manager whose row selects fixtures first..last
        and whose steps set the values given, in order, with "Fade" fade. */
    Carousel* addCarousel (int first, int last, std::vector<float> stepValues, float fade = 0.0f)
    {
        auto* c = CarouselManager::getInstance()->addItem (nullptr, juce::var(), false);
        c->clock = [this] { return clockMs; };
        aim (c->rows.items[0], first, last);
        setSteps (c->rows.items[0], stepValues, fade);
        return c;
    }

    static void aim (CarouselRow* row, int first, int last)
    {
        auto* line = row->selection.items[0];
        line->valueFrom->setValue (first);
        if (last != first)
        {
            line->thru->setValue (true);
            line->valueTo->setValue (last);
        }
    }

    /** The row's steps become one per value, each an "Intensity" value. */
    static void setSteps (CarouselRow* row, const std::vector<float>& stepValues, float fade)
    {
        while (row->steps.items.size() < (int) stepValues.size())
            row->steps.addItem (nullptr, juce::var(), false);
        while (row->steps.items.size() > (int) stepValues.size())
            row->steps.removeItem (row->steps.items.getLast(), false);
        for (int i = 0; i < (int) stepValues.size(); ++i)
        {
            auto* step = row->steps.items[i];
            step->fade->setValue (fade);
            auto* cv = step->values.items[0];
            cv->channelType->setTargetContainer (channelType ("Intensity"));
            cv->valueFrom->setValue (stepValues[(size_t) i]);
        }
    }

    SubFixtureChannel* intensity (int fixtureId)
    {
        auto* f = brain->getFixtureById (fixtureId);
        auto* sf = f != nullptr ? f->getSubFixture (0) : nullptr;
        return sf != nullptr ? sf->getChannel (channelType ("Intensity")) : nullptr;
    }

    static bool lists (SubFixtureChannel* ch, Carousel* c)
    {
        const juce::ScopedLock sl (ch->lock);
        return ch->getCarousels().contains (c);
    }

    /** The carousel's share of fixture id's intensity at position p. */
    float shareAt (Carousel* c, int fixtureId, double p, float incoming = 0.0f)
    {
        c->position = p;
        return c->applyToChannel (intensity (fixtureId), incoming, clockMs);
    }

    double clockMs = 10000;
};

} // namespace lumivar::test
