#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/automation/ui/AutomationUI.h>
#include <juce_ondrelui/automation/ui/CubicEasingUI.h>
#include <juce_ondrelui/automation/ui/SineEasingUI.h>
#include <juce_ondrelui/automation/ui/GenericEasingUI.h>
#include <juce_ondrelui/automation/ui/LinearEasingUI.h>
#include "helpers/ObjectModelFixtures.h"
#include "helpers/WidgetCleanup.h"

namespace lumivar::test
{

/** Mouse events delivered as the timeline's listeners hear them: first the
    component under the mouse, then each enclosing view up to the key area
    (the key view listens to its handle and easing view, the easing view to
    its handles, the key area to every key view). */
struct TimelineMouse
{
    enum Kind { down, drag, up, doubleClick };

    static void send (juce::Component& target, Kind kind, juce::Point<int> at, juce::ModifierKeys mods,
                      juce::Point<int> downAt, juce::Component* top, juce::MouseListener* alsoListening = nullptr)
    {
        using namespace juce;
        const MouseEvent e (Desktop::getInstance().getMainMouseSource(), at.toFloat(), mods, 0, 0, 0, 0, 0,
                            &target, &target, Time::getCurrentTime(), downAt.toFloat(), Time::getCurrentTime(),
                            kind == doubleClick ? 2 : 1, kind == drag || (kind == up && at != downAt));

        Component::SafePointer<Component> topRef (top);
        for (Component::SafePointer<Component> c (&target); c != nullptr; c = c->getParentComponent())
        {
            const bool last = c.getComponent() == top;
            switch (kind)
            {
                case down:        c->mouseDown (e); break;
                case drag:        c->mouseDrag (e); break;
                case up:          c->mouseUp (e); break;
                case doubleClick: c->mouseDoubleClick (e); break;
            }
            if (last || topRef == nullptr)
                break;
        }

        // A listener the target registered itself (the lasso of the key area).
        if (alsoListening != nullptr)
        {
            switch (kind)
            {
                case down:        alsoListening->mouseDown (e); break;
                case drag:        alsoListening->mouseDrag (e); break;
                case up:          alsoListening->mouseUp (e); break;
                case doubleClick: alsoListening->mouseDoubleClick (e); break;
            }
        }
    }
};

/** An automation of length 10 with value range 0..1 in a 200 x 100 timeline:
    20 pixels per position unit, 100 pixels per value unit. */
struct TimelineWorld
{
    struct K { float position, value; int easing = juce::Easing::LINEAR; };

    explicit TimelineWorld (std::initializer_list<K> keyList = {})
    {
        automation.setLength (10.0f);
        for (auto& k : keyList)
            automation.addKey (k.position, k.value, false)->easingType->setValueWithData (k.easing);

        ui = std::make_unique<juce::AutomationUI> (&automation);
        ui->setSize (200, 100);
        undo().clearUndoHistory();
    }

    ~TimelineWorld()
    {
        selection.clearSelection (false);
        ui.reset();
    }

    juce::AutomationUIKeys& keys()              { return *ui->keys; }
    juce::AutomationKeyUI* view (int i)         { return keys().itemViews[i]; }
    juce::AutomationKey* key (int i)            { return automation.getItemAt (i); }
    juce::UndoMaster& undo()                    { return *juce::UndoMaster::getInstance(); }
    int undoSteps()                             { return undo().getUndoDescriptions().size(); }

    /** A point given in key-area pixels, in the target's coordinates. */
    juce::Point<int> in (juce::Component& target, juce::Point<int> keysPixel)
    {
        return target.getLocalPoint (&keys(), keysPixel);
    }

    void send (juce::Component& target, TimelineMouse::Kind kind, juce::Point<int> keysPixel, juce::ModifierKeys mods = {},
               std::optional<juce::Point<int>> keysDown = {})
    {
        TimelineMouse::send (target, kind, in (target, keysPixel), mods, in (target, keysDown.value_or (keysPixel)), &keys());
    }

    /** Press, drag to `to` and release on the target, all in key-area pixels. */
    void drag (juce::Component& target, juce::Point<int> from, juce::Point<int> to, juce::ModifierKeys mods)
    {
        send (target, TimelineMouse::down, from, mods, from);
        send (target, TimelineMouse::drag, to, mods, from);
        send (target, TimelineMouse::up, to, mods, from);
    }

    WidgetCleanup cleanup;
    ScopedMainEngine engine;
    juce::InspectableSelectionManager selection { true };
    juce::Automation automation { "Curve" };
    std::unique_ptr<juce::AutomationUI> ui;
};

inline const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys right { juce::ModifierKeys::rightButtonModifier };
inline juce::ModifierKeys leftWith (int flags)  { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | flags); }

} // namespace lumivar::test
