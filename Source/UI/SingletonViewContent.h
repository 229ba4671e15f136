#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** A panel content that shows a view it does not own: the view of a
    singleton, which outlives every opening, so reopening the panel shows the
    same view in its state. A null view (the singleton already gone) leaves
    the panel empty. Message thread. */
class SingletonViewContent : public juce::ShapeShifterContentComponent
{
public:
    SingletonViewContent (const juce::String& contentName, juce::Component* view);
    ~SingletonViewContent() override;

    /** Null when there was none, or once it was deleted elsewhere. */
    juce::Component* getView() const noexcept     { return view.getComponent(); }

    void resized() override;

private:
    juce::Component::SafePointer<juce::Component> view;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SingletonViewContent)
};
