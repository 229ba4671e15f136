/*
 * Drives the OSCQuery node editor through a real window: a node is selected, the Inspector builds
 * its editor, and xdotool clicks its two toggles. Building the editor and delivering the clicks
 * both depend on the message loop, so the test pumps messages until the expected state appears.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/helpers/ui/OSCQueryValueContainerEditor.h>
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"
#include "helpers/X11Tools.h"

using namespace juce;
using namespace lumivar::test;

// An OSCQuery node selected into an Inspector in a window under Xvfb; the mouse comes from xdotool.
TEST (OSCQueryValueContainerEditorWindow, TheInspectorShowsTheNodesTogglesAndAClickSwitchesThem)
{
    ScopedMainEngine engine;
    TestWindow window { 500, 300 };
    InspectableSelectionManager selection { true };
    Inspector inspector { &selection };
    window.addAndMakeVisible (inspector);
    inspector.setBounds (window.getLocalBounds());

    OSCQueryHelpers::OSCQueryValueContainer node ("Mixer", true, true);
    node.addControllable (new FloatParameter ("Gain", "", 0.5, 0.0, 1.0));
    engine.engine.addChildContainer (&node, false);
    selection.selectInspectable (&node);

    OSCQueryHelpers::OSCQueryValueContainerEditor* editor = nullptr;
    ASSERT_TRUE (pumpUntil ([&]
    {
        // A std::function, since the search calls itself for each child component.
        std::function<OSCQueryHelpers::OSCQueryValueContainerEditor* (Component&)> find = [&] (Component& c)
        {
            if (auto* e = dynamic_cast<OSCQueryHelpers::OSCQueryValueContainerEditor*> (&c))
                return e;
            for (auto* child : c.getChildren())
                if (auto* found = find (*child))
                    return found;
            // The cast gives every return the same type, which the lambda's deduced return type
            // requires.
            return (OSCQueryHelpers::OSCQueryValueContainerEditor*) nullptr;
        };
        editor = find (inspector);
        // Existing is not enough: the clicks below aim at screen positions, so the toggles must be
        // showing and laid out first.
        return editor != nullptr && editor->listenUI != nullptr && editor->listenUI->isShowing()
            && editor->syncUI->isShowing() && editor->listenUI->getWidth() > 20;
    }));

    // Side by side at the header's right, "Listen" outermost.
    EXPECT_GT (editor->listenUI->getX(), editor->syncUI->getRight());
    EXPECT_EQ (editor->listenUI->getY(), editor->syncUI->getY());

    for (auto [toggle, parameter] : { std::make_pair (editor->listenUI.get(), node.listen), std::make_pair (editor->syncUI.get(), node.sync) })
    {
        // Screen coordinates, because xdotool moves the pointer of the whole display and knows
        // nothing of components.
        const auto at = toggle->getScreenBounds().getCentre();
        runTool ({ "xdotool", "mousemove", String (at.x), String (at.y), "click", "1" });
        EXPECT_TRUE (pumpUntil ([&] { return parameter->boolValue(); })) << parameter->niceName;
    }
    // The clicks must reach only the toggles and leave the node itself enabled.
    EXPECT_EQ (node.enabled->boolValue(), true);

    // The node is a local that goes away first at the end of the test, so the selection, the
    // inspector and the engine must let go of it here. Pending messages are then drained while it
    // still exists.
    selection.clearSelection (false);
    inspector.clear();
    engine.engine.removeChildContainer (&node);
    drainMessages();
    UndoMaster::deleteInstance();
}
