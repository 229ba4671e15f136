#pragma once

#include "NumberedGridView.h"
#include "GridManagerFollower.h"
#include "Brain.h"

/** The pool grid of a kind of running source: running ones coloured,
    "Start", "Stop" or "Add" per cell, refilled at every event of the kind's
    manager. The kind's engine lists find its objects by "ID". */
template <class Kind, class Manager>
class RunningSourceGridView : public NumberedGridView
{
public:
    /** kindWord names the kind in the cell menu ("effect"). */
    RunningSourceGridView (const char* kindTypeName, const char* kindWord) : word (kindWord)
    {
        typeName = kindTypeName;
        numCells = 200;
    }

    juce::PopupMenu buildCellMenu (int id) override
    {
        return buildStartStopMenu (id, word,
                                   [] (int i) { if (auto* o = find (i)) o->start (-1); },
                                   [] (int i) { if (auto* o = find (i)) o->stop (-1); });
    }

protected:
    ConsoleItem* findObject (int id) override       { return find (id); }
    bool hasRunningState() const override           { return true; }

    bool isRunning (ConsoleItem& o) override
    {
        auto* source = dynamic_cast<Kind*> (&o);
        return source != nullptr && source->isOn.load();
    }

private:
    static Kind* find (int id)
    {
        auto* brain = Brain::getInstanceWithoutCreating();
        return brain != nullptr ? (brain->*Kind::engineLists.findById) (id) : nullptr;
    }

    const char* word;
    GridManagerFollower<Manager, NumberedGridView> follower { *this };
};
