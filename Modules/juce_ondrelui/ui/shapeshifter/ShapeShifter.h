#pragma once

namespace juce
{

class ShapeShifterContainer;

/** A node of the panel tree: a panel or a container of panels. It carries the
    size its parent aims to give it. */
class ShapeShifter : public Component
{
public:
    enum Type { PANEL = 0, CONTAINER = 1 };

    static constexpr int minWidth = 150;
    static constexpr int minHeight = 50;

    explicit ShapeShifter (Type type);
    ~ShapeShifter() override;

    ShapeShifterContainer* parentContainer = nullptr;
    const Type shifterType;
    int preferredWidth = 300;
    int preferredHeight = 300;

    virtual int getPreferredWidth()     { return preferredWidth; }
    virtual int getPreferredHeight()    { return preferredHeight; }
    virtual bool isFlexible()           { return false; }

    /** The layout record: "type", "width" and "height" (the
        actual size, which also becomes the preferred size). */
    virtual var getCurrentLayout();
    /** Takes the recorded size as preferred size (at least the minimums), then loadLayoutInternal. */
    virtual void loadLayout (var layout);
    virtual void loadLayoutInternal (var) {}

    void setPreferredWidth (int w);
    void setPreferredHeight (int h);

    void setParentContainer (ShapeShifterContainer* container)  { parentContainer = container; }
    bool isDetached() const                                     { return parentContainer == nullptr; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeShifter)
};

} // namespace juce
