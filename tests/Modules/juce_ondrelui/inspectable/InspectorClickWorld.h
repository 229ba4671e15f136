#pragma once

#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "helpers/ComponentSearch.h"
#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"
#include "helpers/WidgetCleanup.h"
#include "helpers/XPointer.h"
#include <algorithm>
#include <optional>
#include <vector>

namespace lumivar::test
{

/** An Inspector filling a window under Xvfb, following the main selection,
    clicked with the X pointer. A click that selects what it lands on makes
    the Inspector build its editor again, deleting the view that was clicked
    while that view is still in its mouse handler. Declare the objects shown
    before the world, so that the Inspector lets go of them first. */
struct InspectorClickWorld
{
    InspectorClickWorld()
    {
        window.addAndMakeVisible (inspector);
        inspector.setBounds (window.getLocalBounds());
    }

    ~InspectorClickWorld()
    {
        selection.clearSelection (false);
        inspector.clear();
        drainMessages();
    }

    /** Selects i alone and waits until its editor shows a T; null when none did. */
    template <class T>
    T* inspect (juce::Inspectable& i)
    {
        selection.selectInspectable (&i);
        T* view = nullptr;
        pumpUntil ([&] { return (view = findChild<T> (&inspector)) != nullptr && view->isShowing() && view->getWidth() > 0; });
        return view;
    }

    bool inspects (juce::Inspectable* i) const     { return inspector.currentInspectables == juce::Array<juce::Inspectable*> { i }; }

    /** The point of the screen nearest to c's centre at which the window finds
        c itself under the pointer (its hit test, its children and what covers
        it all counted); none when c shows nowhere. */
    std::optional<juce::Point<int>> screenPointOn (juce::Component& c)
    {
        if (! c.isShowing())
            return {};

        const auto centre = c.getLocalBounds().getCentre();
        std::vector<juce::Point<int>> points;
        for (int y = 0; y < c.getHeight(); ++y)
            for (int x = 0; x < c.getWidth(); ++x)
                points.push_back ({ x, y });
        std::stable_sort (points.begin(), points.end(), [centre] (auto a, auto b)
                          { return a.getDistanceSquaredFrom (centre) < b.getDistanceSquaredFrom (centre); });

        for (auto p : points)
            if (window.getComponentAt (window.getLocalPoint (&c, p)) == &c)
                return c.localPointToGlobal (p);
        return {};
    }

    /** Clicks (twice for a double-click) on c where it shows; false when it shows nowhere. */
    bool clickOn (juce::Component& c, int clicks = 1)
    {
        const auto at = screenPointOn (c);
        if (! at)
            return false;
        clickPointer (*at, clicks);
        return true;
    }

    WidgetCleanup cleanup;
    ScopedMainEngine engine;
    juce::InspectableSelectionManager selection { true };
    TestWindow window { 700, 600 };
    juce::Inspector inspector { &selection };
};

} // namespace lumivar::test
