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

    ShapeShifterPanel* panel;
    std::unique_ptr<ImageButton> pinButton;

    void clear();
    virtual var getCurrentLayout();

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
