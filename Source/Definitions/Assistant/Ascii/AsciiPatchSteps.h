#pragma once

#include "AsciiImportState.h"

class ChannelFamily;

/** The import's fixture types, channel families and types, fixtures and
    their DMX patch, and the end steps that hand the new fixtures over,
    remove unused ones and refresh what the patch changed. */
class AsciiPatchSteps
{
public:
    explicit AsciiPatchSteps (AsciiImportState& s) : state (s) {}

    /** "$PARAMTYPE": parameter number, category and name to a channel type. */
    void defineParameterType (const AsciiLine& line);
    /** "$PERSONALITY": a new fixture type. */
    void startPersonality (const AsciiLine& line);
    /** "$$MODEL" and "$$PERSCHAN" of a personality. */
    void personalityLine (const AsciiLine& line);

    /** "$PATCH": an Eos channel with its personality and address. */
    void eosPatch (const AsciiLine& line);
    /** "TEXT" and "$$OPTIONS" of a "$PATCH" block. */
    void eosPatchLine (const AsciiLine& line);
    /** USITT "PATCH": (channel, address, level) triples. */
    void usittPatch (const AsciiLine& line);

    /** The fixture for an ID: already seen, known to the Brain, or new. */
    Fixture* fixtureFor (int id);

    /** End steps: the new fixtures join their manager (after groups and
        presets), unused ones are removed when asked, then all refreshed. */
    void addNewFixtures();
    void removeUnusedFixtures();
    void refreshFixtures();

    static constexpr int universeSize = 512;
    static constexpr int maxUniverses = 1024;

private:
    ChannelFamily* familyNamed (const juce::String& name);
    DMXInterface* interfaceForAddress (int address);
    static int addressInUniverse (int address)   { return (address - 1) % universeSize + 1; }
    void patchAt (Fixture* fixture, int address, bool keepExisting);
    void addInversion (Fixture* fixture, juce::TargetParameter* channelSetting);
    juce::Array<int> usedFixtureIds();

    AsciiImportState& state;
};
