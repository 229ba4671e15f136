#pragma once

#include "Action.h"
#include <memory>

class SubFixtureChannel;

/** The console-wide operator functions for any action list: keypad keys,
    grand master and blackout, the global kill, off and stop commands,
    reseeding, panels and window layouts, saving, "Use another" and direct
    input of values into single channels. The factory entry fixes the
    operation ("actionType") and with it the parameters.

    Runs on the thread that delivers the value. What touches the input panel
    or the windows runs on the message thread: posted from elsewhere, in
    arrival order, never waited for. Objects found by ID are used under the
    engine's structure lock. */
class InputPanelAction : public Action
{
public:
    enum Type
    {
        BUTTON_PRESS = 0,
        GRAND_MASTER = 1,
        KILL_ALL_CUELISTS = 2,
        OFF_ALL_CUELISTS = 3,
        STOP_ALL_EFFECTS = 4,
        STOP_ALL_CAROUSELS = 5,
        RESET_RANDOM_SEED = 6,
        SELECT_WINDOW = 7,
        SAVE = 8,
        LOAD_ALL_CUELISTS_IN_PROGRAMMER = 9,
        BLACK_OUT_TEMP = 10,
        BLACK_OUT_TOGGLE = 11,
        USE_ANOTHER = 15,
        WINDOW_LAYOUT_CHANGE = 16,
        FIXTURE_DIRECT_INPUT = 17,
        FIXTURE_DISABLE_DIRECT_INPUT = 18
    };

    /** What the action asks of the rest of the console. The default reaches
        the real services; a test hands in one that records. */
    struct Console
    {
        virtual ~Console() = default;
        virtual void processInput (const juce::String& word);
        virtual void killAllCuelists();
        virtual void offAllCuelists();
        virtual void stopAllEffects();
        virtual void stopAllCarousels();
        virtual void resetRandomSeed (int seed);
        virtual void showWindow (const juce::String& panelName);
        virtual void loadAllCuelistsInProgrammer();
        /** Message thread: the user window layout at position number - 1. */
        virtual void loadWindowLayout (int number);
    };

    explicit InputPanelAction (juce::var params = {});
    ~InputPanelAction() override;

    const int actionType;
    std::shared_ptr<Console> console;

    juce::EnumParameter* button = nullptr;
    juce::IntParameter* randomSeed = nullptr;
    juce::EnumParameter* window = nullptr;

    juce::EnumParameter* targetType = nullptr;
    juce::IntParameter* targetId = nullptr;
    juce::BoolParameter* randomize = nullptr;
    juce::IntParameter* otherId = nullptr;
    juce::IntParameter* otherFrom = nullptr;
    juce::IntParameter* otherTo = nullptr;

    juce::IntParameter* layoutNumber = nullptr;

    juce::IntParameter* fixtureId = nullptr;
    juce::IntParameter* subFixtureId = nullptr;
    juce::IntParameter* fixtureIdFrom = nullptr;
    juce::BoolParameter* thru = nullptr;
    juce::IntParameter* fixtureIdTo = nullptr;
    juce::IntParameter* subFixtureIdFrom = nullptr;
    juce::BoolParameter* subFixtureThru = nullptr;
    juce::IntParameter* subFixtureIdTo = nullptr;
    juce::TargetParameter* channelType = nullptr;

    void triggerInternal() override {}
    void setValueInternal (const juce::var& value, const juce::String& origin, int incrementIndex, bool isRelative) override;
    juce::var getValue() override;
    void onOwnParameterChangedInternal (juce::Parameter* p) override;

    void refreshParameterVisibility();
    void useAnother();
    /** Message thread: saves into the project's file, logging the outcome. */
    void saveProject();

    /** Adds this kind's entries to the factory's "Input Panel" menu. */
    static void addDefinitions (juce::Factory<Action>& factory);

private:
    void applyGrandMaster (float v, const juce::String& origin, bool isRelative);
    void applyBlackOut (bool toggle, bool on);

    /** The channel "Fixture ID", "SubFixtureId" and "Channel type" name;
        null when any is missing. The caller holds the structure lock. */
    SubFixtureChannel* findDirectInputChannel();
    void disableDirectInput();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputPanelAction)
};
