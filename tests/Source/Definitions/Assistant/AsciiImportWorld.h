#pragma once

#include "AssistantWorld.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Command/Command.h"
#include "Definitions/Command/CommandValue.h"
#include "Definitions/ChannelFamily/ChannelFamily.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/Fixture/FixturePatch.h"
#include "Definitions/Preset/Preset.h"
#include "Definitions/Preset/PresetManager.h"

namespace lumivar::test
{

/** A new project whose Assistant imports with "Channel" as the channel
    fixture type and "Intensity" as the intensity channel, and readers of
    what an import made: cues, their commands, patches. Sample files are
    written from the format's published description. */
struct AsciiImportTest : public AssistantTest
{
    ChannelType* intensity = nullptr;
    FixtureType* channelType = nullptr;
    int files = 0;

    void SetUp() override
    {
        AssistantTest::SetUp();
        startNewProject();
        intensity = ChannelFamilyManager::getInstance()->getChannelTypeByNames ("Dimmer", "Intensity");
        for (auto* t : FixtureTypeManager::getInstance()->getItemsArray())
            if (t->niceName == "Channel")
                channelType = t;
        ASSERT_NE (intensity, nullptr);
        ASSERT_NE (channelType, nullptr);
        assistant.asciiChannelFixtureType->setTargetContainer (channelType);
        assistant.asciiIntensityChannel->setTargetContainer (intensity);
    }

    void TearDown() override
    {
        // The Assistant outlives the engine's project: its settings go back to their defaults.
        for (auto& c : assistant.asciiSection.getAllControllables())
            if (auto* p = dynamic_cast<juce::Parameter*> (c.get()))
                p->resetValue();
        AssistantTest::TearDown();
    }

    juce::File write (const juce::String& text)
    {
        auto f = folder.getChildFile ("show" + juce::String (++files) + ".asc");
        f.replaceWithText (text);
        return f;
    }

    void import (const juce::String& text)       { assistant.importAsciiFile (write (text)); }

    Cuelist* cuelist (int id)                     { return Brain::getInstance()->getCuelistById (id); }
    Fixture* fixture (int id)                     { return Brain::getInstance()->getFixtureById (id); }

    static Cue* cue (Cuelist* cl, float number)
    {
        if (cl != nullptr)
            for (auto* c : cl->cues.getItemsArray())
                if (c->cueId->floatValue() == number)
                    return c;
        return nullptr;
    }

    /** "fixture=level" of every command of the cue, in order (levels of the first value, 3 decimals). */
    static juce::String levels (Cue* c)
    {
        juce::StringArray out;
        if (c != nullptr)
            for (auto* command : c->commands.getItemsArray())
            {
                auto* sel = command->selection.getItemAt (0);
                auto* value = command->values.getItemAt (0);
                out.add (juce::String (sel != nullptr ? sel->valueFrom->intValue() : -1) + "="
                         + juce::String (value != nullptr ? value->valueFrom->floatValue() : -1.0f, 3));
            }
        return out.joinIntoString (" ");
    }

    static int address (Fixture* f)
    {
        auto* p = f != nullptr ? f->patchs.getItemAt (0) : nullptr;
        return p != nullptr ? p->address->intValue() : -1;
    }

    static juce::ControllableContainer* patchInterface (Fixture* f)
    {
        auto* p = f != nullptr ? f->patchs.getItemAt (0) : nullptr;
        return p != nullptr ? p->targetInterface->getLinkedContainer() : nullptr;
    }

    int count (const juce::String& text) const
    {
        int n = 0;
        for (auto& l : log.getLines())
            if (l.contains (text))
                ++n;
        return n;
    }
};

} // namespace lumivar::test
