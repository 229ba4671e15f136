#pragma once

#include "Source/LVEngineFixture.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/ChannelFamily/ChannelType.h"

namespace lumivar::test
{
/** A fixture type in the console's list, charted from a line of specs. */
struct ResolutionChart : public ConsoleEngineTest
{
    static inline const juce::String fineKey { "Fine channel only" };

    /** A channel: "8bits", "16bits", "fine" (chosen before its type),
        "multi" (one logical channel of the type), "virtual", or "?" for
        the channel the test chooses "Fine channel only" on. */
    struct Spec { const char* resolution; const char* typeName; int subId; };

    void SetUp() override
    {
        ConsoleEngineTest::SetUp();
        startNewProject();
    }

    static ChannelType* channelType (const juce::String& name)
    {
        for (auto family : { "Dimmer", "Position", "Color" })
            if (auto* t = ChannelFamilyManager::getInstance()->getChannelTypeByNames (family, name))
                return t;
        return nullptr;
    }

    /** The type, and its "?" channel (or its last). */
    std::pair<FixtureType*, FixtureTypeChannel*> chart (const std::vector<Spec>& specs)
    {
        auto* type = FixtureTypeManager::getInstance()->addItem (new FixtureType(), juce::var(), false);
        FixtureTypeChannel* chosen = nullptr;
        for (auto& s : specs)
        {
            const juce::String resolution (s.resolution);
            if (resolution == "virtual")
            {
                auto* v = type->virtualChansManager.addItem (nullptr, juce::var(), false);
                v->channelType->setTargetContainer (channelType (s.typeName));
                v->subFixtureId->setValue (s.subId);
                continue;
            }

            auto* c = type->chansManager.addItem (nullptr, juce::var(), false);
            c->subFixtureId->setValue (s.subId);
            if (resolution == "fine" || resolution == "16bits")
                c->resolution->setValueWithData (resolution);
            if (resolution == "multi")
            {
                c->multipleAttributes->setValue (true);
                auto* l = c->logicalChannelsManager.addItem (nullptr, juce::var(), false);
                l->channelType->setTargetContainer (channelType (s.typeName));
            }
            else if (juce::String (s.typeName).isNotEmpty())
            {
                c->channelType->setTargetContainer (channelType (s.typeName));
            }
            chosen = c;
            if (resolution == "?")
                break;
        }
        // The specs after the chosen channel.
        bool after = false;
        for (auto& s : specs)
        {
            if (after)
            {
                auto* c = type->chansManager.addItem (nullptr, juce::var(), false);
                c->subFixtureId->setValue (s.subId);
                c->resolution->setValueWithData (s.resolution);
                c->channelType->setTargetContainer (channelType (s.typeName));
            }
            after = after || juce::String (s.resolution) == "?";
        }
        type->chansManager.numberChannels();
        return { type, chosen };
    }

    /** The error lines a fixture of the type logs as it is built: the
    reader's check of the chart. */
int buildErrors (FixtureType* type)
{
    log.clear();
    auto* f = FixtureManager::getInstance()->addItem (nullptr, juce::var(), false);
    f->devTypeParam->setTargetContainer (type);
    const int errors = log.countContaining ("fine parameter must be after coarse parameter");
    FixtureManager::getInstance()->removeItem (f, false);
    return errors;
}
};

} // namespace lumivar::test
