#pragma once

#include "../Fixture/FixtureFixtures.h"
#include "Definitions/Command/CommandSelectionManager.h"
#include "Definitions/Group/GroupManager.h"
#include "Definitions/Layout/LayoutManager.h"

namespace lumivar::test
{

/** Fixtures whose sub-fixtures are numbered 1..n (one dimmer each), groups
    and layouts in their managers, and a free-standing selection to compute. */
struct SelectionWorld : public FixtureWorld
{
    ~SelectionWorld()
    {
        GroupManager::getInstance()->clear();
        LayoutManager::getInstance()->clear();
    }

    FixtureType* typeWithCells (int cells)
    {
        auto* t = addType ("Cells " + juce::String (cells));
        for (int i = 1; i <= cells; ++i)
            addChannel (t, "8bits", "Intensity", cells > 1 ? i : 0);
        return t;
    }

    /** Fixture id of a type with the number of cells (1: sub-fixture 0). */
    Fixture* fixture (int id, int cells = 1)
    {
        auto* f = addFixture (typeWithCells (cells));
        f->id->setValue (id);
        EXPECT_EQ (f->getID(), id);
        return f;
    }

    /** A line of the selection; "f" or "g" and a range (last 0: no "Thru"). */
    static CommandSelection* line (CommandSelectionManager& m, const char* type, int first, int last = 0, bool remove = false)
    {
        auto* l = m.addItem (nullptr, juce::var(), false);
        l->targetType->setValueWithData (juce::String (type) == "g" ? "group" : "fixture");
        l->valueFrom->setValue (first);
        if (last != 0)
        {
            l->thru->setValue (true);
            l->valueTo->setValue (last);
        }
        if (remove)
            l->plusOrMinus->setValueWithData ("remove");
        return l;
    }

    /** A group with the ID and no lines. */
    Group* group (int id)
    {
        auto* g = GroupManager::getInstance()->addItem (nullptr, juce::var(), false);
        g->id->setValue (id);
        EXPECT_EQ (g->getID(), id);
        g->selection.clear();
        return g;
    }

    /** "fixtureID.subID" of each computed sub-fixture, in order. */
    static juce::String names (CommandSelectionManager& m)
    {
        m.computeSelection();
        juce::StringArray s;
        for (auto* sf : m.computedSelectedSubFixtures)
            s.add (juce::String (sf->parentFixture->getID()) + "." + juce::String (sf->subId));
        return s.joinIntoString (" ");
    }

    CommandSelectionManager selection;
};

} // namespace lumivar::test
