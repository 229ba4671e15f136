/*
 * Expands the lines of a selection into an ordered list of sub-fixtures and the distinct fixtures
 * behind them. Each enabled line fills a working array through addLineTo, passes through
 * SelectionFilters and is then merged into the result. A group line recurses into the group's own
 * manager, while the static pass state stops cycles and lets a group met twice be reused. The
 * results stay in the members until the next computation, so a caller computes first and reads
 * afterwards. The remaining methods copy lines as JSON between this selection and the programmer's
 * current command.
 */
#include "CommandSelectionManager.h"
#include "CommandSelectionManagerEditor.h"
#include "SelectionFilters.h"
#include "Brain.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/Group/Group.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/Command/Command.h"
#include "Definitions/Programmer/Programmer.h"
#include "UserInputManager.h"
#include <algorithm>
#include <climits>
#include <unordered_set>

using namespace juce;

// Shared by all managers, because one computation spans several of them; this is why the lock is
// static too and not one per selection.
int CommandSelectionManager::passDepth = 0;
std::unordered_set<CommandSelectionManager*> CommandSelectionManager::computedInPass, CommandSelectionManager::onPath;

namespace
{
    /** The registered IDs of the kind from first to last, both included, in
        the typed direction: a range costs what is registered in it, never
        its width. */
    Array<int> selectionIdsInRange (Brain& brain, const String& kind, int first, int last)
    {
        // The bounds are put in order for the lookup and the direction is restored afterwards: 8
        // thru 5 asks for 5 to 8, then reverses to 8, 7, 6, 5.
        auto ids = brain.getRegisteredIdsBetween (kind, jmin (first, last), jmax (first, last));
        if (first > last)
            std::reverse (ids.begin(), ids.end());
        return ids;
    }

    /** The fixture's sub-fixtures numbered from first to last (both included),
        in that direction; a walk over the ones it has. */
    void selectionAddSubFixtures (Fixture& f, int first, int last, Array<SubFixture*>& working)
    {
        const int lo = jmin (first, last), hi = jmax (first, last);
        Array<int> numbers;
        for (HashMap<int, SubFixture*>::Iterator it (f.subFixtures); it.next();)
            if (it.getValue() != nullptr && it.getKey() >= lo && it.getKey() <= hi)
                numbers.add (it.getKey());
        // A HashMap iterates in no useful order, so the numbers are sorted first. On a fixture
        // with sub-fixtures 1 to 4, 3 thru 1 collects 1, 2, 3 and adds 3, 2, 1.
        numbers.sort();
        if (first > last)
            std::reverse (numbers.begin(), numbers.end());
        for (int n : numbers)
            working.add (f.subFixtures[n]);
    }
}

CriticalSection& CommandSelectionManager::getSelectionLock()
{
    static CriticalSection lock;
    return lock;
}

CommandSelectionManager::CommandSelectionManager()
    : BaseManager<CommandSelection> ("Selections")
{
    itemTypeName = "CommandSelection";
    selectItemOnAdd = false;

}

const LazyControllableSlot::Spec CommandSelectionManager::getFromProgSpec { "Get from prog.", [] () -> Controllable*
{
    auto* t = new Trigger ("Get from prog.", "");
    t->hideInEditor = true;
    return t;
}, false };

const LazyControllableSlot::Spec CommandSelectionManager::setInProgSpec { "Set in prog.", [] () -> Controllable*
{
    auto* t = new Trigger ("Set in prog.", "");
    t->hideInEditor = true;
    return t;
}, false };

CommandSelectionManager::~CommandSelectionManager()
{
    {
        const ScopedLock sl (getSelectionLock());
        computedSelectedSubFixtures.clear();
        computedSelectedFixtures.clear();
        subFixtureToPosition.clear();
        subFixtureToNormalizedPosition.clear();
        // Both sets hold raw pointers: an entry left behind could match a later manager created at
        // the same address.
        computedInPass.erase (this);
        onPath.erase (this);
    }
    // The lines go with the base destructor, outside the selection lock
    // (their destructors take structureLock).
    clear();
}

void CommandSelectionManager::computeSelection()
{
    // The history names only groups entered on the way down, so it starts empty; this manager
    // itself is tracked through onPath.
    computeSelectionWithHistory ({});
}

void CommandSelectionManager::computeSelectionWithHistory (Array<int> history)
{
    const ScopedLock sl (getSelectionLock());

    // Declared after the lock, so it is destroyed before the lock is released: the shared state is
    // still protected when the pass ends, on whichever path the function is left.
    struct Pass
    {
        explicit Pass (CommandSelectionManager* m) : manager (m)
        {
            ++passDepth;
            onPath.insert (m);
        }
        ~Pass()
        {
            onPath.erase (manager);
            // A manager counts as computed only once its lines are done. If a command selects
            // groups 1 and 2, and group 2 nests group 1, the second meeting with group 1 reuses
            // its result. At depth 0 the set is emptied, so the next outermost call computes
            // everything afresh.
            computedInPass.insert (manager);
            if (--passDepth == 0)
                computedInPass.clear();
        }
        CommandSelectionManager* manager;
    } pass (this);

    computedSelectedSubFixtures.clearQuick();
    computedSelectedFixtures.clearQuick();
    subFixtureToPosition.clear();
    subFixtureToNormalizedPosition.clear();

    for (auto* line : getItemsArray())
    {
        if (line == nullptr || ! line->enabled->boolValue())
            continue;

        // Starts empty for each line, so the array given to the filters holds none of the earlier
        // lines' sub-fixtures. Positions taken from groups go straight into this manager's map
        // instead.
        Array<SubFixture*> working;
        addLineTo (line, working, history);
        SelectionFilters::apply (*line, working, *this);

        // One pass per line, whatever its size: an added sub-fixture moves
        // to the end, in the line's order (a repeated one where it last stands).
        std::unordered_set<SubFixture*> lineSet (working.begin(), working.end());
        // Needed for both signs: it is the whole effect of a "remove" line, and it frees the old
        // places for an adding one. With A, B, C selected, adding B, D leaves A, C here and ends
        // as A, C, B, D.
        computedSelectedSubFixtures.removeIf ([&lineSet] (SubFixture* sf) { return lineSet.count (sf) > 0; });
        if (line->plusOrMinus.getValueDataAsStringIfMade() != "remove")
        {
            // Walking backwards, erase succeeds only at the last occurrence of each pointer; the
            // second loop restores the order. A, B, A is collected as A, B and appended as B, A.
            // This empties lineSet, so it must follow the removal above.
            Array<SubFixture*> lastOccurrences;
            for (int i = working.size(); --i >= 0;)
                if (lineSet.erase (working.getUnchecked (i)) > 0)
                    lastOccurrences.add (working.getUnchecked (i));
            for (int i = lastOccurrences.size(); --i >= 0;)
                computedSelectedSubFixtures.add (lastOccurrences.getUnchecked (i));
        }
    }

    // Fixtures are ordered by their first selected sub-fixture. A sub-fixture without a parent
    // stays selected but contributes no fixture.
    std::unordered_set<Fixture*> fixturesSeen;
    for (auto* sf : computedSelectedSubFixtures)
        if (sf->parentFixture != nullptr && fixturesSeen.insert (sf->parentFixture).second)
            computedSelectedFixtures.add (sf->parentFixture);
}

void CommandSelectionManager::addLineTo (CommandSelection* line, Array<SubFixture*>& working, const Array<int>& history)
{
    auto* brain = Brain::getInstance();
    if (brain == nullptr)
        return;

    const int first = line->valueFrom->intValue();
    // Without "thru" the range closes on itself, ID 5 becoming 5 to 5, so single IDs and ranges
    // share one path. The sub-fixture range works the same way.
    const int last = line->thru.boolValueIfMade() ? line->valueTo.intValueIfMade() : first;
    const bool sub = line->subSel.boolValueIfMade();
    const int subFirst = line->subFrom.intValueIfMade();
    const int subLast = line->subThru.boolValueIfMade() ? line->subTo.intValueIfMade() : subFirst;

    if (line->targetType.getValueDataAsStringIfMade() == "fixture")
        addFixtures (*brain, first, last, sub, subFirst, subLast, working);
    else
        addGroups (*brain, first, last, sub, subFirst, subLast, working, history);
}

void CommandSelectionManager::addFixtures (Brain& brain, int first, int last, bool sub, int subFirst, int subLast,
                                           Array<SubFixture*>& working)
{
    const auto ids = selectionIdsInRange (brain, "fixture", first, last);
    working.ensureStorageAllocated (working.size() + ids.size());
    for (int id : ids)
    {
        // "Use another" may lead out of the range or to a missing fixture.
        auto* f = brain.getFixtureById (id, true);
        if (f == nullptr)
            continue;

        // Without a sub-selection the widest bounds take every sub-fixture in ascending order,
        // even if the IDs run backwards: 2 thru 1 gives all of fixture 2 ascending, then all of
        // fixture 1 ascending.
        if (sub)
            selectionAddSubFixtures (*f, subFirst, subLast, working);
        else
            selectionAddSubFixtures (*f, INT_MIN, INT_MAX, working);
    }
}

void CommandSelectionManager::addGroups (Brain& brain, int first, int last, bool sub, int subFirst, int subLast,
                                         Array<SubFixture*>& working, const Array<int>& history)
{
    for (int id : selectionIdsInRange (brain, "group", first, last))
    {
        auto* g = brain.getGroupById (id, true);
        if (g == nullptr)
            continue;

        const int gid = g->id->intValue();
        // The history alone would miss the group whose selection started the pass. If group 1 is
        // computed directly and names group 2, which names group 1 again, the history holds only
        // 2, but group 1's manager is found in onPath.
        auto* groupSelection = &g->selection;
        // A group met again on its own expansion path adds nothing there.
        if (history.contains (gid) || onPath.count (groupSelection) > 0)
            continue;

        if (computedInPass.count (groupSelection) == 0)
        {
            // A copy, so that the ID is seen only below this group and not by its siblings in the
            // range.
            Array<int> down (history);
            down.add (gid);
            groupSelection->computeSelectionWithHistory (down);
        }

        // Where groups share a sub-fixture, the position from the later group replaces the earlier
        // one. Normalized positions are not carried over.
        working.addArray (groupSelection->computedSelectedSubFixtures);
        for (HashMap<SubFixture*, float>::Iterator it (groupSelection->subFixtureToPosition); it.next();)
            subFixtureToPosition.set (it.getKey(), it.getValue());
    }

    if (sub)
    {
        // Applied after expansion, to the sub-fixtures of all the groups at once. It only filters:
        // unlike on a fixture line, 3 thru 1 keeps the groups' order and equals 1 thru 3.
        const int lo = jmin (subFirst, subLast), hi = jmax (subFirst, subLast);
        working.removeIf ([lo, hi] (SubFixture* sf) { return sf->subId < lo || sf->subId > hi; });
    }
}

Array<ChannelType*> CommandSelectionManager::getChannelTypes()
{
    // Reads the last computed result without computing, so it returns nothing before a first
    // computation.
    const ScopedLock sl (getSelectionLock());
    Array<ChannelType*> result;
    for (auto* sf : computedSelectedSubFixtures)
        for (auto* c : sf->channelsList)
            if (c->channelType != nullptr)
                result.addIfNotAlreadyThere (c->channelType);
    return result;
}

//==============================================================================
void CommandSelectionManager::onOwnTriggerFired (Trigger* t)
{
    if (t != getFromProgBtn && t != setInProgBtn)
        return;
    const bool get = t == getFromProgBtn;
    // Lines are made and deleted on the message thread.
    if (! MessageManager::existsAndIsCurrentThread())
    {
        // The manager may be deleted before the message runs; the weak reference then yields null,
        // the cast stays null and nothing happens.
        MessageManager::callAsync ([self = WeakReference<ControllableContainer> (this), get]
        {
            if (auto* m = dynamic_cast<CommandSelectionManager*> (self.get()))
                get ? m->getFromProgrammer() : m->setInProgrammer();
        });
        return;
    }
    get ? getFromProgrammer() : setInProgrammer();
}

Command* CommandSelectionManager::mainCurrentCommand()
{
    auto* input = UserInputManager::getInstance();
    auto* programmer = input != nullptr ? input->getProgrammer (true) : nullptr;
    if (programmer == nullptr)
        return nullptr;
    // Must come before the read below, so that a command created by this check is the one
    // returned.
    programmer->checkCurrentCommand();
    return programmer->getCurrentCommand();
}

void CommandSelectionManager::getFromProgrammer()
{
    auto* command = mainCurrentCommand();
    if (command == nullptr || &command->selection == this)
        return;
    // The lines travel as JSON, so the two selections never share line objects.
    const var lines = command->selection.getJSONData();
    clear();
    loadJSONData (lines);
    if (auto* input = UserInputManager::getInstanceWithoutCreating())
        input->commandContentChanged (command);
}

void CommandSelectionManager::setInProgrammer()
{
    auto* command = mainCurrentCommand();
    // When this selection is the command's own, the clear below would wipe the lines before they
    // are read.
    if (command == nullptr || &command->selection == this)
        return;
    command->selection.clear();
    command->selection.loadJSONData (getJSONData());
    if (auto* input = UserInputManager::getInstanceWithoutCreating())
        input->commandContentChanged (command);
}

InspectableEditor* CommandSelectionManager::createEditor (bool isRoot, Array<Inspectable*>)
{
    return new CommandSelectionManagerEditor (this, isRoot);
}
