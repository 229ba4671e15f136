/*
 * Drives the transfer manager through its four operations, execute, moveObject, deleteObject and
 * editObject, and checks the objects, IDs and log lines they leave behind. Most tests build a
 * TransferWorld, whose main programmer holds one command over fixtures 1 to 3, then transfer from
 * it or between objects added to the manager singletons. Objects are addressed by kind and ID, so
 * the tests set IDs explicitly before acting. Calls made from another thread take effect only once
 * the message loop is pumped, which the threaded tests use to look at the state before and after.
 */
#include "../Programmer/ProgrammerWorld.h"
#include "Definitions/DataTransferManager/DataTransferManager.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Effect/EffectManager.h"
#include "Definitions/Carousel/CarouselManager.h"
#include "Definitions/Mapper/MapperManager.h"
#include "Definitions/Encoders/Encoders.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "helpers/MessageLoop.h"
#include "Modules/juce_ondrelui/ui/shapeshifter/ShapeShifterTestContent.h"
#include <thread>

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Programmer 1 (the main one) holding fixtures 1-3 at Intensity 0.5,
        and the transfer manager. */
    struct TransferWorld : public ProgrammerWorld
    {
        TransferWorld() : ProgrammerWorld (3)
        {
            // Transfers name their programmer by ID, so it is fixed at 1, the number the tests
            // pass as source.
            programmer->id->setValue (1);
            value (command, "Intensity", 0.5f);
            dtm = DataTransferManager::getInstance();
        }

        ~TransferWorld()
        {
            CuelistManager::getInstance()->clear();
            // The filters live in a singleton and would narrow the presets recorded by later
            // tests. Asking without creating avoids building the encoders during teardown just to
            // clear them.
            if (auto* e = Encoders::getInstanceWithoutCreating())
                e->familyFilters.clear();
        }

        // Fills all three mode fields from one string, so a test need not know which of them its
        // target reads. Without a mode, groups get "merge", presets "record" and cuelists "add".
        void transfer (const String& s, int sId, const String& t, int tId, const String& mode = {})
        {
            DataTransferManager::Transfer x;
            x.sourceType = s;
            x.sourceId = sId;
            x.targetType = t;
            x.targetId = tId;
            x.groupMode = mode.isEmpty() ? "merge" : mode;
            x.presetMode = mode.isEmpty() ? "record" : mode;
            x.cuelistMode = mode.isEmpty() ? "add" : mode;
            dtm->execute (x);
        }

        /** "fixture sub type=value" of every preset value, sorted. */
        static String contentOf (Preset* p)
        {
            // Sorting makes the text independent of the order in which entries and values were
            // stored, and values are rounded to two decimals. Values whose channel type no longer
            // resolves are skipped, so they would not show up in a comparison.
            StringArray s;
            for (auto* e : p->subFixtureValues.items)
                for (auto* v : e->values.items)
                    if (auto* t = v->channelType->targetContainer.get())
                        s.add (String (e->fixtureId->intValue()) + " " + String (e->subFixtureId->intValue())
                               + " " + t->niceName + "=" + String (v->value->floatValue(), 2));
            s.sort (false);
            return s.joinIntoString (", ");
        }

        DataTransferManager* dtm = nullptr;
        LogCapture log;
    };

    int subIdOf (TransferWorld& w, int fixtureId)    { return w.channel (fixtureId)->subId; }
}

TEST (DataTransferManager, ParametersAndTheMergeModeThatFitsTheTarget)
{
    auto* dtm = DataTransferManager::getInstance();
    EXPECT_EQ (dtm->niceName, "Data Transfer Manager");
    EXPECT_EQ (joined (dtm->sourceType->getAllKeys()),
               joined ({ "Group", "Preset", "Cuelist", "Effect", "Carousel", "Mapper", "Programmer",
                         "Virtual Button", "Virtual Fader Column", "Virtual Fader Element" }));
    EXPECT_EQ (joined (dtm->cuelistCopyMode->getAllKeys()), joined ({ "Update current cue", "Replace current cue", "Add new cue", "Set another" }));

    // The flags say which copy mode should be visible for each target. An effect target has none,
    // so all three must be hidden.
    struct { const char* target; bool group, preset, cuelist; } rows[] = {
        { "preset", false, true, false }, { "group", true, false, false },
        { "cuelist", false, false, true }, { "effect", false, false, false },
    };
    for (auto& r : rows)
    {
        // The visibility is read straight after the change, so it has to be updated synchronously
        // when the target type is set.
        dtm->targetType->setValueWithData (r.target);
        EXPECT_EQ (! dtm->groupCopyMode->hideInEditor, r.group) << r.target;
        EXPECT_EQ (! dtm->presetCopyMode->hideInEditor, r.preset) << r.target;
        EXPECT_EQ (! dtm->cuelistCopyMode->hideInEditor, r.cuelist) << r.target;
    }
}

// Missing sources and pairs the dispatch does not list: one message each, nothing changed.
TEST (DataTransferManager, RefusedTransfersSayWhy)
{
    // Every row aims at target ID 3, so the checks below can look for a stray group 3 or a stray
    // cuelist whatever the pair was.
    struct { const char* s; int sId; const char* t; const char* line; } rows[] = {
        { "cuelist", 7, "cuelist", "DataTransferManager::!!!Cuelist 7 doesn't exist !" },
        { "group", 9, "programmer", "DataTransferManager::!!!Group 9 doesn't exist !" },
        { "programmer", 4, "group", "DataTransferManager::Invalid Programmer ID" },
        { "programmer", 1, "effect", "DataTransferManager::!!source type (programmer) and target type (effect) are not compatible" },
    };
    for (auto& r : rows)
    {
        // A new world for each row keeps objects made by one transfer from affecting the next.
        TransferWorld w;
        w.transfer (r.s, r.sId, r.t, 3);
        EXPECT_TRUE (w.log.getLines().contains (r.line)) << r.line << "\n" << joined (w.log.getLines());
        EXPECT_EQ (w.brain->getGroupById (3), nullptr);
        EXPECT_EQ (CuelistManager::getInstance()->items.size(), 0);
    }

    // Here the source does exist, so the refusal comes from the pair itself: a programmer can be
    // recorded into a cuelist, but a cuelist cannot go to a programmer.
    TransferWorld w;
    auto* c = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    w.transfer ("cuelist", c->id->intValue(), "programmer", 1);
    EXPECT_TRUE (w.log.getLines().contains ("DataTransferManager::!!source type (cuelist) and target type (programmer) are not compatible"))
        << joined (w.log.getLines());
}

// From another thread the transfer runs later, with the settings of the call.
TEST (DataTransferManager, APostedTransferKeepsItsOwnSettings)
{
    TransferWorld w;
    auto* dtm = w.dtm;
    dtm->sourceType->setValueWithData ("programmer");
    dtm->sourceId->setValue (1);
    dtm->targetType->setValueWithData ("group");
    dtm->groupCopyMode->setValueWithData ("merge");

    std::thread caller ([&]
    {
        // Both calls share the manager's parameters, and targetId becomes 5 before either transfer
        // has run. If the settings were read at run time, both would go to group 5 and group 4
        // would never appear.
        dtm->targetId->setValue (4);
        dtm->execute();
        dtm->targetId->setValue (5);
        dtm->execute();
    });
    // This thread pumps no messages while it waits, so execute() must return without waiting for
    // the transfer; otherwise the join would never end.
    caller.join();
    // The caller has finished, but nothing has been pumped yet, so the first transfer is still
    // pending.
    EXPECT_EQ (w.brain->getGroupById (4), nullptr);
    // Group 5 comes from the second call. Once it exists, the first transfer must have run as
    // well, which the next line checks.
    EXPECT_TRUE (pumpUntil ([&] { return w.brain->getGroupById (5) != nullptr; }));
    EXPECT_NE (w.brain->getGroupById (4), nullptr);
}

TEST (DataTransferManager, RecordingIntoCuelists)
{
    {
        TransferWorld w;
        // Cuelist 12 does not exist yet, so the transfer creates and names it. It must end up with
        // exactly one cue, the recorded one, without an extra empty cue in front.
        w.transfer ("programmer", 1, "cuelist", 12, "add");
        auto* c = w.brain->getCuelistById (12);
        ASSERT_NE (c, nullptr);
        EXPECT_EQ (c->userName->stringValue(), "Cuelist 12");
        ASSERT_EQ (c->cues.items.size(), 1);
        auto* cue = c->cues.items.getFirst();
        ASSERT_EQ (cue->commands.items.size(), 1);
        EXPECT_EQ (joined (cue->commands.items.getFirst()->getCommandAsTexts (false)),
                   joined (w.command->getCommandAsTexts (false)));
        // Outside blind mode the recorded cue becomes the current one; the blind case further down
        // expects no current cue.
        EXPECT_EQ (c->getCurrentCue(), cue);
        EXPECT_TRUE (w.log.getLines().contains ("DataTransferManager::New cue created"));

        // Copies: the programmer keeps its command, and editing it leaves the cue alone.
        EXPECT_EQ (w.programmer->commands.items.size(), 1);
        w.command->values.items.getFirst()->valueFrom->setValue (0.9f);
        EXPECT_FLOAT_EQ (cue->commands.items.getFirst()->values.items.getFirst()->valueFrom->floatValue(), 0.5f);

        // "add" numbers after the highest cue.
        cue->cueId->setValue (3.5f);
        w.transfer ("programmer", 1, "cuelist", 12, "add");
        ASSERT_EQ (c->cues.items.size(), 2);
        EXPECT_FLOAT_EQ (c->cues.items.getLast()->cueId->floatValue(), 4.0f);
    }

    struct { const char* mode; bool replaces; const char* line; } rows[] = {
        { "merge", false, "Programmer content added to cue" },
        { "setanother", false, "Programmer content added to cue" },
        { "replace", true, "Cue content replaced by programmer" },
    };
    for (auto& r : rows)
    {
        TransferWorld w;
        auto* c = CuelistManager::getInstance()->addItem (nullptr, var(), false);
        c->id->setValue (3);
        // A cuelist added through the manager already has a cue, which serves as the recording
        // target here.
        auto* first = c->cues.items.getFirst();
        ASSERT_NE (first, nullptr);
        // The second cue makes the target a real choice. With no current cue, all three modes are
        // expected to record into the first one.
        c->cues.addItem (nullptr, var(), false);
        ASSERT_EQ (c->getCurrentCue(), nullptr);
        first->commands.addItem (nullptr, var(), false);
        // The count is read after the extra command is added, so the expectation had + 1 holds
        // whatever commands a new cue starts with. Since had is at least 1, "replace" must also
        // remove something to end at 1.
        const int had = first->commands.items.size();

        w.programmer->editionMode->setValueWithData ("blind");
        w.transfer ("programmer", 1, "cuelist", 3, r.mode);
        EXPECT_EQ (first->commands.items.size(), r.replaces ? 1 : had + 1) << r.mode;
        EXPECT_EQ (c->cues.items.size(), 2) << r.mode;
        EXPECT_EQ (c->getCurrentCue(), nullptr) << r.mode << ": blind records without a go";
        EXPECT_TRUE (w.log.getLines().contains (String ("DataTransferManager::") + r.line)) << r.mode;
    }
}

TEST (DataTransferManager, RecordingIntoGroups)
{
    // The last number is the expected count of selection lines. A group added beforehand already
    // has one line, so merging makes 2, while replacing, or merging into a group the transfer has
    // to create, leaves 1.
    struct { const char* mode; bool existing; int lines; } rows[] = {
        { "merge", false, 1 }, { "merge", true, 2 }, { "setanother", true, 2 }, { "replace", true, 1 },
    };
    for (auto& r : rows)
    {
        TransferWorld w;
        if (r.existing)
        {
            auto* g = GroupManager::getInstance()->addItem (nullptr, var(), false);
            g->id->setValue (7);
        }
        w.transfer ("programmer", 1, "group", 7, r.mode);
        auto* g = w.brain->getGroupById (7);
        ASSERT_NE (g, nullptr) << r.mode;
        ASSERT_EQ (g->selection.items.size(), r.lines) << r.mode;
        // The recorded line comes last, after any line that was there before, and repeats the
        // programmer's selection of fixtures 1 thru 3.
        auto* last = g->selection.items.getLast();
        EXPECT_EQ (last->valueFrom->intValue(), 1) << r.mode;
        EXPECT_EQ (last->valueTo->intValue(), 3) << r.mode;
        EXPECT_TRUE (last->thru->boolValue()) << r.mode;
    }

    TransferWorld w;
    // Replacing from a programmer without commands still empties the group: its initial line goes
    // and nothing takes its place.
    w.programmer->commands.clear();
    auto* g = GroupManager::getInstance()->addItem (nullptr, var(), false);
    g->id->setValue (2);
    w.transfer ("programmer", 1, "group", 2, "replace");
    EXPECT_EQ (g->selection.items.size(), 0);
}

TEST (DataTransferManager, RecordingIntoPresets)
{
    TransferWorld w;
    // Narrows the command from fixtures 1 to 3 down to 1 to 2, so that fixture 3 can later stand
    // for one the preset does not know.
    ProgrammerWorld::select (w.command, 1, 2);
    // Read from fixture 1 and used in the expected text for fixtures 2 and 3 too, so the test
    // relies on the three sharing the same sub-fixture number.
    const int s = subIdOf (w, 1);
    const String sub = String (s);

    w.transfer ("programmer", 1, "preset", 7, "record");
    auto* p = w.brain->getPresetById (7);
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (TransferWorld::contentOf (p), "1 " + sub + " Intensity=0.50, 2 " + sub + " Intensity=0.50");
    EXPECT_TRUE (w.log.getLines().contains ("DataTransferManager::Preset recorded"));

    // Again with other values: one value per channel, the new ones.
    w.command->values.items.getFirst()->valueFrom->setValue (0.8f);
    w.transfer ("programmer", 1, "preset", 7, "record");
    EXPECT_EQ (TransferWorld::contentOf (p), "1 " + sub + " Intensity=0.80, 2 " + sub + " Intensity=0.80");

    // "merge" never adds an entry; "remove" takes out the programmer's channels, keeping the entries.
    ProgrammerWorld::select (w.command, 1, 3);
    ProgrammerWorld::value (w.command, "Pan", 0.25f);
    w.transfer ("programmer", 1, "preset", 7, "merge");
    EXPECT_EQ (TransferWorld::contentOf (p), "1 " + sub + " Intensity=0.80, 1 " + sub + " Pan=0.25, 2 " + sub + " Intensity=0.80, 2 " + sub + " Pan=0.25");

    // Dropping Intensity leaves Pan as the command's only value, so "remove" takes Pan out of both
    // entries and must not touch their Intensity of 0.80.
    w.command->values.removeItem (w.command->values.items.getFirst(), false);
    w.transfer ("programmer", 1, "preset", 7, "remove");
    EXPECT_EQ (TransferWorld::contentOf (p), "1 " + sub + " Intensity=0.80, 2 " + sub + " Intensity=0.80");
    EXPECT_EQ (p->subFixtureValues.items.size(), 2);

    // "replace" empties it first.
    ProgrammerWorld::select (w.command, 3, 3);
    w.transfer ("programmer", 1, "preset", 7, "replace");
    EXPECT_EQ (TransferWorld::contentOf (p), "3 " + sub + " Pan=0.25");
}

// The highlight overlay is no content, and the encoder bank's family filter
// applies to the main programmer only.
TEST (DataTransferManager, PresetsRecordTheCommandsOwnValues)
{
    TransferWorld w;
    ProgrammerWorld::select (w.command, 1, 1);
    ProgrammerWorld::value (w.command, "Pan", 0.25f);
    const String sub = String (subIdOf (w, 1));
    // The highlight value differs from the command's 0.5, so recording the highlighted output
    // instead of the command would show in the text as another Intensity.
    w.channel (1)->highlightValue = 1.0f;
    w.programmer->highlight->setValue (true);
    w.programmer->selectCommand (w.command);
    // Computing with highlight already on puts the overlay in effect before the recording; without
    // this step the check could pass with no overlay present.
    w.programmer->computeValues();

    w.transfer ("programmer", 1, "preset", 5, "record");
    EXPECT_EQ (TransferWorld::contentOf (w.brain->getPresetById (5)), "1 " + sub + " Intensity=0.50, 1 " + sub + " Pan=0.25");

    auto* encoders = Encoders::getInstance();
    // With the family of Pan as the only filter, Intensity drops out of the next recording
    // although the command still holds it.
    encoders->familyFilters.add (w.channelType ("Pan")->family);
    w.transfer ("programmer", 1, "preset", 6, "record");
    EXPECT_EQ (TransferWorld::contentOf (w.brain->getPresetById (6)), "1 " + sub + " Pan=0.25");

    // The Pan filter is still set at this point. Programmer 2 records its Intensity anyway, which
    // shows that the filter is ignored for a programmer other than the main one.
    auto* other = ProgrammerManager::getInstance()->addItem (nullptr, var(), false);
    other->id->setValue (2);
    ProgrammerWorld::select (other->commands.items.getFirst(), 1, 1);
    ProgrammerWorld::value (other->commands.items.getFirst(), "Intensity", 0.75f);
    w.transfer ("programmer", 2, "preset", 8, "record");
    EXPECT_EQ (TransferWorld::contentOf (w.brain->getPresetById (8)), "1 " + sub + " Intensity=0.75");
}

// Copies for every kind: to a free ID the copy takes it and the source keeps
// its own; to a taken ID nothing changes.
TEST (DataTransferManager, CopyingToAFreeAndATakenId)
{
    TransferWorld w;
    auto* g1 = GroupManager::getInstance()->addItem (nullptr, var(), false);
    g1->id->setValue (1);
    g1->userName->setValue ("Front");
    auto* g4 = GroupManager::getInstance()->addItem (nullptr, var(), false);
    g4->id->setValue (4);
    auto* p1 = PresetWorld::addPreset (1, "Warm");
    auto* c3 = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    c3->id->setValue (3);
    c3->userName->setValue ("Songs");

    w.transfer ("group", 1, "group", 2);
    auto* g2 = w.brain->getGroupById (2);
    ASSERT_NE (g2, nullptr);
    // The copy must be a separate object. If the source had merely been renumbered, the lookup of
    // 2 would return g1 itself.
    EXPECT_NE (g2, g1);
    EXPECT_EQ (g1->id->intValue(), 1);
    EXPECT_EQ (g2->userName->stringValue(), "Front");
    EXPECT_EQ (g2->selection.items.size(), g1->selection.items.size());

    w.transfer ("group", 1, "group", 4);
    // Groups 1, 2 and 4 make three. The refused copy must neither add a fourth nor put a new
    // object under ID 4.
    EXPECT_EQ (GroupManager::getInstance()->items.size(), 3);
    EXPECT_EQ (w.brain->getGroupById (4), g4);

    w.transfer ("preset", 1, "preset", 5);
    ASSERT_NE (w.brain->getPresetById (5), nullptr);
    EXPECT_EQ (w.brain->getPresetById (1), p1);
    EXPECT_EQ (w.brain->getPresetById (5)->userName->stringValue(), "Warm");

    // Cuelists bring their cues along, so the copy is compared by cue count as well as by name.
    w.transfer ("cuelist", 3, "cuelist", 8);
    auto* c8 = w.brain->getCuelistById (8);
    ASSERT_NE (c8, nullptr);
    EXPECT_EQ (w.brain->getCuelistById (3), c3);
    EXPECT_EQ (c8->userName->stringValue(), "Songs");
    EXPECT_EQ (c8->cues.items.size(), c3->cues.items.size());
}

// Moving onto a taken ID exchanges the two IDs in one step, references
// following each object; onto a free one the object simply takes it.
TEST (DataTransferManager, MovingExchangesIdsAndReferencesFollow)
{
    TransferWorld w;
    auto* groups = GroupManager::getInstance();
    auto* a = groups->addItem (nullptr, var(), false);
    a->id->setValue (2);
    auto* b = groups->addItem (nullptr, var(), false);
    b->id->setValue (5);
    // A bystander whose ID takes no part in the exchange; it must come through the move with its
    // number unchanged.
    auto* parked = groups->addItem (nullptr, var(), false);
    parked->id->setValue (998989);

    // Three kinds of reference: group 2 alone, group 5 alone, and the range 2 to 5. The first two
    // each mean one object and follow it, while the range keeps its numbers.
    auto* toA = w.programmer->commands.addItem (nullptr, var(), false);
    ProgrammerWorld::select (toA, 2, 2, "group");
    auto* toB = w.programmer->commands.addItem (nullptr, var(), false);
    ProgrammerWorld::select (toB, 5, 5, "group");
    auto* range = w.programmer->commands.addItem (nullptr, var(), false);
    ProgrammerWorld::select (range, 2, 5, "group");

    // References have to be exchanged together too. Rewriting 2 to 5 and then 5 to 2 one after the
    // other would leave both commands on group 2.
    w.dtm->moveObject ("group", 2, "group", 5);
    EXPECT_EQ (a->id->intValue(), 5);
    EXPECT_EQ (b->id->intValue(), 2);
    EXPECT_EQ (w.brain->getGroupById (5), a);
    EXPECT_EQ (w.brain->getGroupById (2), b);
    EXPECT_EQ (parked->id->intValue(), 998989);
    EXPECT_EQ (toA->selection.items.getFirst()->valueFrom->intValue(), 5);
    EXPECT_EQ (toB->selection.items.getFirst()->valueFrom->intValue(), 2);
    EXPECT_EQ (range->selection.items.getFirst()->valueFrom->intValue(), 2);   // ranges stay
    EXPECT_EQ (range->selection.items.getFirst()->valueTo->intValue(), 5);

    // ID 9 is free, so only this group changes its number, and the command that followed it from 2
    // to 5 now follows it to 9.
    w.dtm->moveObject ("group", 5, "group", 9);
    EXPECT_EQ (a->id->intValue(), 9);
    EXPECT_EQ (toA->selection.items.getFirst()->valueFrom->intValue(), 9);

    // Cuelists, a missing source, and a pair of kinds that does not move.
    auto* c1 = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    c1->id->setValue (1);
    auto* c4 = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    c4->id->setValue (4);
    w.dtm->moveObject ("cuelist", 1, "cuelist", 4);
    EXPECT_EQ (w.brain->getCuelistById (4), c1);
    EXPECT_EQ (w.brain->getCuelistById (1), c4);
    // Cuelist 7 does not exist, so the move must leave the target alone: c4 keeps the ID 1 it
    // received in the exchange above.
    w.dtm->moveObject ("cuelist", 7, "cuelist", 1);
    EXPECT_EQ (w.brain->getCuelistById (1), c4);

    // The kinds differ, so the move is refused with a message and group 2 stays as it was.
    w.dtm->moveObject ("preset", 1, "group", 2);
    EXPECT_TRUE (w.log.getLines().contains ("DataTransferManager::!!!copy not allowed"));
    EXPECT_EQ (w.brain->getGroupById (2), b);
}

namespace
{
    /** Counts the renames of one item. */
    struct RenameCount : public ControllableContainerListener
    {
        // Registration lasts as long as this object, and the item is held by reference, so the
        // item must outlive the counter.
        explicit RenameCount (ControllableContainer& c) : item (c)  { item.addControllableContainerListener (this); }
        ~RenameCount() override                                     { item.removeControllableContainerListener (this); }
        void containerNiceNameChanged (ControllableContainer*) override { ++renames; }

        ControllableContainer& item;
        int renames = 0;
    };

    /** In a list of 17 items of one name (IDs from first), moves the first
        onto the second, then back; the titles and the list's name lookups
        follow, and nothing else of the list is renamed. */
    template <class Manager>
    void exchangeBetweenEqualNames (TransferWorld& w, const char* kind, Manager& manager, int first)
    {
        // Adds the kind to every failure message, since the same checks run for seven managers.
        SCOPED_TRACE (kind);
        using Item = std::remove_pointer_t<decltype (manager.items.getFirst())>;
        std::vector<Item*> made;
        for (int i = 0; i < 17; ++i)
        {
            auto* item = manager.addItem (nullptr, var(), false);
            item->id->setValue (first + i);
            // The shared name leaves the ID prefix as the only difference between titles, as in "1
            // - Same" and "2 - Same".
            item->userName->setValue ("Same");
            made.push_back (item);
        }
        auto* a = made[0];
        auto* b = made[1];
        // The titles are copied because the move changes both, and each is then expected on the
        // other item.
        const String aTitle = a->niceName, bTitle = b->niceName;
        ASSERT_EQ (aTitle, String (first) + " - Same");
        ASSERT_EQ (bTitle, String (first + 1) + " - Same");
        StringArray othersBefore;
        for (size_t i = 2; i < made.size(); ++i)
            othersBefore.add (made[i]->niceName);

        // Attached only now, so the renames caused by the setup are not counted.
        RenameCount aRenames (*a);
        w.dtm->moveObject (kind, first, kind, first + 1);
        EXPECT_EQ (a->id->intValue(), first + 1);
        EXPECT_EQ (b->id->intValue(), first);
        EXPECT_EQ (a->niceName, bTitle);
        EXPECT_EQ (b->niceName, aTitle);
        // Exactly one rename means the item went straight to its new title. A detour through a
        // temporary ID or a title made unique would be counted as well.
        EXPECT_EQ (aRenames.renames, 1);
        // The lookup must return the item that carries the title now; a stale name index would
        // still return the other one.
        EXPECT_EQ (manager.getItemWithName (bTitle, true), a);
        EXPECT_EQ (manager.getItemWithName (aTitle, true), b);

        // The item now sits at first + 1, so the way back starts there and must restore both
        // titles exactly.
        w.dtm->moveObject (kind, first + 1, kind, first);
        EXPECT_EQ (a->niceName, aTitle);
        EXPECT_EQ (b->niceName, bTitle);
        EXPECT_EQ (manager.getItemWithName (aTitle, true), a);

        // The other 15 items share the name too, so a clash handled by renaming neighbours would
        // show up in this comparison.
        StringArray othersAfter;
        for (size_t i = 2; i < made.size(); ++i)
            othersAfter.add (made[i]->niceName);
        EXPECT_EQ (othersAfter, othersBefore);
    }
}

// "Front" used twice is an operator's ordinary show: every kind the move reaches.
TEST (DataTransferManager, MovingBetweenEqualNamesInALongList)
{
    TransferWorld w;
    // Starting at 100 gives IDs 100 to 116, clear of the world's fixtures. The other kinds start
    // at 1 and use 1 to 17.
    exchangeBetweenEqualNames (w, "fixture", *FixtureManager::getInstance(), 100);   // 1 to 3 are the world's
    exchangeBetweenEqualNames (w, "group", *GroupManager::getInstance(), 1);
    exchangeBetweenEqualNames (w, "preset", *PresetManager::getInstance(), 1);
    exchangeBetweenEqualNames (w, "cuelist", *CuelistManager::getInstance(), 1);
    exchangeBetweenEqualNames (w, "effect", *EffectManager::getInstance(), 1);
    exchangeBetweenEqualNames (w, "carousel", *CarouselManager::getInstance(), 1);
    exchangeBetweenEqualNames (w, "mapper", *MapperManager::getInstance(), 1);
    // TransferWorld's own destructor clears the cuelists but not these three managers, so their
    // items are removed here.
    EffectManager::getInstance()->clear();
    CarouselManager::getInstance()->clear();
    MapperManager::getInstance()->clear();
}

TEST (DataTransferManager, DeletingAndEditingById)
{
    TransferWorld w;
    auto* cuelists = CuelistManager::getInstance();
    auto* c = cuelists->addItem (nullptr, var(), false);
    c->id->setValue (4);

    // Deleting an ID that nothing holds must leave the list alone; cuelist 4 is still there for
    // the next step.
    w.dtm->deleteObject ("cuelist", 9);
    EXPECT_EQ (cuelists->items.size(), 1);
    w.dtm->deleteObject ("cuelist", 4);
    EXPECT_EQ (cuelists->items.size(), 0);
    EXPECT_EQ (w.brain->getCuelistById (4), nullptr);

    // Editing a group that does not exist creates it, and the second edit must find that same
    // group instead of adding another.
    w.dtm->editObject ("group", 9);
    auto* g = w.brain->getGroupById (9);
    ASSERT_NE (g, nullptr);
    w.dtm->editObject ("group", 9);
    EXPECT_EQ (GroupManager::getInstance()->items.size(), 1);

    // Fixtures are the exception: a missing one is reported in the log and not created.
    w.dtm->editObject ("fixture", 12);
    EXPECT_TRUE (w.log.getLines().contains ("DataTransferManager::!!!Fixture 12 does not exists"));
    EXPECT_EQ (w.brain->getFixtureById (12), nullptr);

    // From another thread they run later, on the message thread.
    std::thread caller ([&] { w.dtm->deleteObject ("group", 9); });
    caller.join();
    // The group survives until messages are pumped, which shows that the deletion did not run on
    // the calling thread.
    EXPECT_NE (w.brain->getGroupById (9), nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return w.brain->getGroupById (9) == nullptr; }));
}

// Every edit but a fixture's brings the inspector forward, a surface edit too.
TEST (DataTransferManager, EditingBringsTheInspectorForwardExceptForFixtures)
{
    TransferWorld w;
    PanelWorld panels;
    auto* panel = panels.panelOf ({ "Logger", "Inspector" });

    /** Runs the edit, then waits for a marker posted after it: what the
        edit posted has run by then. */
    auto editAndSettle = [&] (const String& kind, int id)
    {
        // Starting from the Logger tab each time means that "Inspector" in the result can only
        // come from this edit, not from the previous one.
        panel->setCurrentContent (panel->getContentForName ("Logger"));
        w.dtm->editObject (kind, id);
        bool settled = false;
        // Posted messages run in order, so when the marker has run, whatever the edit posted
        // before it has run too. This also allows checking that a tab did not change, where there
        // is no event to wait for.
        MessageManager::callAsync ([&settled] { settled = true; });
        EXPECT_TRUE (pumpUntil ([&] { return settled; }));
        return panel->currentContent != nullptr ? panel->currentContent->contentName : String();
    };

    EXPECT_EQ (editAndSettle ("effect", 9), "Inspector");
    // The edit also created the missing effect, as it does for groups.
    EXPECT_NE (w.brain->getEffectById (9), nullptr);
    EXPECT_EQ (editAndSettle ("group", 2), "Inspector");
    EXPECT_EQ (editAndSettle ("virtualbutton", 0), "Inspector");
    // Fixture 1 exists in this world, so the tab stays on Logger because of the kind and not
    // because the edit failed.
    EXPECT_EQ (editAndSettle ("fixture", 1), "Logger");
    // An unknown kind edits nothing and must not bring the inspector forward either.
    EXPECT_EQ (editAndSettle ("no such kind", 1), "Logger");
}
