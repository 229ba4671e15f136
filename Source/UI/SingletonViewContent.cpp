#include "SingletonViewContent.h"

SingletonViewContent::SingletonViewContent (const juce::String& contentName, juce::Component* v)
    : ShapeShifterContentComponent (contentName), view (v)
{
    if (v != nullptr)
        addAndMakeVisible (v);
}

SingletonViewContent::~SingletonViewContent()
{
    // Handed back, not deleted: the singleton keeps it for the next opening.
    if (auto* v = view.getComponent(); v != nullptr && v->getParentComponent() == this)
        removeChildComponent (v);
}

void SingletonViewContent::resized()
{
    if (auto* v = view.getComponent(); v != nullptr && v->getParentComponent() == this)
        v->setBounds (getLocalBounds());
}
