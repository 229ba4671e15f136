/*
 * Runs the copy entries of an outliner row's menu for a container and for a parameter inside it,
 * and reads the system clipboard back after each. The rows are made straight from the tree nodes
 * and get the result ids directly, so no menu is opened.
 */
#include <gtest/gtest.h>
#include "Modules/juce_ondrelui/outliner/OutlinerWorld.h"

using namespace juce;
using lumivar::test::OutlinerWorld;

// The clipboard needs the display.
TEST (OutlinerMenuWindow, AddressEntriesCopyTheOSCAndScriptAddresses)
{
    OutlinerWorld world;
    auto* groupNode = world.node (world.outliner->rootItem->getNumSubItems() - 1);
    ASSERT_NE (groupNode, nullptr);

    struct Case { OutlinerItem* node; const char* osc; const char* script; };
    // Containers come before controllables, so under the group "Inner" is at 0 and "On" at 1.
    const Case cases[] = {
        { groupNode, "/group", "root.group" },
        { world.node (1, groupNode), "/group/on", "root.group.on" },
    };

    for (auto& c : cases)
    {
        std::unique_ptr<Component> component (c.node->createItemComponent());
        auto* row = dynamic_cast<OutlinerItemComponent*> (component.get());
        ASSERT_NE (row, nullptr) << c.osc;

        row->handleContextMenuResult (OutlinerItemComponent::copyOSCAddressId);
        EXPECT_EQ (SystemClipboard::getTextFromClipboard(), c.osc);
        row->handleContextMenuResult (OutlinerItemComponent::copyScriptAddressId);
        EXPECT_EQ (SystemClipboard::getTextFromClipboard(), c.script);

        // Dismissing the menu copies nothing.
        SystemClipboard::copyTextToClipboard ("kept");
        // JUCE reports a dismissed menu as 0; "kept" would be overwritten by a stray copy.
        row->handleContextMenuResult (0);
        EXPECT_EQ (SystemClipboard::getTextFromClipboard(), "kept");
    }
}
