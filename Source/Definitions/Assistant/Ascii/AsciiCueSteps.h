#pragma once

#include "AsciiImportState.h"

class AsciiEffectSteps;
class AsciiSubSteps;

/** The import's cuelists, cues and cue values: the main cuelist, the
    sequence and cue headers, the cue texts and follow times, and the value
    lines that become cue timings and commands. */
class AsciiCueSteps
{
public:
    explicit AsciiCueSteps (AsciiImportState& s) : state (s) {}

    /** Where a value line goes: the current cue, a sub's cue (its filters
        apply and its levels are recorded whatever tracking says) or a
        D::Light group master's cue (recorded, never tracked). */
    enum class Target { cue, sub, groupMaster };

    /** Start of a run: finds or makes the main cuelist, kills it, and
        remembers its cues by number unless it is to be erased. */
    void setUpMainCuelist();

    /** "$SEQUENCE" or "$CUELIST" with a number. */
    void sequenceHeader (const AsciiLine& line);
    /** "TEXT" under a sequence header. */
    void sequenceText (const AsciiLine& line);

    /** A line of a "CUE" block other than the value lines; effects take
        "$$EFFECTCHAN", subs "$MASTERLINK". */
    void cueLine (const AsciiLine& line, AsciiEffectSteps& effects, AsciiSubSteps& subs);

    /** "UP", "DOWN", "CHAN" and "$$PARAM" into the target cue. */
    void valueLine (const AsciiLine& line, Cue* cue, Target target);

    /** Shared with groups and effects: a new command on the channel with the
        "Intensity Channel" type at the level. */
    Command* addIntensityCommand (Cue* cue, int channel, float level);
    /** The preset that stands for a palette reference word, made (named
        with the word) when no palette of that key exists yet. */
    Preset* paletteFor (const juce::String& word);
    /** The full scale of a parameter value on the fixture's main sub-fixture:
        65535 when its channel of that type is 16-bit, else 255. */
    static double channelScale (Fixture* fixture, ChannelType* type);

    /** A new cuelist named as the run names its sequences. */
    Cuelist* addCuelist (const juce::String& name);
    /** "Is Chaser" with the set-up the import gives every chaser sequence. */
    static void makeChaser (Cuelist* cuelist);

private:
    void cueHeader (const AsciiLine& line, AsciiEffectSteps& effects);
    Cuelist* cuelistForCueHeader (const AsciiLine& line);
    Cue* reuseOrAddCue (Cuelist* cuelist, const juce::String& numberWord, float number);
    void cueText (const AsciiLine& line);
    void followOn (const AsciiLine& line);
    void waitTime (const AsciiLine& line);
    void channelMove (const AsciiLine& line);

    void timing (const AsciiLine& line, Cue* cue, Target target);
    void channelLevels (const AsciiLine& line, Cue* cue, Target target);
    /** The channel's level in the cue: one the cue already holds a level of
        the channel for takes the later one in place of it. */
    void setChannelLevel (Cue* cue, int channel, float level, Target target);
    void forgetCueLevels();
    void parameterValues (const AsciiLine& line, Cue* cue, Target target);
    bool subKeepsChannelLine() const;
    bool subKeepsParameter (int parameter, int fixtureId) const;
    bool recordsLevel (float level, float previous, Target target) const;

    AsciiImportState& state;
};
