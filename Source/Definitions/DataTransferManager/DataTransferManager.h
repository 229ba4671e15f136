#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

class Programmer;

/** The one place where data moves between console objects: the programmer
    recorded into a group, a preset or a cue, and copies of objects to a free
    ID. Its parameters describe one transfer; "Transfer Data" or execute
    carries it out. Not part of the project: nothing of it is saved.

    Threads: transfers run on the message thread; from any other thread
    execute posts the transfer as it stands at the call, so two quick calls
    each run with their own settings. Recording copies the programmer's
    commands, selections and values out under the programmer's lock and
    builds the copies after releasing it (their constructors take the
    Brain's structure lock, which comes first). */
class DataTransferManager : public juce::BaseItem
{
public:
    DataTransferManager();
    ~DataTransferManager() override;

    LUMIVAR_DECLARE_SINGLETON (DataTransferManager)

    juce::EnumParameter* sourceType = nullptr;
    juce::IntParameter* sourceId = nullptr;
    juce::EnumParameter* targetType = nullptr;
    juce::IntParameter* targetId = nullptr;
    juce::EnumParameter* groupCopyMode = nullptr;
    juce::EnumParameter* presetCopyMode = nullptr;
    juce::EnumParameter* cuelistCopyMode = nullptr;
    juce::Trigger* goBtn = nullptr;

    /** One transfer, as the parameters describe it (enumerations by value). */
    struct Transfer
    {
        juce::String sourceType, targetType;
        int sourceId = 0, targetId = 0;
        juce::String groupMode, presetMode, cuelistMode;
    };

    Transfer getTransfer() const;

    /** Carries out the transfer that the parameters describe. */
    void execute();
    void execute (const Transfer& t);

    /** By ID, for the kinds "fixture", "group", "preset", "cuelist",
        "effect", "carousel" and "mapper", and by cell or column number for the
        surface kinds. Each runs on the message thread, posting itself there.
        Moving onto a taken ID exchanges the two objects' IDs; deleting is
        undoable; editing selects the object, creating a missing one (a
        missing fixture is only reported). */
    void moveObject (const juce::String& sourceKind, int sourceId, const juce::String& targetKind, int targetId);
    void deleteObject (const juce::String& kind, int id);
    void editObject (const juce::String& kind, int id);

    /** Shows the merge mode that fits "Target Type". */
    void updateDisplay();

    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void onOwnTriggerFired (juce::Trigger* t) override;

private:
    void recordToCuelist (Programmer* p, const Transfer& t);
    void recordToPreset (Programmer* p, const Transfer& t);
    void recordToGroup (Programmer* p, const Transfer& t);
    void copyObject (const Transfer& t);
    /** Records into the cuelist a surface cell plays, made and assigned when it plays none. */
    void recordToSurface (const Transfer& t);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DataTransferManager)
};
