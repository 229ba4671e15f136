#pragma once

#include "Cue.h"

class Cuelist;

/** The cues of one cuelist, numbered in the order they play: a new cue
    takes the next whole number, a moved cue a number between its new
    neighbours, and numbers out of order are spread again. */
class CueManager : public juce::BaseManager<Cue>
{
public:
    CueManager();
    ~CueManager() override;

    /** The owning cuelist, set by its constructor. */
    Cuelist* cuelist = nullptr;

    /** A saved cue brings its commands: it is made without the empty first
        one a new cue starts with, which its load would drop. */
    Cue* createItemFromJSON (juce::var data) override;

    void onItemAdded (Cue* cue, juce::var data) override;
    void onItemRemoved (Cue* cue) override;
    void moveItemToIndex (Cue* cue, int index, bool addToUndo = true) override;

    void requestDuplicateItem (juce::BaseItem* item) override;
    void requestMoveBefore (juce::BaseItem* item) override;
    void requestMoveAfter (juce::BaseItem* item) override;

    /** The ID for a cue placed between lower and upper, in single precision. */
    static double idBetween (double lower, double upper);

    /** Spreads the IDs of cues that do not rise along the list. */
    void repairIdOrder();

    /** Set while an undo step sets the IDs it recorded: a cue then takes the
        value as it comes, without moving another cue off it. Message thread. */
    bool keepIdsAsSet = false;

    /** A listed cue took a new "ID" (its own reaction tells the list). */
    void cueIdChanged (float newId);

private:
    /** The highest "ID" of the cues other than except: kept as cues come and
        take numbers, searched for again only after a cue went or a number
        went down, so that cues added one after another cost no search each. */
    float highestIdBesides (Cue* except);
    float highestId = 0;
    bool highestIdKnown = false;

    using IdPlan = juce::Array<std::pair<Cue*, float>>;
    /** The ID a cue takes at its place now; empty with fewer than two cues. */
    IdPlan planPlaceId (Cue* cue);
    IdPlan planIdRepair();
    static void applyDirectly (const IdPlan& plan);

    void sendCuelistChange();
    void requestMoveBy (juce::BaseItem* item, int step);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CueManager)
};
