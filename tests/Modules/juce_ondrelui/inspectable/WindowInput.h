#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/MessageLoop.h"
#include "helpers/X11Tools.h"

namespace lumivar::test
{

/** A top-level component on the display; input goes through its peer, as the
    window system's would. */
struct TestWindow : public juce::Component
{
    /** desktopFlags: ComponentPeer style flags; windowIsTemporary keeps the
        window manager from moving the focus between the test's windows. */
    explicit TestWindow (int w = 400, int h = 300, int desktopFlags = 0)
    {
        // The X pointer off the window first: a window mapped under it gets an
        // enter event with the real buttons up, which ends a press the test
        // is making through the peer (an earlier test's click leaves it anywhere).
        runTool ({ "xdotool", "mousemove", "1910", "1070" });
        setSize (w, h);
        addToDesktop (desktopFlags);
        setTopLeftPosition (50, 50);
        setVisible (true);
    }

    ~TestWindow() override      { removeFromDesktop(); }

    void paint (juce::Graphics& g) override     { g.fillAll (juce::Colours::black); }

    struct KeysHeld
    {
        explicit KeysHeld (juce::ModifierKeys mods)     { juce::ModifierKeys::currentModifiers = mods.withoutMouseButtons(); }
        ~KeysHeld()                                     { juce::ModifierKeys::currentModifiers = {}; }
    };

    /** A press and release at p (in this component), the button and keys in mods. */
    void click (juce::Point<int> p, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        auto* peer = getPeer();
        const auto pos = p.toFloat();
        const auto time = juce::Time::currentTimeMillis();
        // The window system sets the keys held before it reports the mouse.
        const KeysHeld keys (mods);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, mods.withoutMouseButtons(),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time + 10);
    }

    /** Two presses at one place, their times in order, as the window system reports a double-click. */
    void doubleClick (juce::Point<int> p)
    {
        auto* peer = getPeer();
        auto time = juce::Time::currentTimeMillis();
        const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        for (auto mods : { left, juce::ModifierKeys(), left, juce::ModifierKeys() })
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p.toFloat(), mods,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time += 20);
    }

    /** The mouse moved to p (in this component), no button held. */
    void move (juce::Point<int> p)
    {
        getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p.toFloat(), {},
                                     juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                     juce::Time::currentTimeMillis());
    }

    void drag (juce::Point<int> from, juce::Point<int> to, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        auto* peer = getPeer();
        auto time = juce::Time::currentTimeMillis();
        const KeysHeld keys (mods);
        auto send = [&] (juce::Point<int> p, juce::ModifierKeys m)
        {
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p.toFloat(), m,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time += 10);
        };
        send (from, mods);
        send ((from + to) / 2, mods);
        send (to, mods);
        send (to, mods.withoutMouseButtons());
    }
};

/** The window has the X keyboard focus: keys from xdotool reach it, and an
    editor opened in it keeps its focus until a click commits it. Asked once X
    shows the window (the window manager maps it after the program did), and
    again while the focus has not come: a window manager busy placing another
    window may not hand it over the first time. */
inline bool focusWindow (juce::Component& window)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return false;
    const juce::String id ((juce::pointer_sized_int) peer->getNativeHandle());
    if (! pumpUntil ([&] { return isViewable (id); }, 10000))
        return false;
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        runTool ({ "xdotool", "windowfocus", "--sync", id });
        if (pumpUntil ([peer] { return peer->isFocused(); }))
            return true;
    }
    return false;
}

} // namespace lumivar::test
