/*
 * Keeps a scrolling table of fixtures and patches in step with the fixture list. Events from the
 * fixture manager and from each followed patch list meet in one asynchronous update, which
 * compares the rows with the current data and rebuilds them when they differ or while the project
 * clears. A rebuild drops the rows, follows the current patch lists, makes new rows and lays them
 * out. Layout and scrolling then decide which rows hold widgets, so a new row stays empty until
 * updateWidgetsInView() has run.
 */
#include "PatchSheet.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/Fixture/PatchCSVWriter.h"
#include "Definitions/Assistant/Assistant.h"

#include <unordered_set>

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (PatchSheet)

PatchSheet::PatchSheet()
{
    for (auto* b : { &exportButton, &addOneButton, &addMultipleButton })
    {
        b->setWantsKeyboardFocus (false);
        addAndMakeVisible (b);
    }
    exportButton.onClick = [this] { exportToCSV(); };
    addOneButton.onClick = []
    {
        if (auto* m = FixtureManager::getInstance())
            m->addItem (nullptr, var(), true, true);
    };
    addMultipleButton.onClick = []
    {
        if (auto* a = Assistant::getInstance())
            a->select (false, true);
    };

    for (auto* text : { "ID", "Name", "Type", "Universe", "Adress" })
    {
        auto* l = headers.add (new Label (String(), text));
        l->setJustificationType (Justification::centred);
        addAndMakeVisible (l);
    }

    // False leaves the content's ownership here: it is a member, which the viewport must not
    // delete.
    viewport.setViewedComponent (&content, false);
    addAndMakeVisible (viewport);
    // The viewport scrolls by moving the content.
    content.addComponentListener (this);

    rebuildLines();
    if (auto* m = FixtureManager::getInstance())
        m->addAsyncManagerListener (this);
}

PatchSheet::~PatchSheet()
{
    cancelPendingUpdate();
    content.removeComponentListener (this);
    // Looks the manager up without creating it, so that closing down does not bring a new one to
    // life.
    if (auto* m = FixtureManager::getInstanceWithoutCreating())
        m->removeAsyncManagerListener (this);
    stopFollowingPatchLists();
    clearLines();
}

//==============================================================================
Array<Fixture*> PatchSheet::getFixturesInOrder()
{
    auto* m = FixtureManager::getInstanceWithoutCreating();
    return m != nullptr ? m->getItemsArray() : Array<Fixture*>();
}

// Registers only for the difference. Following A and B when the list is now B and C: B is erased
// from the set and left alone, C gets the listener, and A, left over in the set, loses it. A
// deleted fixture's weak reference is null and never enters the set.
void PatchSheet::followPatchLists (const Array<Fixture*>& fixtures)
{
    // Only live fixtures are in the set, so no address in it can be reused.
    std::unordered_set<Fixture*> followed;
    for (auto& ref : listenedFixtures)
        if (auto* f = dynamic_cast<Fixture*> (ref.get()))
            followed.insert (f);

    Array<WeakReference<Inspectable>> now;
    now.ensureStorageAllocated (fixtures.size());
    for (auto* f : fixtures)
    {
        if (followed.erase (f) == 0)
            f->patchs.addAsyncManagerListener (this);
        now.add (f);
    }

    // Out of the list but still alive (held elsewhere): not followed any longer.
    for (auto* f : followed)
        f->patchs.removeAsyncManagerListener (this);
    listenedFixtures.swapWith (now);
}

void PatchSheet::stopFollowingPatchLists()
{
    for (auto& ref : listenedFixtures)
        if (auto* f = dynamic_cast<Fixture*> (ref.get()))
            f->patchs.removeAsyncManagerListener (this);
    listenedFixtures.clear();
}

void PatchSheet::clearLines()
{
    // All at once: removing thousands of rows one by one searches the child list each time.
    content.removeAllChildren();
    lines.clear();
}

// A fixture without patch still gets one row, with a null patch, so it stays visible and its menu
// can add one.
void PatchSheet::addLinesFor (Fixture* f)
{
    bool any = false;
    for (auto* p : f->patchs.getItemsArray())
    {
        content.addAndMakeVisible (lines.add (new PatchSheetLine (f, p)));
        any = true;
    }
    if (! any)
        content.addAndMakeVisible (lines.add (new PatchSheetLine (f, nullptr)));
}

// Walks the rows in the order addLinesFor() makes them. Fixtures with 2, 0 and 1 patches take rows
// 0-1, 2 and 3, so the walk must end at 4 rows. isPatchLine() tells apart two cases that both give
// a null patch: a row made without one, and a row whose only patch has since been deleted. The
// second needs a rebuild.
bool PatchSheet::linesMatch (const Array<Fixture*>& fixtures) const
{
    int row = 0;
    for (auto* f : fixtures)
    {
        const ScopedLock sl (f->patchs.items.getLock());
        const int n = f->patchs.items.size();
        for (int i = 0; i < jmax (1, n); ++i, ++row)
        {
            auto* l = lines[row];
            if (l == nullptr || l->getFixture() != f || l->getPatch() != (n > 0 ? f->patchs.items.getUnchecked (i) : nullptr)
                || l->isPatchLine() != (n > 0))
                return false;
        }
    }
    return row == lines.size();
}

void PatchSheet::handleAsyncUpdate()
{
    // The fixture list posts events for what leaves the rows as they are (a
    // re-sort to the same order after a rename): those cost no rebuild.
    const auto fixtures = getFixturesInOrder();
    const bool clearing = Engine::mainEngine != nullptr && Engine::mainEngine->isClearing;
    if (! clearing && linesMatch (fixtures))
    {
        followPatchLists (fixtures);
        return;
    }
    rebuildLines();
}

void PatchSheet::rebuildLines()
{
    // A direct call does the work of a scheduled rebuild too, so the pending one is dropped.
    cancelPendingUpdate();
    ++numRebuilds;
    clearLines();

    const auto fixtures = getFixturesInOrder();
    followPatchLists (fixtures);

    if (auto* e = Engine::mainEngine; e != nullptr && e->isClearing)
        return;

    lines.ensureStorageAllocated (fixtures.size());
    for (auto* f : fixtures)
        addLinesFor (f);
    resized();
}

//==============================================================================
void PatchSheet::exportToCSV()
{
    // Held in a member because launchAsync() returns at once and the chooser has to live until its
    // callback.
    chooser = std::make_unique<FileChooser> ("Save patch as CSV", File::getCurrentWorkingDirectory(), "*.csv", true);
    chooser->launchAsync (FileBrowserComponent::saveMode | FileBrowserComponent::canSelectFiles
                              | FileBrowserComponent::warnAboutOverwriting,
                          [] (const FileChooser& fc)
                          {
                              // Cancelled: nothing written, nothing logged.
                              const File f = fc.getResult();
                              if (f != File())
                                  PatchCSVWriter::writeToFile (f);
                          });
}

//==============================================================================
void PatchSheet::resized()
{
    const int W = getWidth(), H = getHeight();
    exportButton.setBounds (0, 0, W / 5, 20);
    addOneButton.setBounds (3 * W / 5, 0, W / 5, 20);
    addMultipleButton.setBounds (4 * W / 5, 0, W / 5, 20);

    const int c = W / 10;
    // First tenth and number of tenths per header, matching the row layout in
    // PatchSheetLine::resized(). With W = 1000, "Name" starts at 100 and is 200 wide.
    const int columns[][2] = { { 0, 1 }, { 1, 2 }, { 3, 2 }, { 5, 2 }, { 7, 2 } };
    for (int i = 0; i < headers.size(); ++i)
        headers[i]->setBounds (columns[i][0] * c, 20, columns[i][1] * c, 30);

    viewport.setBounds (0, 50, W, jmax (0, H - 50));

    int y = 0;
    for (auto* l : lines)
    {
        // Rows take the full width although the content is 10 narrower, so their tenths line up
        // with the headers.
        l->setBounds (0, y, W, PatchSheetLine::lineHeight);
        y += PatchSheetLine::lineHeight;
    }
    content.setBounds (0, 0, jmax (0, W - 10), y);
    // Called explicitly, since a rebuild with as many rows as before leaves the content's bounds
    // unchanged and its listener silent.
    updateWidgetsInView();
}

void PatchSheet::updateWidgetsInView()
{
    // From the content's own position: its move reaches this listener before
    // the viewport's. A row of margin above and below, so a small scroll
    // shows no empty row.
    const auto view = Rectangle<int> (-content.getX(), -content.getY(), viewport.getWidth(), viewport.getHeight())
                          .expanded (0, 20);
    // Scrolled by 100 in a viewport 200 high, the range is 80 to 320: the 12 rows starting at 80
    // to 300 hold widgets.
    for (auto* l : lines)
        l->setWidgetsShown (! view.isEmpty() && view.intersects (l->getBounds()));
}
