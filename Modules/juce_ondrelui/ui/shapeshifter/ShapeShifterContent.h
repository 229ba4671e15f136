#pragma once

namespace juce
{

/** What a panel shows in one tab: a named object pointing at the component
    drawn in the panel body. The panel owns the content; the content never
    owns its component. */
class ShapeShifterContent
{
public:
    ShapeShifterContent (Component* contentComponent, const String& contentName);
    virtual ~ShapeShifterContent();

    struct ShapeShifterContentEvent
    {
        enum Type { NAME_CHANGED = 0 };
        explicit ShapeShifterContentEvent (int t) : type (t) {}
        int type;
    };

    using ContentNotifier = QueuedNotifier<ShapeShifterContentEvent, CriticalSection>;

    Component* contentComponent;
    String contentName;
    String customName;
    bool contentIsFlexible = false;
    bool contentIsShown = false;
    /** The size of its own window when it opens outside the layout. */
    Point<int> floatingSize { 300, 500 };
    ContentNotifier contentNotifier { 5 };

    /** The custom name when there is one, else the catalogue name. */
    String getDisplayName() const;
    /** Tells the tabs (event 0) when the name shown changes. */
    void setCustomName (const String& name);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeShifterContent)
};

} // namespace juce
