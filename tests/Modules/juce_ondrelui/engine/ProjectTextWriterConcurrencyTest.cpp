// The project's texts are written on the writer's thread while the message
// thread edits the project and makes new texts that share the unchanged
// items' parts with the ones being written.

#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/dashboard/DashboardManager.h>

#include "EngineFixture.h"
#include "helpers/MessageLoop.h"

using namespace juce;

namespace
{
    // Fills the one shared DashboardManager with dashboards of comment items. The engine world is
    // a member, so it exists before the constructor body adds anything and is still there while
    // the destructor body clears the manager.
    struct DashboardsWorld
    {
        DashboardsWorld (int dashboards, int itemsEach)
        {
            auto* manager = DashboardManager::getInstance();
            for (int d = 0; d < dashboards; ++d)
            {
                auto* dashboard = manager->addItem (nullptr, var(), false);
                for (int i = 0; i < itemsEach; ++i)
                    dashboard->itemManager.addItem (new DashboardCommentItem(), var(), false);
            }
        }

        ~DashboardsWorld()      { DashboardManager::getInstance()->clear(); }

        // Renames one item picked by n, both indices wrapped to the list sizes: with 6 dashboards
        // of 20 items, n = 23 renames item 3 of dashboard 5. There must be at least one dashboard
        // and one item in it, or the modulo divides by zero.
        void edit (int n)
        {
            auto& dashboards = DashboardManager::getInstance()->items;
            auto* dashboard = dashboards[n % dashboards.size()];
            dashboard->itemManager.items[n % dashboard->itemManager.items.size()]->setNiceName ("Edit " + String (n));
        }

        lumivar::test::EngineWorld world;
    };
}

TEST (ProjectTextWriterConcurrency, WritesEachTextAsItWasWhileTheProjectChanges)
{
    DashboardsWorld show (6, 20);
    ProjectTextWriter writer;

    // One record per write, kept on the heap so its address holds while the vector grows. done is
    // a counter, not a flag, so a second callback would show as 2; ok is set before done rises, so
    // whoever sees done above 0 can read it.
    struct Written { File file; String expected; bool oneLine; std::atomic<int> done { 0 }; bool ok = false; };
    std::vector<std::unique_ptr<Written>> writes;

    for (int n = 0; n < 24; ++n)
    {
        show.edit (n);
        auto made = show.world.engine.textMaker.makeNow();
        auto w = std::make_unique<Written>();
        w->file = show.world.file ("text" + String (n) + ".vesk");
        w->oneLine = n % 2 == 0;
        if (w->oneLine)
        {
            // The expected text is taken before the write is handed over, from the same made text,
            // so later edits have no part in it.
            w->expected = made.text->toString();
        }
        else
        {
            MemoryOutputStream indented;
            {
                IndentedJSONStream to (indented);
                made.text->writeTo (to);
                to.flush();
            }
            w->expected = indented.toUTF8();
        }

        // The callback keeps the raw pointer because w is moved into the vector below; the move
        // leaves the record where it is.
        auto* record = w.get();
        writer.write (w->file, made.text, w->oneLine, [record] (const ProjectFileWriter::WriteResult& r)
        {
            record->ok = r.wasWritten();
            ++record->done;
        });
        // The next texts share this one's parts while it is written.
        writes.push_back (std::move (w));
    }

    ASSERT_TRUE (writer.waitUntilIdle (60000));
    // An idle writer does not mean that each callback has run, so messages are pumped until every
    // record has been told.
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return std::all_of (writes.begin(), writes.end(), [] (auto& w) { return w->done > 0; }); }, 30000));
    for (auto& w : writes)
    {
        SCOPED_TRACE (w->file.getFileName().toStdString());
        EXPECT_EQ (w->done.load(), 1);
        EXPECT_TRUE (w->ok);
        EXPECT_EQ (w->file.loadFileAsString(), w->expected);
    }
}

// A writer that goes while it writes abandons the write: the target keeps
// its old bytes, never part of the new ones, and nobody is told.
TEST (ProjectTextWriterConcurrency, GoingWhileItWritesLeavesTheOldFile)
{
    // 40 x 200 = 8000 items make a text long enough that the writer is likely still busy when it
    // is destroyed a millisecond later.
    DashboardsWorld show (40, 200);
    auto made = show.world.engine.textMaker.makeNow();
    const File target = show.world.writeFile ("old.vesk", "old bytes");

    std::atomic<bool> told { false };
    {
        ProjectTextWriter writer;
        writer.write (target, made.text, false, [&told] (const ProjectFileWriter::WriteResult&) { told = true; });
        Thread::sleep (1);
    }

    // Gives a callback that was already posted the chance to run, so that a late one would show in
    // told.
    lumivar::test::pumpMessagesFor (50);
    const String now = target.loadFileAsString();
    MemoryOutputStream indented;
    {
        IndentedJSONStream to (indented);
        made.text->writeTo (to);
        to.flush();
    }
    // A quick write may finish before the writer goes, so the whole new text passes too; a mix of
    // both fails. Only the old bytes prove that the write was abandoned, and only then must told
    // be false.
    EXPECT_TRUE (now == "old bytes" || now == indented.toString()) << now.length() << " bytes";
    if (now == "old bytes")
    {
        EXPECT_FALSE (told.load());
    }
}
