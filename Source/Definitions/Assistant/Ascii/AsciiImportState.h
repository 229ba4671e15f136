#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>
#include "Definitions/Assistant/AsciiLine.h"

class Assistant;
class AsciiImportUndo;
class Cuelist;
class Cue;
class Command;
class Fixture;
class FixtureType;
class ChannelType;
class DMXInterface;
class Group;
class Preset;
class Effect;
class Carousel;

/** One D::Light "$MASTPAGEITEM": a fader holding a group master (kind 2) or a sequence (kind 3). */
struct AsciiMasterPageItem
{
    int fader = 0, kind = 0, number = 0;
};

/** One usable D::Light cue "$MASTERLINK", resolved after the last line. */
struct AsciiMasterLink
{
    Cue* cue = nullptr;
    int sequence = 0, sub = 0, loop = 0;
    float level = 0.0f, fadeIn = 0.0f, fadeOut = 0.0f;
};

/** A channel's level in the cue whose value lines are being read: the
    command that holds it (null while it is not recorded, or once something
    else removed it) and the channel's tracked level before the cue. */
struct AsciiCueLevel
{
    juce::WeakReference<juce::ControllableContainer> command;
    float before = 0.0f;
};

/** The use of one effect on one channel list by the cues that name it. */
struct AsciiEffectChannelUse
{
    int effectNumber = 0, effectType = 0;
    juce::Array<int> channels, parameters;
    juce::Array<Cue*> users;
    Effect* effect = nullptr;
    Carousel* carousel = nullptr;
    Cuelist* cuelist = nullptr;
};

struct AsciiEffectStep
{
    int index = 0;
    double time = 0, inFade = 0, dwell = 0, outFade = 0;
    juce::String onValue, offValue;
    juce::Array<int> chanList, paramList;
};

struct AsciiEffectAction
{
    int index = 0;
    double fade = 0, hold = 0;
    juce::String target;
};

/** The working state of one ASCII import run: the settings read at the start,
    the keywords of the block being read, and what the run made so far. The
    run is one call on the message thread, so the objects it points at stay
    alive until it ends. */
struct AsciiImportState
{
    /** The largest sizes and numbers a file may give: beyond them a line is
        refused, as memory and IDs would run out. */
    static constexpr int maxNumber = 99999;
    static constexpr int maxAddress = 512 * 1024;
    static constexpr int maxEffectSize = 1000;

    AsciiImportState (Assistant& settings, AsciiImportUndo& undo) : assistant (settings), undo (undo) {}

    Assistant& assistant;
    /** Collects what the run makes and the existing objects it changes. */
    AsciiImportUndo& undo;

    // Settings, read once at the start
    bool patchs = true, cleanUnusedFixtures = false, groups = true, groupsAsPresets = true, cues = true,
         subs = true, respectCueNumber = true, eraseMainCuelist = false, tracking = false;
    int mainSequenceId = 1;
    ChannelType* intensityChannel = nullptr;

    // Reading
    juce::StringArray lines;
    /** Indices of the lines that held a NUL byte, ascending. */
    juce::Array<int> linesWithNul;
    bool isDLight = false;
    juce::String sectionKeyword, lineKeyword;
    int lineNumber = 0;

    // Cuelists and cues
    Cuelist* mainCuelist = nullptr;
    bool mainCuelistClaimed = false;
    Cuelist* currentCuelist = nullptr;
    Cue* currentCue = nullptr;
    Cue* previousCue = nullptr;
    bool currentCueInChaser = false;
    std::map<juce::String, Cuelist*> sequences;
    /** Cues of the main cuelist by their exact number. */
    std::map<float, Cue*> mainCuesByNumber;
    std::map<int, Cue*> lastCueByCuelistId;
    std::set<Cue*> createdCues;
    /** Per cuelist, a number no cue of it exceeds (it may be higher than
        the highest): a cue numbered above it takes no other cue's number. */
    std::map<Cuelist*, float> cueIdCeilings;
    std::map<int, float> trackedLevels;
    /** The cue the channel levels below belong to; they are forgotten when
        another cue is given levels or a cue header comes. */
    juce::WeakReference<juce::ControllableContainer> levelsCue;
    std::unordered_map<int, AsciiCueLevel> levelsInCue;

    // Patch and fixture types
    juce::Array<DMXInterface*> dmxInterfaces;
    std::map<int, Fixture*> fixturesById;
    juce::Array<Fixture*> newFixtures;
    Fixture* currentPatchFixture = nullptr;
    FixtureType* channelFixtureType = nullptr;
    FixtureType* currentFixtureType = nullptr;
    std::map<int, FixtureType*> fixtureTypesByPersonality;
    std::map<int, ChannelType*> channelTypesByParameter;
    std::map<int, int> categoriesByParameter;

    // Groups and palettes
    std::map<juce::String, Preset*> palettes;
    Preset* currentPreset = nullptr;
    Group* currentGroup = nullptr;
    juce::Array<Group*> newGroups;
    juce::Array<Preset*> newGroupPresets;

    // Subs, master pages, master links
    int currentSubNumber = 0;
    Cuelist* currentSubCuelist = nullptr;
    Cue* currentSubCue = nullptr;
    juce::String subName { "Sans nom" };
    std::map<int, Command*> subCommandsByFixture;
    std::set<int> subIntensityChannels, categoryFilter, parameterFilter;
    bool categoryFilterOn = false, parameterFilterOn = false;
    int subsImported = 0;
    std::map<int, Cuelist*> subCuelists;
    std::vector<AsciiMasterPageItem> masterPageItems;
    std::set<int> groupMasterNumbers;
    std::map<int, Cuelist*> groupMasters;
    int currentGroupNumber = 0;
    Cue* currentGroupMasterCue = nullptr;
    std::vector<AsciiMasterLink> masterLinks;

    // Effects
    int effectNumber = 0, effectType = 0;
    juce::String effectText;
    double scale = 25.0;
    int dimensions = 0;
    juce::Array<int> paramList;
    juce::Array<double> stepTimes;
    std::vector<juce::Array<double>> dataRows;
    std::vector<AsciiEffectAction> actions;
    std::vector<AsciiEffectStep> steps;
    int currentStep = -1;
    std::map<int, AsciiEffectChannelUse> pendingUses;
    std::map<juce::String, AsciiEffectChannelUse> effectUses;

    //==============================================================================
    static void info (const juce::String& text)     { NLOG ("Assistant", text); }
    static void error (const juce::String& text)    { NLOGERROR ("Assistant", text); }

    /** Creation data giving a new console object its "ID" at once (set later,
        the registry would take it for an edit and move what named the interim ID). */
    static juce::var dataWithId (int id)
    {
        auto* o = new juce::DynamicObject();
        o->setProperty ("ID", id);
        return juce::var (o);
    }

    /** The raw line, trimmed, from character k on (k: the keyword and its blank). */
    static juce::String textFrom (const AsciiLine& line, int k)   { return line.raw.trim().substring (k); }

    /** "IP", "FP", "CP", "BP" or "PR" starting a value word: a palette reference. */
    static bool isPaletteReference (const juce::String& word)
    {
        const auto prefix = word.substring (0, 2);
        return prefix == "IP" || prefix == "FP" || prefix == "CP" || prefix == "BP" || prefix == "PR";
    }

    /** The channel type a parameter number was declared with, or null. */
    ChannelType* channelTypeFor (int parameter) const
    {
        auto it = channelTypesByParameter.find (parameter);
        return it != channelTypesByParameter.end() ? it->second : nullptr;
    }
};
