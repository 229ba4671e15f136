/*
 * Builds the parameters of a virtual channel and keeps the engine in step with it. An edit of the
 * default value and the destruction of the channel are both reported through
 * FixtureTypeEngineHooks; edits of the other parameters trigger nothing here.
 */
#include "FixtureTypeVirtualChannel.h"
#include "FixtureTypeParameters.h"
#include "FixtureTypeEngineHooks.h"

using namespace juce;

const ConsoleItemKind FixtureTypeVirtualChannel::kind { "BaseItem", nullptr, nullptr, "", nullptr, "Virt Channel 1" };

FixtureTypeVirtualChannel::FixtureTypeVirtualChannel (var params)
    : ConsoleItem (params, kind, true)
{
    // Built with the "Enabled" switch, then made not disableable without
    // removing it: no toggle in editors, and fixtures ignore its state.
    canBeDisabled = false;

    channelType = FixtureTypeParameters::makeChannelType (getUniqueNameForNewMember ("Channel type"));
    addControllable (channelType);

    subFixtureId = new IntParameter (getUniqueNameForNewMember ("SubFixture ID"), "0 means not in a subfixture", 0, 0, INT32_MAX);
    addControllable (subFixtureId);

    defaultValue = FixtureTypeParameters::makeDefaultValue (getUniqueNameForNewMember ("Default value"), false);
    addControllable (defaultValue);

    highlightValue = new FloatParameter (getUniqueNameForNewMember ("Highlight value"), "Highlight value", 1, 0, 1);
    addControllable (highlightValue);

    killedBySWOP = FixtureTypeParameters::makeKilledBySWOP (getUniqueNameForNewMember ("Killed By SWOP"));
    addControllable (killedBySWOP);

    fadeOrSnap = FixtureTypeParameters::makeFadeOrSnap (getUniqueNameForNewMember ("Fade or snap"));
    addControllable (fadeOrSnap);
}

FixtureTypeVirtualChannel::~FixtureTypeVirtualChannel()
{
    isBeingDestroyed = true;
    // Called from the destructor body, while this object's members still exist. Clearing
    // masterReference turns weak references to this channel null, and passing that as a callback
    // leaves the moment for it to the hook, which also deletes the channels built from this one.
    FixtureTypeEngineHooks::deleteChannelsBuiltFrom (this, [this] { masterReference.clear(); });
}

void FixtureTypeVirtualChannel::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == defaultValue)
        FixtureTypeEngineHooks::virtualChannelDefaultChanged (this);
}
