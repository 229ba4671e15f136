/*
 * Turns the group and palette blocks of the file into Group and Preset objects, one line at a
 * time. A header finds or makes the object and leaves it in the shared state as currentGroup or
 * currentPreset; the lines after it write into whichever of the two is set, so a header must come
 * first. Groups and group presets made here wait in newGroups and newGroupPresets until
 * addNewGroups() hands them to their managers, while palette presets join theirs at once. The
 * "$$PARAM" lines of both kinds of block go through parameterValues().
 */
#include "AsciiGroupSteps.h"
#include "AsciiCueSteps.h"
#include "AsciiSubSteps.h"
#include "AsciiImportUndo.h"
#include "Brain.h"
#include "Definitions/Group/Group.h"
#include "Definitions/Group/GroupManager.h"
#include "Definitions/Preset/Preset.h"
#include "Definitions/Preset/PresetManager.h"
#include "Definitions/Preset/PresetSubFixtureValues.h"
#include "Definitions/Preset/PresetValue.h"
#include "Definitions/Command/CommandSelection.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/Fixture/Fixture.h"

using namespace juce;

namespace
{
    // Clears what an object already holds, so that the lines of a block replace its content
    // instead of adding to it.
    template <class M>
    void asciiGroupEmpty (M& manager)
    {
        for (auto* item : manager.getItemsArray())
            manager.removeItem (item, false, true, false);
    }
}

void AsciiGroupSteps::groupHeader (const AsciiLine& line, AsciiSubSteps& subs)
{
    if (line.words.size() < 2)
        AsciiImportState::error ("invalid file, GROUP word must have an id in parameter");

    const int number = (int) line.integerArg (1);
    state.currentGroupNumber = number;
    // The targets are cleared before the early return below, so the lines of a group that is not
    // imported cannot land in the group before it.
    state.currentGroupMasterCue = nullptr;
    state.currentGroup = nullptr;
    state.currentPreset = nullptr;

    // Stands before the check of state.groups because group masters can be wanted for the subs
    // alone.
    subs.groupMasterHeader (number);

    // No group or preset can hold a number below 1.
    if (! state.groups || number < 1)
        return;

    auto* brain = Brain::getInstanceWithoutCreating();
    const String name = "ASCII Group " + line.word (1);
    // groupsAsPresets only chooses the kind of object; without state.groups neither kind is made.
    if (state.groupsAsPresets)
    {
        auto* preset = brain != nullptr ? brain->getPresetById (number) : nullptr;
        if (preset == nullptr)
        {
            // The new preset belongs to no manager yet; newGroupPresets keeps it until
            // addNewGroups().
            preset = new Preset (AsciiImportState::dataWithId (number));
            state.newGroupPresets.add (preset);
        }
        else
        {
            // Undo must see the preset before its name and values are overwritten below.
            state.undo.aboutToChange (preset);
        }
        preset->userName->setValue (name);
        asciiGroupEmpty (preset->subFixtureValues);
        state.currentPreset = preset;
    }
    else
    {
        auto* group = brain != nullptr ? brain->getGroupById (number) : nullptr;
        if (group == nullptr)
        {
            group = new Group (AsciiImportState::dataWithId (number));
            state.newGroups.add (group);
        }
        else
        {
            state.undo.aboutToChange (group);
        }
        group->userName->setValue (name);
        asciiGroupEmpty (group->selection);
        state.currentGroup = group;
    }
}

void AsciiGroupSteps::groupLine (const AsciiLine& line, AsciiSubSteps& subs)
{
    if (state.lineKeyword == "TEXT")
    {
        const String text = AsciiImportState::textFrom (line, 5);
        subs.renameGroupMaster (text);
        if (state.currentGroup != nullptr)
            state.currentGroup->userName->setValue (text);
        if (state.currentPreset != nullptr)
            state.currentPreset->userName->setValue (text);
    }
    else if (state.lineKeyword == "CHAN")
    {
        // Words come in pairs of channel and level: "CHAN 5 FF 7 80" gives 5 with FF at i = 2 and
        // 7 with 80 at i = 4. A last channel without a level is left out.
        for (int i = 2; i < line.words.size(); i += 2)
        {
            const int channel = (int) line.integerArg (i - 1);
            const float level = AsciiLine::parseLevel (line.word (i));
            // A group keeps only which channels are in it; the level is used by the preset branch
            // alone.
            if (auto* group = state.currentGroup)
                if (auto* sel = group->selection.addItem (nullptr, var(), false))
                    sel->valueFrom->setValue (channel);

            if (auto* preset = state.currentPreset)
            {
                auto* entry = preset->subFixtureValues.addItem (nullptr, var(), false);
                if (entry == nullptr)
                    continue;
                entry->fixtureId->setValue (channel);
                // Uses the first value if the new entry already has one, so that the level does
                // not end up beside an empty value.
                auto* value = entry->values.getItemAt (0);
                if (value == nullptr)
                    value = entry->values.addItem (nullptr, var(), false);
                if (value == nullptr)
                    continue;
                if (state.intensityChannel != nullptr)
                    value->channelType->setTargetContainer (state.intensityChannel);
                value->value->setValue (level);
            }
        }
    }
    else if (line.word (0) == "$$PARAM" && state.currentPreset != nullptr)
    {
        // A plain group has no place for parameter values, so these lines count only for group
        // presets.
        parameterValues (line, state.currentPreset);
    }
}

//==============================================================================
void AsciiGroupSteps::paletteHeader (const AsciiLine& line)
{
    const String& keyword = line.word (0);
    const String prefix = keyword == "$INTENSITYPALETTE" ? "IP" : keyword == "$FOCUSPALETTE" ? "FP"
                        : keyword == "$COLORPALETTE" ? "CP" : "BP";
    // The prefix keeps the four kinds of palette apart under the same number: focus palette 3 is
    // "FP3" and colour palette 3 is "CP3".
    const String key = prefix + line.word (1);

    // A palette header met again continues the same preset with its values kept, and further
    // values are added to them.
    if (auto it = state.palettes.find (key); it != state.palettes.end())
    {
        state.currentPreset = it->second;
        return;
    }

    auto* manager = PresetManager::getInstance();
    auto* preset = manager->addItem (nullptr, var(), false);
    // Set before the null check, so that after a failed addItem() paletteLine() drops the block
    // instead of writing into the previous preset.
    state.currentPreset = preset;
    if (preset == nullptr)
        return;
    state.undo.wasCreated<Preset> (*manager, preset);
    asciiGroupEmpty (preset->subFixtureValues);
    state.palettes[key] = preset;
}

void AsciiGroupSteps::paletteLine (const AsciiLine& line)
{
    auto* preset = state.currentPreset;
    if (preset == nullptr)
        return;

    if (state.lineKeyword == "TEXT")
        preset->userName->setValue (AsciiImportState::textFrom (line, 5));
    else if (line.word (0) == "$$PARAM")
        parameterValues (line, preset);
}

// Adds the type and value pairs of a "$$PARAM" line to the preset's entry for one fixture. The
// line is dropped if no fixture has the number in word 1.
void AsciiGroupSteps::parameterValues (const AsciiLine& line, Preset* preset)
{
    auto* brain = Brain::getInstanceWithoutCreating();
    auto* fixture = brain != nullptr ? brain->getFixtureById ((int) line.integerArg (1)) : nullptr;
    if (fixture == nullptr)
        return;

    const int fixtureId = fixture->getID();
    // In "$$PARAM 5 1 128 2 64", i = 3 reads type 1 with value 128 and i = 5 reads type 2 with
    // value 64.
    for (int i = 3; i < line.words.size(); i += 2)
    {
        auto* type = state.channelTypeFor ((int) line.integerArg (i - 1));
        const double number = line.word (i).getDoubleValue();
        // A number above 255 must be 16 bit, but a small one can be too, which only the fixture's
        // channel can tell. So 200 becomes about 0.78 on an 8 bit channel and about 0.003 on a 16
        // bit one.
        double scale = number > 255.0 ? 65535.0 : 255.0;
        if (AsciiCueSteps::channelScale (fixture, type) > 255.0)
            scale = 65535.0;

        PresetSubFixtureValues* entry = nullptr;
        // Searched again for each pair, so the second pair finds the entry that the first one
        // made.
        for (auto* e : preset->subFixtureValues.getItemsArray())
            if (e->fixtureId->intValue() == fixtureId)
                entry = e;
        if (entry == nullptr)
        {
            entry = preset->subFixtureValues.addItem (nullptr, var(), false);
            if (entry == nullptr)
                return;
            entry->fixtureId->setValue (fixtureId);
            // Values are appended below, so any that a new entry starts with must go first.
            asciiGroupEmpty (entry->values);
        }

        if (auto* value = entry->values.addItem (nullptr, var(), false))
        {
            if (type != nullptr)
                value->channelType->setTargetContainer (type);
            value->value->setValue ((float) (number / scale));
        }
    }
}

//==============================================================================
void AsciiGroupSteps::addNewGroups()
{
    if (! state.newGroups.isEmpty())
    {
        auto* manager = GroupManager::getInstance();
        // The managers get the whole list in one call, and undo is told of each object once it has
        // been added.
        manager->addItems (state.newGroups, var(), false);
        for (auto* g : state.newGroups)
            state.undo.wasCreated<Group> (*manager, g);
    }

    if (! state.newGroupPresets.isEmpty())
    {
        auto* manager = PresetManager::getInstance();
        manager->addItems (state.newGroupPresets, var(), false);
        for (auto* p : state.newGroupPresets)
            state.undo.wasCreated<Preset> (*manager, p);
    }
}
