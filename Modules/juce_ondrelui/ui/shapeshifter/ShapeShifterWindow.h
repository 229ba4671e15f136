#pragma once

namespace juce
{

/** A floating, title-less window holding one panel. Its pin keeps it above
    other windows; closing it through the system deletes the panel. */
class ShapeShifterWindow : public ResizableWindow,
                           public ShapeShifterPanel::Listener,
                           public Button::Listener
{
public:
    ShapeShifterWindow (ShapeShifterPanel* panel, Rectangle<int> bounds);
    ~ShapeShifterWindow() override;

    /** What a press may drag: nothing, the tab of a one-content panel, or the header. */
    enum DragMode { NONE = 0, TAB = 1, PANEL = 2 };

    ShapeShifterPanel* panel;
    std::unique_ptr<ImageButton> pinButton;
    ComponentDragger dragger;
    DragMode dragMode = NONE;
    bool dragging = false;

    static constexpr int dragThreshold = 8;
    static constexpr float dragAlpha = 209.0f / 255.0f;

    void clear();
    virtual var getCurrentLayout();

    /** Continues a drag that began in a docked panel or on a torn-off tab. */
    void startDrag (const MouseEvent& e, DragMode mode);
    /** Drops the panel where the pointer was released, unless it went meanwhile. */
    static void dropAfterRelease (WeakReference<ShapeShifterPanel> panel, Point<int> screenPoint);

    void mouseDown (const MouseEvent& e) override;
    void mouseDrag (const MouseEvent& e) override;
    void mouseUp (const MouseEvent& e) override;

    /** No frame: the panel draws its own. */
    BorderSize<int> getBorderThickness() override     { return {}; }
    void resized() override;
    void userTriedToCloseWindow() override;
    void panelEmptied (ShapeShifterPanel*) override;
    void buttonClicked (Button*) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeShifterWindow)
};

} // namespace juce
