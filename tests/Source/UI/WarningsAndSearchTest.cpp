// A broken project as the operator meets it: the "Warnings" panel names the
// fixture whose type is gone, "Resolve" selects that fixture, and the
// Outliner's search finds the universe.

#include "Source/LVEngineFixture.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/FixtureType/FixtureType.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include <juce_ondrelui/warning/ui/WarningReporterPanel.h>
#include "helpers/WidgetCleanup.h"

using namespace juce;
using namespace lumivar::test;

TEST_F (ConsoleEngineTest, AFixtureOfAMissingTypeGetsAWarningsRowThatResolvesToItAndTheSearchFindsTheUniverse)
{
    // Declared first, so it is destroyed last, after the panel and the outliner below.
    WidgetCleanup widgets;
    startNewProject();

    auto* type = FixtureTypeManager::getInstance()->addItem (new FixtureType (var()), var(), false);
    type->setNiceName ("Dimmer");
    auto* fixture = FixtureManager::getInstance()->addItem (nullptr, var(), false);
    fixture->devTypeParam->setTargetContainer (type);

    // The saved project without its fixture types: the fixture names a type that does not exist.
    const File file = folder.getChildFile ("broken.vesk");
    ASSERT_TRUE (engine.saveDocument (file).wasOk());
    var data = JSON::parse (file.loadFileAsString());
    // Removing an absent property would do nothing and leave the project intact, so the key is
    // checked first.
    ASSERT_TRUE (data.getDynamicObject()->hasProperty ("fixtureType"));
    data.getDynamicObject()->removeProperty ("fixtureType");
    ASSERT_TRUE (file.replaceWithText (JSON::toString (data)));

    // Empties the reporter after the setup, so that the row found below comes from the load.
    WarningReporter::getInstance()->clear();
    ASSERT_TRUE (engine.loadDocument (file).wasOk());
    pumpMessagesFor (50);

    ASSERT_EQ (FixtureManager::getInstance()->items.size(), 1);
    // Taken from the manager again; the pointer from before the load is not used any more.
    auto* loaded = FixtureManager::getInstance()->items.getFirst();
    ASSERT_EQ (loaded->getFixtureType(), nullptr);

    WarningReporterPanel panel ("Warnings");
    panel.setSize (400, 300);
    WarningReporterItem* row = nullptr;
    // The panel is scanned anew on each poll until a row appears. Rows are matched by the
    // parameter they point to, not by their text.
    ASSERT_TRUE (pumpUntil ([&]
    {
        for (auto* r : panel.container.items)
            if (r->target.get() == loaded->devTypeParam)
                row = r;
        return row != nullptr;
    })) << "no row for the fixture's type";
    EXPECT_TRUE (row->warningLabel.getText().contains ("Link is broken")) << row->warningLabel.getText();

    // triggerClick() only posts the click, so the selection has to be waited for while messages
    // are pumped.
    row->resolveButton.triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return loaded->isSelected; })) << "Resolve selects the fixture";

    Outliner outliner ("Outliner");
    outliner.setSize (300, 600);
    outliner.searchFilter.setText ("universe", sendNotificationSync);
    // A std::function, because the lambda calls itself by name. It searches depth first, testing
    // an item before its children, and also descends into items that are no OutlinerItem. It
    // returns null when nothing matches.
    std::function<OutlinerItem* (TreeViewItem*)> find = [&] (TreeViewItem* from) -> OutlinerItem*
    {
        for (int i = 0; i < from->getNumSubItems(); ++i)
        {
            auto* n = dynamic_cast<OutlinerItem*> (from->getSubItem (i));
            if (n != nullptr && n->itemName == "DMX Universe 1")
                return n;
            if (auto* found = find (from->getSubItem (i)))
                return found;
        }
        return nullptr;
    };
    auto* universe = find (outliner.rootItem.get());
    ASSERT_NE (universe, nullptr);
    // The search text is lower case and the item is "DMX Universe 1", so the match must ignore
    // case.
    EXPECT_TRUE (universe->isFiltered) << "framed as a match";
}
