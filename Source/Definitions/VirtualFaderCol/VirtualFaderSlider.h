#pragma once

#include "VirtualFaderElement.h"

class LevelOrigin;

/** The fader or a rotary of a virtual fader column. A move sets the level,
    size, fade or speed its mode names on its effective target (a cuelist,
    effect, carousel, mapper or tracker, or its own generic actions), under
    the pick-up rule, and reports the new position on "/virtfader/P/C" or
    "/virtrotary/P/C/N".

    Threads: moves run on the message thread (applyValue posts itself there,
    holding a weak reference); readTargetValue runs on the caller's thread and
    only reads, under BrainStructureLock. */
class VirtualFaderSlider : public VirtualFaderElement
{
public:
    explicit VirtualFaderSlider (juce::var params = juce::var());
    ~VirtualFaderSlider() override;

    static const ConsoleItemKind kind;

    juce::EnumParameter* cuelistAction = nullptr;
    juce::EnumParameter* effectAction = nullptr;
    juce::EnumParameter* carouselAction = nullptr;
    juce::FloatParameter* maxSpeed = nullptr;
    juce::EnumParameter* mapperAction = nullptr;
    juce::EnumParameter* trackerAction = nullptr;

    /** The column's fader (set by the column): feedback on "/virtfader". */
    bool isColumnFader = false;
    /** The increment index of the last applied move plus one. */
    int lastAcceptedIndex = 0;

    void applyValue (float value, const juce::String& origin, int incrementIndex, bool isRelative);
    /** Whether an absolute move to value may take over the target. */
    bool passesPickup (const juce::String& origin, int incrementIndex, float value);
    /** What the slider drives, on its scale (speeds divided by "Max Speed"). */
    float readTargetValue();
    void sendFeedback (const juce::var& value, const juce::String& origin);
    /** The cell's label; columnType is the column's getTargetType. */
    juce::String displayText (const juce::String& columnType);

    /** Its number in "Rotaries", from 1; 0 for the fader or without a column. */
    int getNumber();

    void onOwnParameterChangedInternal (juce::Parameter* p) override;

    /** What one mode drives on one object: a level with its origin pair, or a
        speed; for "htpltplevel" the LTP level as second. A null parameter
        (a kind that does not have it yet) drives nothing. */
    struct Drive
    {
        bool knownMode = false, isSpeed = false;
        juce::FloatParameter* level = nullptr;
        LevelOrigin* origin = nullptr;
        juce::FloatParameter* second = nullptr;
        LevelOrigin* secondOrigin = nullptr;
    };

protected:
    void refreshOwnVisibleParameters (const juce::String& effectiveType) override;

private:
    /** With the target found (BrainStructureLock held), runs use on what the
        mode drives; use gets null when the target or the ID is missing. */
    void withDrive (const Target& t, const std::function<void (const Drive*)>& use);
    juce::String modeFor (const Target& t) const     { return getModeWord (t.type); }
    bool levelPasses (juce::FloatParameter* level, LevelOrigin* origin, const juce::String& from, int incrementIndex, float value) const;
    /** Sets one level (announcing the origin first) and gives its new value. */
    static float moveLevel (juce::FloatParameter& level, LevelOrigin* levelOrigin, float value,
                            const juce::String& origin, bool isRelative);
    /** Sets the drive and gives the new position on the slider's scale. */
    float drive (const Drive& d, float value, const juce::String& origin, bool isRelative);
    float speedScale() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualFaderSlider)
};
