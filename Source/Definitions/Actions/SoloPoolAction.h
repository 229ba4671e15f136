#pragma once

#include "ActionKind.h"

/** An action on whole solo pools, "Solo pool ID" or, with "Thru", every pool
    up to "Solo pool ID To" (either way round): start, stop, random, the
    running members' sizes, speeds and fades, their tap tempo, and the
    flash or swop of the current element. No feedback, no state. */
class SoloPoolAction : public ActionKind<SoloPoolAction>
{
public:
    enum Type
    {
        RANDOM = 0, STOP, START, SIZE, SET_SIZE, SPEED, DOUBLE_SPEED, HALF_SPEED, TAP_TEMPO,
        FLASH, SWOP, TIMED_FLASH, TIMED_SWOP, STOP_INSTANT, SET_SPEED, SET_FADE, SET_FADE_FIXED
    };

    /** What the action asks of the pools; the engine's pools by default. */
    struct Pools
    {
        virtual ~Pools() = default;
        virtual void random (int pool) = 0;
        virtual void start (int pool, float fade) = 0;
        virtual void stop (int pool, float fade) = 0;
        virtual void flash (int pool, bool on, bool timed, bool swop) = 0;
        /** The flags in the order Move Size, Move HTP, Move LTP, Move Flash. */
        virtual void setSize (int pool, float size, bool moveSize, bool moveHTP, bool moveLTP, bool moveFlash) = 0;
        virtual void addSize (int pool, float delta, bool moveSize, bool moveHTP, bool moveLTP, bool moveFlash) = 0;
        virtual void setSpeed (int pool, float speed, bool adapt) = 0;
        virtual void addSpeed (int pool, float delta, bool adapt) = 0;
        virtual void multiplySpeed (int pool, float factor) = 0;
        virtual void setFadeIn (int pool, float seconds) = 0;
        virtual void setFadeOut (int pool, float seconds) = 0;
        /** A tap for the pool's running cuelists, then effects, then carousels. */
        virtual void tapTempo (int pool) = 0;
        /** The pools from lo to hi, ascending, that an operation can change
            (a "Thru" range costs what exists, not its width). */
        virtual juce::Array<int> poolsBetween (int lo, int hi) = 0;
    };

    explicit SoloPoolAction (juce::var params = {});
    ~SoloPoolAction() override;

    static constexpr const char* menu = "SoloPool";
    static std::vector<std::pair<juce::String, int>> entries();
    static const std::vector<ActionParameters::Spec>& parameterTable();
    /** Never null; tests hand their own. */
    Pools* pools;

    void setValueInternal (const juce::var& value, const juce::String& origin, int incrementIndex, bool isRelative) override;
    void onOwnParameterChangedInternal (juce::Parameter* p) override;

    /** The engine's pools. */
    static Pools& brainPools();

private:
    void applyToPool (int pool, float v, bool isRelative);
    void updateThruVisibility();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoloPoolAction)
};
