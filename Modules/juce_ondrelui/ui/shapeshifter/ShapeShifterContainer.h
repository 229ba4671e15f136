#pragma once

namespace juce
{

/** A row or a column of shifters with a grabber between each two neighbours.
    Child containers belong to it; panels belong to the panel manager. */
class ShapeShifterContainer : public ShapeShifter,
                              public GapGrabber::Listener,
                              public ShapeShifterPanel::Listener,
                              public ShapeShifterContainerListener
{
public:
    /** A record may hold any integer: the type is fixed so any value is valid. */
    enum Direction : int { NONE = 0, HORIZONTAL = 1, VERTICAL = 2 };

    explicit ShapeShifterContainer (Direction direction);
    ~ShapeShifterContainer() override;

    const Direction direction;
    OwnedArray<GapGrabber> grabbers;
    Array<ShapeShifter*> shifters;
    static constexpr int gap = 6;

    void insertPanelAt (ShapeShifterPanel* panel, int index = -1, bool resizeAfter = true);
    void insertContainerAt (ShapeShifterContainer* container, int index = -1, bool resizeAfter = true);
    ShapeShifterPanel* insertPanelRelative (ShapeShifterPanel* panel, ShapeShifterPanel* relativeTo, AttachZone zone);
    ShapeShifterContainer* movePanelsInContainer (ShapeShifterPanel* newPanel, ShapeShifterPanel* containedPanel,
                                                  Direction newDirection, bool newPanelAfter);
    void removeShifter (ShapeShifter* shifter, bool deleteShifter, bool silent = false, bool resizeAfter = true);
    void clear();

    bool isFlexible() override;
    var getCurrentLayout() override;
    void loadLayoutInternal (var layout) override;
    void resized() override;

    void panelDetach (ShapeShifterPanel* panel) override;
    void panelEmptied (ShapeShifterPanel* panel) override;
    void panelDestroyed (ShapeShifterPanel* panel) override;
    void containerEmptied (ShapeShifterContainer* child) override;
    void oneShifterRemaining (ShapeShifterContainer* child, ShapeShifter* last) override;
    void grabberGrabUpdate (GapGrabber* grabber, int distance) override;

    void addShapeShifterContainerListener (ShapeShifterContainerListener* l)       { containerListeners.add (l); }
    void removeShapeShifterContainerListener (ShapeShifterContainerListener* l)    { containerListeners.remove (l); }

private:
    void addShifterInternal (ShapeShifter* shifter, int index, bool resizeAfter);
    /** Children side by side (or stacked) with the grabbers between them. */
    void layOutChildren();

    ListenerList<ShapeShifterContainerListener, Array<ShapeShifterContainerListener*, CriticalSection>> containerListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeShifterContainer)
};

} // namespace juce
