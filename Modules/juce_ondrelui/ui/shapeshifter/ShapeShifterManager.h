#pragma once

namespace juce
{

/** The panel layout of the window. It keeps the layout a project brought, so
    a project saved again keeps its layout. */
class ShapeShifterManager
{
public:
    ShapeShifterManager();
    ~ShapeShifterManager();

    LUMIVAR_DECLARE_SINGLETON (ShapeShifterManager)

    /** The JSON of the panels on screen; void when there is none. */
    var getCurrentLayout() const;
    void loadLayout (const var& layout);
    void clearAllPanels();

private:
    var currentLayout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeShifterManager)
};

} // namespace juce
