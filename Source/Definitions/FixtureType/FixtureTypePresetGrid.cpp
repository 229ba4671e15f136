/*
 * Looks up the fixtures, presets and sub-fixtures that a preset transfer works on, and sorts them
 * by ID so that registration order has no influence. The lookups take what the Brain has
 * registered and return null or an empty array when there is no Brain.
 */
#include "FixtureTypePresetGrid.h"
#include "FixtureType.h"
#include "Brain.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/Preset/Preset.h"
#include "Definitions/ChannelValue/SubFixture.h"

using namespace juce;

Fixture* FixtureTypePresetGrid::getReferenceFixture (FixtureType* type)
{
    auto* brain = Brain::getInstanceWithoutCreating();
    if (type == nullptr || brain == nullptr)
        return nullptr;

    Fixture* best = nullptr;
    // One pass keeps the lowest ID seen so far: IDs 12, 4 and 9 leave 4.
    for (auto* f : brain->getAllFixtures())
        if (f->getFixtureType() == type && (best == nullptr || f->getID() < best->getID()))
            best = f;
    return best;
}

Array<Preset*> FixtureTypePresetGrid::getConsolePresets()
{
    auto* brain = Brain::getInstanceWithoutCreating();
    if (brain == nullptr)
        return {};

    // This is a local copy, so sorting it leaves the Brain's own order untouched.
    auto presets = brain->getAllPresets();
    std::sort (presets.begin(), presets.end(), [] (Preset* a, Preset* b) { return a->getID() < b->getID(); });
    return presets;
}

Array<Preset*> FixtureTypePresetGrid::getConsolePresetsNamed (const String& name)
{
    Array<Preset*> result;
    for (auto* p : getConsolePresets())
        if (p->userName->stringValue() == name)
            result.add (p);
    return result;
}

Array<SubFixture*> FixtureTypePresetGrid::getSubFixturesInOrder (Fixture* f)
{
    if (f == nullptr)
        return {};

    auto result = f->getAllSubFixtures();
    std::sort (result.begin(), result.end(), [] (SubFixture* a, SubFixture* b) { return a->subId < b->subId; });
    return result;
}

void FixtureTypePresetGrid::runOnMessageThread (ControllableContainer* owner, std::function<void()> action)
{
    if (MessageManager::getInstance()->isThisTheMessageThread())
    {
        action();
        return;
    }

    // The weak reference is taken before posting and tested on the message thread just before the
    // action, which may have captured the owner as a raw pointer.
    WeakReference<ControllableContainer> ref (owner);
    MessageManager::callAsync ([ref, action]
    {
        if (ref.get() != nullptr)
            action();
    });
}
