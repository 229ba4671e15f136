#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <optional>

class Fixture;
class FixtureType;
class Layout;

/** Edits the selected fixtures at once: five sections of settings, each
    ending with a trigger that applies it to every selected fixture, in
    selection order (rename, repatch, renumber, change type, reposition).
    Each trigger is one undo step named after it; its undo gives the fixtures
    back as they were. Shown in the inspector above a multiple selection of
    fixtures. One object for the process, in no manager and never saved; the
    engine deletes it. Message thread. */
class FixtureMultiEditor : public juce::BaseItem
{
public:
    FixtureMultiEditor();
    ~FixtureMultiEditor() override;

    LUMIVAR_DECLARE_SINGLETON (FixtureMultiEditor)

    juce::String getTypeString() const override     { return "FixtureMultiEditor"; }

    juce::ControllableContainer renameContainer { "Rename fixtures" };
    juce::ControllableContainer repatchContainer { "Repatch fixtures" };
    juce::ControllableContainer idsContainer { "Change fixture IDs" };
    juce::ControllableContainer typeContainer { "Change Fixture type" };
    juce::ControllableContainer positionContainer { "Reposition fixtures" };

    juce::StringParameter* newName = nullptr;
    juce::Trigger* renameTrigger = nullptr;

    juce::TargetParameter* targetInterface = nullptr;
    juce::IntParameter* firstAddress = nullptr;
    juce::IntParameter* interval = nullptr;
    juce::Trigger* addPatchesTrigger = nullptr;
    juce::Trigger* resetPatchesTrigger = nullptr;

    juce::IntParameter* firstId = nullptr;
    juce::Trigger* renumberTrigger = nullptr;

    juce::TargetParameter* targetType = nullptr;
    juce::Trigger* changeTypeTrigger = nullptr;

    juce::EnumParameter* axis = nullptr;
    juce::EnumParameter* action = nullptr;
    juce::FloatParameter* value = nullptr;
    juce::Point2DParameter* firstAndLast = nullptr;
    juce::IntParameter* layoutId = nullptr;
    juce::EnumParameter* layoutAxis = nullptr;
    juce::Trigger* moveTrigger = nullptr;

    //==============================================================================
    void renameFixtures();
    void addPatches();
    void resetPatches();
    void renumberFixtures();
    void changeFixturesType();
    void moveFixtures();
    /** Shows the "Reposition fixtures" settings the chosen action uses. */
    void updateRepositionParameters();

    /** The fixtures among the main selection, in selection order. */
    static juce::Array<Fixture*> getSelectedFixtures();

    /** The names "Rename Fixtures" gives, in order: a text ending in a blank
        and digits counts on from that number, any other from 1. */
    static juce::StringArray computeNames (const juce::String& text, int count);
    /** The address step after a fixture of that type: the largest of
        |interval| and each channel's "DMX Channel" (+ 1 for "16bits"). */
    static int computeAddressStep (FixtureType* type, int interval);

    /** A fixture added to a selection: the open "Inspector" shows the
        selection with this editor at its head. */
    static void showAboveSelection();

    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;

private:
    void buildRenameSection();
    void buildRepatchSection();
    void buildIdsSection();
    void buildTypeSection();
    void buildPositionSection();

    /** Performs the actions as one undo step, then tells the fixture lists. */
    static void performStep (const juce::String& name, const juce::Array<juce::UndoableAction*>& actions, bool announce);
    /** The coordinate "Move Fixtures" gives the k-th of n fixtures; none keeps it. */
    std::optional<float> computeCoordinate (Fixture& f, int k, int n, Layout* layout);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixtureMultiEditor)
};
