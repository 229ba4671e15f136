/*
 * Checks the editor of an OSCQuery node: which toggles it has, where the header places them and
 * when they show. Each test creates the editor through the node and declares it after the node, so
 * the editor is destroyed first. The cleanup object is declared before both and so goes last.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/helpers/ui/OSCQueryValueContainerEditor.h>
#include "helpers/MessageLoop.h"
#include "helpers/WidgetCleanup.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    using OSCQueryNode = OSCQueryHelpers::OSCQueryValueContainer;
    using OSCQueryNodeEditor = OSCQueryHelpers::OSCQueryValueContainerEditor;

    // createEditor hands back a general editor pointer; the cast checks that the node chose its
    // own editor type, and the result belongs to the caller.
    std::unique_ptr<OSCQueryNodeEditor> oscQueryNodeEditorOf (OSCQueryNode& node)
    {
        auto* editor = dynamic_cast<OSCQueryNodeEditor*> (node.createEditor (true));
        EXPECT_NE (editor, nullptr);
        return std::unique_ptr<OSCQueryNodeEditor> (editor);
    }
}

TEST (OSCQueryValueContainer, TheEditorHasAToggleForEachSwitchTheNodeOffersAndNoRowForIt)
{
    WidgetCleanup cleanup;
    struct Case { bool listen, sync; };
    // All four combinations, so a toggle that depended on the other switch would be noticed.
    for (auto c : { Case { false, false }, Case { true, false }, Case { false, true }, Case { true, true } })
    {
        SCOPED_TRACE (String ("listen ") + (c.listen ? "yes" : "no") + ", sync " + (c.sync ? "yes" : "no"));
        OSCQueryNode node ("Node", c.listen, c.sync);
        EXPECT_EQ (node.listen != nullptr, c.listen);
        EXPECT_EQ (node.sync != nullptr, c.sync);
        ASSERT_NE (node.enabled, nullptr);

        auto editor = oscQueryNodeEditorOf (node);
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->listenUI != nullptr, c.listen);
        EXPECT_EQ (editor->syncUI != nullptr, c.sync);
        if (c.listen)
        {
            EXPECT_EQ (editor->listenUI->parameter.get(), node.listen);
        }
        if (c.sync)
        {
            EXPECT_EQ (editor->syncUI->parameter.get(), node.sync);
        }

        // A change made with a toggle is the node's, and it is not listed twice.
        for (auto* e : editor->childEditors)
            EXPECT_FALSE (e->inspectable.get() == node.listen || e->inspectable.get() == node.sync);
    }
}

TEST (OSCQueryValueContainer, TheTogglesTakeTheHeadersRightSixtyPixelsEachSixteenApart)
{
    WidgetCleanup cleanup;
    OSCQueryNode node ("Node", true, true);
    auto editor = oscQueryNodeEditorOf (node);
    ASSERT_NE (editor, nullptr);

    Rectangle<int> header (0, 0, 400, 20);
    editor->resizedHeader (header);
    // The first toggle takes x 340 to 400 and is inset by 3 on each side, giving x 343 and width
    // 54. After the gap of 16 the second takes 264 to 324, giving x 267, and the header is left
    // ending at 264.
    EXPECT_EQ (editor->listenUI->getBounds(), Rectangle<int> (343, 3, 54, 14));
    EXPECT_EQ (editor->syncUI->getBounds(), Rectangle<int> (267, 3, 54, 14));
    EXPECT_EQ (header.getRight(), 264);
    EXPECT_TRUE (editor->listenUI->isVisible() && editor->syncUI->isVisible());

    // Alone, the second takes the first's place; a header narrower than a toggle gives it all and no less than nothing.
    OSCQueryNode syncOnly ("Node", false, true);
    auto other = oscQueryNodeEditorOf (syncOnly);
    Rectangle<int> wide (0, 0, 400, 20);
    other->resizedHeader (wide);
    EXPECT_EQ (other->syncUI->getBounds(), Rectangle<int> (343, 3, 54, 14));

    Rectangle<int> narrow (0, 0, 4, 20);
    editor->resizedHeader (narrow);
    // The first toggle takes all 4 pixels, and an inset of 3 on both sides would give -2, so the
    // width stops at 0. The second finds nothing left.
    EXPECT_EQ (editor->listenUI->getWidth(), 0);
    EXPECT_EQ (editor->syncUI->getWidth(), 0);
    EXPECT_EQ (narrow.getWidth(), 0);
}

TEST (OSCQueryValueContainer, TheTogglesShowOnlyWhileTheNodeHoldsMoreThanOneControllable)
{
    WidgetCleanup cleanup;
    OSCQueryNode node ("Node", true, false);
    // With disabling switched off the node is down to a single controllable, the case in which the
    // toggle must stay hidden.
    node.setCanBeDisabled (false);
    ASSERT_EQ (node.controllables.size(), 1);
    auto editor = oscQueryNodeEditorOf (node);
    editor->setSize (300, 200);
    editor->resized();
    EXPECT_FALSE (editor->listenUI->isVisible());

    node.addControllable (new FloatParameter ("Level", "", 0.5, 0.0, 1.0));
    // Delivers pending messages before the layout is repeated, so any update posted by the
    // addition has reached the editor when visibility is checked.
    drainMessages();
    editor->resized();
    EXPECT_TRUE (editor->listenUI->isVisible());
}
