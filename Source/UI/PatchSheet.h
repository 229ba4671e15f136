#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "PatchSheetLine.h"
#include "Definitions/Fixture/Fixture.h"

/** Every fixture with its patches as a table edited in place: one
    PatchSheetLine per patch, or one for a fixture without patch, in the
    fixture list's order. Buttons above it export the patch as CSV, add one
    fixture or show the assistant's tools for many.

    One instance for the process, made at the panel's first opening (the
    "Patch sheet" panel shows it without owning it) and deleted by the engine.
    From then on it listens to the fixture list and to every fixture's patch
    list; any change of them schedules one rebuild. Only the rows in view hold
    widgets. Message thread. */
class PatchSheet : public juce::Component,
                   private juce::AsyncUpdater,
                   public juce::BaseManager<Fixture>::AsyncListener,
                   public juce::BaseManager<FixturePatch>::AsyncListener,
                   private juce::ComponentListener
{
public:
    PatchSheet();
    ~PatchSheet() override;

    LUMIVAR_DECLARE_SINGLETON (PatchSheet)

    /** The rows again from the fixture list; empty while the project clears. */
    void rebuildLines();
    /** Asks for a file ("Save patch as CSV") and writes the patch there. */
    void exportToCSV();

    void newMessage (const juce::BaseManager<Fixture>::ManagerEvent&) override         { triggerAsyncUpdate(); }
    void newMessage (const juce::BaseManager<FixturePatch>::ManagerEvent&) override    { triggerAsyncUpdate(); }
    void messagesDropped() override                                                     { triggerAsyncUpdate(); }

    void resized() override;
    void paint (juce::Graphics&) override {}

    /** Gives the rows in view their widgets and takes them from the others. */
    void updateWidgetsInView();

    /** A rebuild is scheduled and has not run yet. */
    bool isRebuildPending() const               { return isUpdatePending(); }
    /** Rebuilds run so far (tests count them). */
    int getNumRebuilds() const noexcept         { return numRebuilds; }

    const juce::OwnedArray<PatchSheetLine>& getLines() const    { return lines; }
    juce::Viewport& getViewport()                                { return viewport; }

    juce::TextButton exportButton { "Export to CSV" }, addOneButton { "Add one" }, addMultipleButton { "Add multiple" };
    juce::OwnedArray<juce::Label> headers;

private:
    juce::Viewport viewport;
    juce::Component content;
    juce::OwnedArray<PatchSheetLine> lines;
    std::unique_ptr<juce::FileChooser> chooser;
    /** The fixtures whose patch list this sheet listens to. */
    juce::Array<juce::WeakReference<juce::Inspectable>> listenedFixtures;
    int numRebuilds = 0;

    void handleAsyncUpdate() override;
    /** The rows are those of these fixtures and their patches, in order. */
    bool linesMatch (const juce::Array<Fixture*>& fixtures) const;
    void componentMovedOrResized (juce::Component&, bool, bool) override    { updateWidgetsInView(); }

    void clearLines();
    /** Listens to the patch lists of exactly these fixtures. */
    void followPatchLists (const juce::Array<Fixture*>& fixtures);
    void stopFollowingPatchLists();
    static juce::Array<Fixture*> getFixturesInOrder();
    void addLinesFor (Fixture* f);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchSheet)
};
