#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"

/** The benchmarks' rig of RGB fixtures: one type of three 8-bit channels
    (red, green, blue), 170 fixtures to a universe, patched one after the
    other. */
namespace lumivar::bench
{
    constexpr int rgbFixturesPerUniverse = 170;

    /** The type "RGB", its channels on the channel types of the families. */
    inline FixtureType* addRgbFixtureType()
    {
        auto* families = ChannelFamilyManager::getInstance();
        auto* type = FixtureTypeManager::getInstance()->addItem (nullptr, juce::var(), false);
        type->setNiceName ("RGB");
        for (const char* name : { "Red", "Green", "Blue" })
        {
            auto* c = type->chansManager.addItem (nullptr, juce::var(), false);
            c->resolution->setValueWithData ("8bits");
            for (auto* ct : families->channelTypesList)
                if (ct->niceName == name)
                    c->channelType->setTargetContainer (ct);
        }
        return type;
    }

    /** Universes "DMX Universe 1" ... enough for that many fixtures, each
        given a device by makeDevice when there is one. */
    template <typename MakeDevice>
    juce::Array<DMXInterface*> addRgbUniverses (int fixtures, MakeDevice&& makeDevice)
    {
        juce::Array<DMXInterface*> universes;
        for (int u = 0; u * rgbFixturesPerUniverse < fixtures; ++u)
        {
            auto* di = dynamic_cast<DMXInterface*> (InterfaceManager::getInstance()->addItem (new DMXInterface(), juce::var(), false));
            di->setNiceName ("DMX Universe " + juce::String (u + 1));
            if (auto* device = makeDevice())
                di->setCurrentDMXDevice (device);
            universes.add (di);
        }
        return universes;
    }

    /** Fixtures of the type added as the editor adds them: the fixture, its
        type, a patch, the patch's universe and address. */
    inline void addRgbFixtures (FixtureManager* fixtures, FixtureType* type, const juce::Array<DMXInterface*>& universes,
                                int count, bool withUndo)
    {
        for (int i = 0; i < count; ++i)
        {
            auto* f = fixtures->addItem (nullptr, juce::var(), withUndo);
            f->devTypeParam->setTargetContainer (type);
            auto* p = f->patchs.addItem (nullptr, juce::var(), withUndo);
            p->targetInterface->setTargetContainer (universes[i / rgbFixturesPerUniverse]);
            p->address->setValue ((i % rgbFixturesPerUniverse) * 3 + 1);
        }
    }
}
