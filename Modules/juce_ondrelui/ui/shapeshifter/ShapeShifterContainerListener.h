#pragma once

namespace juce
{

class ShapeShifterContainer;

/** How a child container talks to its parent. */
class ShapeShifterContainerListener
{
public:
    virtual ~ShapeShifterContainerListener() = default;
    virtual void containerEmptied (ShapeShifterContainer*) {}
    virtual void oneShifterRemaining (ShapeShifterContainer*, ShapeShifter* /*lastShifter*/) {}
};

} // namespace juce
