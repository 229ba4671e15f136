#pragma once

namespace juce
{

class Engine;

/** Makes the project's saved text (SavedText: one line, as "Compress file"
    saves) for the crash snapshot and the auto-save without holding the
    message thread: in steps of a few milliseconds, each given back to the
    message loop. A step either makes the whole text, every item reusing the
    text it keeps, or makes texts of items within its budget and throws the
    rest away; so a text is always the project at one moment (a step runs on
    the message thread, between its other work), never part before an edit
    and part after it. An edit between steps only means its items are made
    again. The message thread's. */
class ProjectTextMaker : private Timer
{
public:
    explicit ProjectTextMaker (Engine& engine);
    ~ProjectTextMaker() override;

    /** The text made, and the change count (ControllableContainer::
        getSavedFormChangeCount) it is the text of: while the count holds,
        it is still the project's. projectStamp: the engine's saved-form stamp
        it is the text of (Engine::getProjectFormStamp). */
    struct Made
    {
        SavedText::Ptr text;
        uint32 changeCount = 0;
        uint32 projectStamp = 0;
    };

    using Callback = std::function<void (const Made&)>;

    /** done gets a text of the project as it is when the text is done, on
        the message thread, once; one text answers every request waiting.
        Never while the project loads or clears: the steps wait for it. */
    void request (Callback done);

    /** Forgets the requests waiting (their callbacks are not called). */
    void cancelRequests();
    bool isMaking() const noexcept                  { return ! waiting.empty(); }

    /** The text made now in one go; never null. */
    Made makeNow();

    /** One step within budgetMs (0: no limit): the text when it is whole,
        null when items were left for a later step. The steps of one text
        make at least one item each that no earlier step of it made, so they
        end, however fast parts of the project change (SavedTextAssembly). */
    Made makeStep (double budgetMs);

    /** The steps the last text took, the one being made included. */
    int getStepsOfLastText() const noexcept          { return stepsOfText; }

    /** The same text made whole from the tree, without the items' kept texts
        (what a save with "Compress file" writes). */
    static String makePlain (Engine& engine);

    //==============================================================================
    /** For the tests: while on, every whole text made is compared with the
        plain one, and every marked change of the main engine (Engine::
        changed) makes one too; a difference is counted and its place written
        to stderr. Projects whose text passes checkedSizeLimit are left out. */
    static void setChecking (bool shouldCheck) noexcept;
    static bool isChecking() noexcept;
    static int getCheckDisagreements() noexcept;
    /** With checking on: a text of the project made now and compared. */
    void checkNow();
    static constexpr size_t checkedSizeLimit = 4 << 20;

    /** The budget of a step, and the pause that gives the message loop its
        turn between two; the pause while a load or a clear keeps it waiting. */
    static constexpr double stepBudgetMs = 8.0;
    static constexpr int stepPauseMs = 2;
    static constexpr int waitingPauseMs = 50;

private:
    void timerCallback() override;
    void compareWithPlain (const SavedText& text, uint32 countBefore);

    Engine& engine;
    std::vector<Callback> waiting;
    /** The round of the text being made in steps (0: none yet), whether it
        is still open, and how many steps it took. */
    uint32 round = 0;
    bool roundOpen = false;
    int stepsOfText = 0;
    // The round's last step made no item new to it: the next one finishes it.
    bool lastStepMadeNothingNew = false;
    /** The last text checked was too large to check again at every change. */
    bool checkedTooLarge = false;

    JUCE_DECLARE_NON_COPYABLE (ProjectTextMaker)
};

} // namespace juce
