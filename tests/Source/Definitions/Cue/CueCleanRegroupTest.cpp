/*
 * Runs the clean and regroup actions of a cue on small tables of commands and compares the outcome
 * as text. Each table row gets a fresh CueWorld, replaces the cue's commands with its own,
 * triggers the action and reads the cue back through describe. No messages are pumped in between,
 * so the actions must finish their work inside the call.
 */
#include "CueWorld.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Each command as its selection lines ("fixture 1", "group 2") and its first value. */
    String describe (Cue* cue)
    {
        // Channel type, timing, preset ids and values after the first are left out of the text, so
        // commands that differ in those alone read alike and can be told apart by their count.
        StringArray commands;
        for (auto* c : cue->commands.items)
        {
            StringArray lines;
            for (auto* s : c->selection.items)
                lines.add (s->targetType->getValueDataAsString() + " " + String (s->valueFrom->intValue())
                           + (s->thru->boolValue() ? " thru " + String (s->valueTo->intValue()) : String()));
            String value;
            // getFirst gives null for an empty list, so a command without values ends in " = ".
            if (auto* v = c->values.items.getFirst())
                value = v->presetOrValue->getValueDataAsString() == "value" ? String (v->valueFrom->floatValue())
                                                                             : v->presetOrValue->getValueDataAsString();
            commands.add (lines.joinIntoString (", ") + " = " + value);
        }
        return commands.joinIntoString (" | ");
    }

    /** Group id selecting fixtures first thru last. */
    void addGroup (int id, int first, int last)
    {
        auto* g = GroupManager::getInstance()->addItem (nullptr, var(), false);
        g->id->setValue (id);
        g->selection.clear();
        auto* line = g->selection.addItem (nullptr, var(), false);
        line->valueFrom->setValue (first);
        if (last != first)
        {
            line->thru->setValue (true);
            line->valueTo->setValue (last);
        }
    }
}

// "Clean": values that reach no channel go, then every command that gives
// no channel its last value.
TEST (CueCleanRegroup, CleanKeepsWhatStillSetsAChannelLast)
{
    // Each inner vector is one command, as pairs of fixture and value. The command gets a single
    // value, taken from its last pair.
    struct Row { const char* name; std::vector<std::vector<std::pair<int, float>>> commands; const char* after; };
    // In the second row fixture 1 ends at 0.7, but the first command is still the last to set
    // fixture 2, so it stays whole, fixture 1 line included. In the third row the empty vector
    // makes a command with neither selection nor value, which goes.
    const Row rows[] = {
        { "overwritten whole", { { { 1, 0.5f } }, { { 1, 0.7f } } }, "fixture 1 = 0.7" },
        { "still last on one channel", { { { 1, 0.5f }, { 2, 0.5f } }, { { 1, 0.7f } } }, "fixture 1, fixture 2 = 0.5 | fixture 1 = 0.7" },
        { "no value at all", { { { 1, 0.5f } }, {} }, "fixture 1 = 0.5" },
    };
    for (const auto& row : rows)
    {
        CueWorld w;
        auto* cue = w.cue (1);
        cue->commands.clear();
        for (auto& lines : row.commands)
        {
            auto* c = cue->commands.addItem (nullptr, var(), false);
            c->selection.clear();
            c->values.clear();
            // -1 marks a command without pairs; 0 would still be set as a real value.
            float v = -1;
            for (auto [fixture, value] : lines)
            {
                c->selection.addItem (nullptr, var(), false)->valueFrom->setValue (fixture);
                v = value;
            }
            if (v >= 0)
                ProgrammerWorld::value (c, "Intensity", v);
        }
        cue->actions->cleanUnusedCommandsBtn->trigger();
        EXPECT_EQ (describe (cue), row.after) << row.name;
    }
}

// "Regroup": equal single-fixture commands fold into one, and a list of
// fixtures that some groups make up becomes those groups.
TEST (CueCleanRegroup, RegroupFoldsThenFindsGroups)
{
    // For a preset, value doubles as the preset's id.
    struct Command { int fixture; const char* type; float value; };
    struct Group { int id, first, last; };
    struct Row { const char* name; std::vector<Group> groups; std::vector<Command> commands; const char* after; };
    // In the fourth row fixtures 1, 2 and 3 fold into the place of the first command, ahead of
    // fixture 4, then become group 1 (1 to 2) and group 2 (3). In the last row groups 1 and 3
    // would cover the same fixtures, but group 2 stands between them with fixture 4, so the
    // fixture list stays.
    const Row rows[] = {
        { "fold equal raw values", {}, { { 1, "value", 0.5f }, { 2, "value", 0.5f }, { 3, "value", 0.7f } },
          "fixture 1, fixture 2 = 0.5 | fixture 3 = 0.7" },
        { "presets of other IDs stay apart, releases fold", {},
          { { 1, "preset", 1 }, { 2, "preset", 2 }, { 3, "release", 0 }, { 4, "release", 0 } },
          "fixture 1 = preset | fixture 2 = preset | fixture 3, fixture 4 = release" },
        { "one group, in place", { { 1, 1, 2 } }, { { 1, "value", 0.5f }, { 2, "value", 0.5f }, { 3, "value", 0.7f } },
          "group 1 = 0.5 | fixture 3 = 0.7" },
        { "two groups in a row, where the folded command stood", { { 1, 1, 2 }, { 2, 3, 3 } },
          { { 1, "value", 0.5f }, { 4, "value", 0.9f }, { 2, "value", 0.5f }, { 3, "value", 0.5f } },
          "group 1 = 0.5 | group 2 = 0.5 | fixture 4 = 0.9" },
        { "a group between that does not fit", { { 1, 1, 2 }, { 2, 4, 4 }, { 3, 3, 3 } },
          { { 1, "value", 0.5f }, { 2, "value", 0.5f }, { 3, "value", 0.5f } },
          "fixture 1, fixture 2, fixture 3 = 0.5" },
    };
    for (const auto& row : rows)
    {
        CueWorld w (4);
        for (auto& g : row.groups)
            addGroup (g.id, g.first, g.last);
        auto* cue = w.cue (1);
        cue->commands.clear();
        for (auto& r : row.commands)
        {
            auto* c = cue->commands.addItem (nullptr, var(), false);
            ProgrammerWorld::select (c, r.fixture, r.fixture);
            c->values.clear();
            auto* v = ProgrammerWorld::value (c, "Intensity", r.value);
            v->presetOrValue->setValueWithData (r.type);
            if (String (r.type) == "preset")
                v->presetIdFrom->setValue ((int) r.value);
        }
        cue->actions->regroupCommandsBtn->trigger();
        EXPECT_EQ (describe (cue), row.after) << row.name;
    }

    // Equal numbers on other channel types, or with other timings, play
    // differently: they stay apart.
    {
        CueWorld w (3);
        auto* cue = w.cue (1);
        cue->commands.clear();
        // Fixtures 1 and 2 differ in channel type; fixtures 1 and 3 share Intensity until the
        // third command gets its own timing below. All print 0.5, so three separate parts in the
        // text show that nothing was folded.
        const char* types[] = { "Intensity", "Pan", "Intensity" };
        for (int f = 1; f <= 3; ++f)
        {
            auto* c = cue->commands.addItem (nullptr, var(), false);
            ProgrammerWorld::select (c, f, f);
            c->values.clear();
            ProgrammerWorld::value (c, types[f - 1], 0.5f);
        }
        cue->commands.items[2]->timing->timingType->setValueWithKey ("Raw Timing");
        cue->commands.items[2]->timing->fields.fade->setValue (3.0f);
        cue->regroup();
        EXPECT_EQ (describe (cue), "fixture 1 = 0.5 | fixture 2 = 0.5 | fixture 3 = 0.5");
    }

    // A single line is never replaced, even one that is a whole group.
    CueWorld w;
    addGroup (1, 1, 2);
    // The line covers exactly the fixtures of group 1; the 0.1 is the value the cue's command came
    // with.
    ProgrammerWorld::select (w.cue (1)->commands.items[0], 1, 2);
    w.cue (1)->regroup();
    EXPECT_EQ (describe (w.cue (1)), "fixture 1 thru 2 = 0.1");
}
