#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <memory>

/** What the console's OSC commands act on: playback objects found by their
    console ID, the keypad, the grand master and the playback surfaces. The
    console's own objects stand behind the default set (createForConsole);
    tests put recorders in their place. Every call comes on the message
    thread, within the handling of one message, so an object found stays
    valid for that message. */
class OSCCommandTargets
{
public:
    virtual ~OSCCommandTargets() = default;

    enum class Kind { cuelist, effect, carousel, mapper, tracker, bundle };

    /** The operations of the cuelist verbs. */
    class CuelistTarget
    {
    public:
        virtual ~CuelistTarget() = default;

        enum class Level { htp, ltp, flash, chaserSpeed };

        /** "Next cue ID": the cue of the next GO. */
        virtual void setNextCueId (float cueId) = 0;
        virtual void userGo() = 0;
        /** With the cues' own times. */
        virtual void goBack() = 0;
        virtual void goRandom() = 0;
        /** Off with the release timing. */
        virtual void off() = 0;
        virtual void kill() = 0;
        virtual void toggle() = 0;
        virtual void showLoadWindow (bool goAfterLoad) = 0;
        virtual void loadRandom() = 0;
        virtual void tapTempo() = 0;
        virtual void flash (bool on, bool useTimings, bool swop) = 0;
        virtual juce::FloatParameter* getLevel (Level level) = 0;
    };

    /** The operations shared by the effect and carousel verbs. */
    class EffectTarget
    {
    public:
        virtual ~EffectTarget() = default;

        enum class Level { size, speed };

        /** Marked as started by the user, with its own fade-in. */
        virtual void userStart() = 0;
        /** With its own fade-out. */
        virtual void stop() = 0;
        virtual void tapTempo() = 0;
        virtual void flash (bool on, bool swop) = 0;
        virtual juce::FloatParameter* getLevel (Level level) = 0;
    };

    /** The operations of the mapper and tracker verbs. */
    class MapperTarget
    {
    public:
        virtual ~MapperTarget() = default;

        virtual void start() = 0;
        virtual void stop() = 0;
        virtual juce::FloatParameter* getSize() = 0;
        /** A tracker's "Target position"; nothing for a mapper. */
        virtual void setTargetPosition (float /*x*/, float /*y*/, float /*z*/) {}
    };

    /** The operations of the bundle verbs: each acts on every member. */
    class BundleTarget
    {
    public:
        virtual ~BundleTarget() = default;

        /** With each member's own fades. */
        virtual void start() = 0;
        virtual void stop() = 0;
        virtual void tapTempo() = 0;
        virtual void setSize (float value, bool size, bool htp, bool ltp, bool flash) = 0;
        /** In beats per minute, each member at its own rate. */
        virtual void setSpeed (float speed) = 0;
        virtual void flash (bool on, bool useTimings, bool swop) = 0;
        virtual void multiplySpeed (float factor) = 0;
    };

    /** Whether the registry of the kind holds the ID. */
    virtual bool exists (Kind kind, int id) = 0;
    /** Null when there is none. */
    virtual CuelistTarget* getCuelist (int id) = 0;
    /** An effect or a carousel; null when there is none or its kind has no
        operations yet. */
    virtual EffectTarget* getEffect (Kind kind, int id) = 0;
    /** A mapper or a tracker; null when there is none. */
    virtual MapperTarget* getMapper (Kind kind, int id) = 0;

    /** Null when there is none. */
    virtual BundleTarget* getBundle (int /*id*/)     { return nullptr; }

    /** A keypad word, as if its key had been pressed. */
    virtual void keyWord (const juce::String& word) = 0;
    virtual juce::FloatParameter* getGrandMaster() = 0;

    /** The playback surfaces. A page of 0 is the grid's current page. */
    enum class FaderPart { above, below, rotary };
    virtual void virtualButton (int page, int column, int row, float value) = 0;
    virtual void virtualFaderPart (FaderPart part, int page, int column, int number, float value) = 0;
    virtual void virtualFader (int page, int column, float value) = 0;
    /** One of the encoder bank's switch or trigger words ("hl", "mode" ...). */
    virtual void encoderWord (const juce::String& word) = 0;
    /** The on-screen slider of encoder index (0 the first) to the value. */
    virtual void encoderValue (int encoderIndex, float value) = 0;
    /** The virtual button grid (buttons) or fader grid, one page on or back. */
    virtual void turnGridPage (bool buttons, int delta) = 0;

    /** The console's own objects. */
    static std::unique_ptr<OSCCommandTargets> createForConsole();
};
