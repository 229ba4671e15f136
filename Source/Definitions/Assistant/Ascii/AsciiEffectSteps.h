#pragma once

#include "AsciiImportState.h"

class CommandValue;
class AsciiCueSteps;

/** The import's effects: the uses the cues' "$$EFFECTCHAN" lines name, and
    at the end of each "$EFFECT" block, for every distinct pair of effect and
    channel list, a waveform effect (types 1, 2), a carousel (3, 4) or a
    chaser cuelist (5), with the cue tasks that bring it in and out. */
class AsciiEffectSteps
{
public:
    AsciiEffectSteps (AsciiImportState& s, AsciiCueSteps& c) : state (s), cues (c) {}

    /** "$$EFFECTCHAN" of a cue. */
    void gatherUse (const AsciiLine& line);
    /** Hands the current cue's pending uses over to the run's uses. */
    void flushUses();
    /** "$EFFECT": builds the block that ends, then starts a new one. */
    void header (const AsciiLine& line);
    /** The lines of an "$EFFECT" block. */
    void blockLine (const AsciiLine& line);
    /** Builds the objects of the block that just ended. */
    void buildObjects();

    static juce::String makeUseKey (const AsciiEffectChannelUse& use);

private:
    juce::String objectName() const;
    void setType (int type);
    void addStep (const AsciiLine& line);
    void addAction (const AsciiLine& line);

    void buildWaveform (AsciiEffectChannelUse& use, const juce::Array<int>& params);
    void buildStepCarousel (AsciiEffectChannelUse& use, const juce::Array<int>& params);
    void buildActionCarousel (AsciiEffectChannelUse& use, const juce::Array<int>& params);
    void buildChaser (AsciiEffectChannelUse& use, const juce::Array<int>& params);
    void addUseTasks (AsciiEffectChannelUse& use);

    /** A palette reference, "BKGRD" (a release) or a percentage into the value. */
    void fillValue (CommandValue* value, const juce::String& word);
    double stepTimesSum() const;
    int dimensionCount() const;

    AsciiImportState& state;
    AsciiCueSteps& cues;
};
