#pragma once

namespace juce
{

/** A panel content that is its own component: it is deleted with its tab. */
class ShapeShifterContentComponent : public Component,
                                     public ShapeShifterContent
{
public:
    explicit ShapeShifterContentComponent (const String& contentName);
    ~ShapeShifterContentComponent() override;

    String helpID;

    /** Docked in the main window it fills itself; floating, the window's own
        tinted background shows through. */
    void paint (Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeShifterContentComponent)
};

} // namespace juce
