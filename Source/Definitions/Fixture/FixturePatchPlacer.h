#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

class Fixture;
class FixturePatch;
class FixtureType;
class DMXInterface;

/** Puts fixtures on a DMX address from the tester's cell menu and the RDM
    device table. Every call is one undo step whose undo gives the fixture
    list back exactly as it was (the whole fixture, or the patch with its
    interface and address). Message thread. */
struct FixturePatchPlacer
{
    /** A new fixture of the type with one patch at the address. */
    static Fixture* createFixtureAt (FixtureType* type, DMXInterface* iface, int address);

    /** One more patch of the fixture at the address. */
    static FixturePatch* addPatchAt (Fixture* fixture, DMXInterface* iface, int address);

    /** The fixture's patches replaced by one at the address. */
    static FixturePatch* replacePatchesWith (Fixture* fixture, DMXInterface* iface, int address);

    /** The fixture's first patch moved to the address (a new patch when it
        has none); its other patches stay. */
    static FixturePatch* moveFirstPatchTo (Fixture* fixture, DMXInterface* iface, int address);

private:
    /** Adds a patch without an undo step and sets its interface and address. */
    static FixturePatch* addConfiguredPatch (Fixture& fixture, DMXInterface* iface, int address);
};
