#include "../Command/CommandWorld.h"
#include "../Command/ComputingThread.h"
#include "../Command/SelectionWorld.h"
#include "LayoutPlacing.h"
#include "Definitions/Layout/LayoutManager.h"

using namespace juce;
using namespace lumivar::test;

// A command whose selection filters on a layout computes on an engine-like
// thread while the message thread edits the layout's path and collects it:
// both take the selection lock first, so neither waits for the other with a
// layout or path lock held, and every computation sees the three fixtures.
TEST (LayoutConcurrency, LayoutEditedWhileALayoutFilteredCommandComputes)
{
    CommandWorld w (3);
    auto* layout = LayoutManager::getInstance()->addItem (nullptr, var(), false);
    auto* path = layout->paths.addItem (nullptr, var(), false);
    path->pathType->setValueWithKey ("Line");
    path->endPosition->setPoint (10, 0);
    SelectionWorld::line (path->selection, "f", 1, 3);

    auto* line = w.command->selection.items[0];
    line->layoutId->setValue (layout->getID());
    line->filter->setValueWithData ("layoutpoint");

    std::atomic<int> misplaced { 0 };
    {
        ComputingThread engine (*w.command, [] (SubFixtureChannel*, const ChannelValue&) { return false; });
        std::thread reader ([&]
        {
            for (int i = 0; i < 200; ++i)
            {
                const ScopedLock sl (CommandSelectionManager::getSelectionLock());
                w.command->selection.computeSelection();
                if (w.command->selection.subFixtureToPosition.size() != 3)
                    ++misplaced;
            }
        });

        for (int i = 0; i < 200; ++i)
        {
            path->endPosition->setPoint ((float) (10 + i % 7), (float) (i % 3));
            layout->computeData (true);
        }
        reader.join();
        engine.stop();
        EXPECT_GT (engine.computations.load(), 0);
    }
    EXPECT_EQ (misplaced.load(), 0);
    LayoutManager::getInstance()->clear();
}
