/*
 * Builds the parameters of one logical channel and passes its edits on to the channels that
 * fixtures have built from it. A changed default, DMX range or curve goes to the matching engine
 * hook; the range is first turned into fractions of the slot's scale. On destruction the built
 * channels go first and the weak references after them.
 */
#include "FixtureTypeLogicalChannel.h"
#include "FixtureTypeParameters.h"
#include "FixtureTypeEngineHooks.h"

using namespace juce;

const ConsoleItemKind FixtureTypeLogicalChannel::kind { "BaseItem", nullptr, nullptr, "", nullptr, "Channel" };

FixtureTypeLogicalChannel::FixtureTypeLogicalChannel (var params)
    : ConsoleItem (params, kind, false)
{
    saveAndLoadRecursiveData = true;

    FixtureTypeParameters::setupOutCurve (curve);

    dmxRange = new Point2DParameter (getUniqueNameForNewMember ("DMX Range"), "Ouput values in DMX for this logical channel");
    dmxRange->setDefaultPoint (0, 255);
    addControllable (dmxRange);

    priority = new IntParameter (getUniqueNameForNewMember ("Logical priority"),
                                 "Acts as a priority when multipls logical channels try to write on the physical channel, highest priority wins, if same priority, last arrived wins !",
                                 1, 1, INT32_MAX);
    addControllable (priority);

    channelType = FixtureTypeParameters::makeChannelType (getUniqueNameForNewMember ("Channel type"));
    addControllable (channelType);

    // true lets the default be disabled and starts it off, so a new logical channel has no active
    // default.
    const auto shared = FixtureTypeParameters::addChannelAttributes (*this, true,
                                                                     [this] (const String& n) { return getUniqueNameForNewMember (n); });
    defaultValue = shared.defaultValue;
    highlightValue = shared.highlightValue;
    killedBySWOP = shared.killedBySWOP;
    fadeOrSnap = shared.fadeOrSnap;

    virtualMaster = FixtureTypeParameters::makeVirtualMaster (getUniqueNameForNewMember ("Virtual Master"));
    addControllable (virtualMaster);

    physicalRange = FixtureTypeParameters::makePhysicalRange (getUniqueNameForNewMember ("Physical range"));
    addControllable (physicalRange);

    addChildContainer (&curve);
}

// masterReference is cleared in the callback, after the deletion: the built channels are found
// through their weak references, which would read null if cleared earlier.
FixtureTypeLogicalChannel::~FixtureTypeLogicalChannel()
{
    isBeingDestroyed = true;
    FixtureTypeEngineHooks::deleteChannelsBuiltFrom (this, [this] { masterReference.clear(); });
}

float FixtureTypeLogicalChannel::dmxScaleFor (const String& resolutionData)
{
    // "fine" and unknown data fall under 255 as well.
    return resolutionData == "16bits" ? 65535.0f : 255.0f;
}

// The ends are neither sorted nor clamped. Example at "8bits": 0 to 255 gives {0, 1}, and 255 to 0
// gives {1, 0}.
Point<float> FixtureTypeLogicalChannel::getRangeFractions (const String& resolutionData)
{
    const float scale = dmxScaleFor (resolutionData);
    const var v = dmxRange->getValue();
    return { (float) (double) v[0] / scale, (float) (double) v[1] / scale };
}

// Only these two parameters are pushed from here; the curve is a child container and reports
// through the method below.
void FixtureTypeLogicalChannel::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == defaultValue)
        FixtureTypeEngineHooks::logicalChannelDefaultChanged (this);
    else if (p == dmxRange)
        FixtureTypeEngineHooks::logicalChannelRangeChanged (this);
}

void FixtureTypeLogicalChannel::onDescendantControllableChangedInternal (ControllableContainer* cc, Controllable*)
{
    // Changes come from the curve itself, such as its switch, or from containers inside it, so
    // both cases are tested.
    if (cc == &curve || (cc != nullptr && curve.isAncestorOf (cc)))
        FixtureTypeEngineHooks::outCurveChanged (this);
}
