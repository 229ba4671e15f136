#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <functional>
#include <optional>

class ActionManager;

/** What a playback button acts on and shows: the press and release table,
    the status codes and the cell text shared by the virtual buttons and the
    buttons of the virtual fader columns. A button fills one from its
    parameters each time it is pressed, released or refreshed.

    The table works on `Playable`s that a `World` finds by kind and "ID", so
    tests can record what a press does; the console's world reaches the
    Brain's registries and holds BrainStructureLock while the object is used. */
struct PlaybackButtonTarget
{
    /** One object of a target kind, as the table uses it. Cuelist operations
        are reached only for "cuelist", the others for the other kinds. */
    struct Playable
    {
        virtual ~Playable() = default;

        // Cuelists.
        virtual void userGo() {}
        virtual void goBack (float /*delay*/, float /*fade*/) {}
        virtual void userGoTimed (float /*delay*/, float /*fade*/) {}
        /** The off flag set, then a go to no cue with the cuelist's own times. */
        virtual void switchOff() {}
        virtual void toggle() {}
        virtual void goRandom() {}
        virtual void showLoadWindow (bool /*goAfterLoad*/) {}
        /** "Next cue ID" set through its parameter. */
        virtual void setNextCueId (float /*cueId*/) {}
        /** Effects and carousels ignore useTimings. */
        virtual void flash (bool /*on*/, bool /*useTimings*/, bool /*swop*/) {}

        // Effects, carousels, mappers, trackers.
        /** Sets the started-by-start flag where the kind has one, then starts with its own fade. */
        virtual void start() {}
        virtual void stop() {}
        virtual void tapTempo() {}
        /** "Speed" set through its parameter to its value times factor. */
        virtual void multiplySpeed (float /*factor*/) {}

        // What status and text read.
        virtual bool isRunning() { return false; }
        virtual juce::String getName() { return {}; }

        struct CuelistState
        {
            bool isOn = false, isChaser = false;
            int cueCount = 0;
            /** "Next cue ID" when above 0, else the "ID" of the cue "Next Cue" names. */
            std::optional<float> nextCueId;
            std::optional<float> currentCueId;
            juce::String currentCueName;
        };
        virtual CuelistState getCuelistState() { return {}; }
        /** The name of the first cue whose "ID" is at least cueId, when there is one. */
        virtual std::optional<juce::String> getNameOfCueAfter (float /*cueId*/) { return std::nullopt; }
    };

    /** Finds the object of a kind ("cuelist", "effect", "carousel", "mapper",
        "tracker") by "ID" and runs use on it while it stays alive; use gets
        null when there is none. */
    struct World
    {
        virtual ~World() = default;
        virtual void with (const juce::String& kind, int id, const std::function<void (Playable*)>& use) = 0;
    };

    /** The console's objects, from the Brain's registries. */
    static World& console();

    //==============================================================================
    /** The data words of "Target type" and the action parameters. */
    juce::String type, cuelistAction, effectAction, carouselAction, mapperAction, trackerAction;
    int id = 0;
    float cueId = -1.0f;
    /** The button's "Generic Actions"; pressed and released for the type "actions". */
    ActionManager* actions = nullptr;

    void press (World& world = console()) const;
    void release (World& world = console()) const;

    /** The status code, 0 to 7 (see computeStatus's table in the source). */
    int computeStatus (World& world = console()) const;
    /** The cell text when the button has no custom text. */
    juce::String computeText (World& world = console()) const;

    /** Whether the cuelist action loads a cue ("load", "loadandgo"). */
    bool isLoadAction() const     { return cuelistAction == "load" || cuelistAction == "loadandgo"; }

    //==============================================================================
    /** The options of the action parameters, display key and data, in order. */
    static void addCuelistActionOptions (juce::EnumParameter& p);
    /** "Effect action" and "Carousel Action". */
    static void addEffectActionOptions (juce::EnumParameter& p);
    /** "Mapper Action" and "Tracker Action". */
    static void addMapperActionOptions (juce::EnumParameter& p);

private:
    void act (World& world, bool down) const;
    void actOnCuelist (Playable& p, bool down) const;
    void actOnRunning (Playable& p, const juce::String& action, bool down) const;
    /** The action parameter's word for the target's kind. */
    juce::String actionFor (const juce::String& kind) const;
    static int cuelistStatus (Playable::CuelistState s, bool loadAction, float cueId);
};
