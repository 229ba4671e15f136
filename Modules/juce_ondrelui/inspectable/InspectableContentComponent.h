#pragma once

namespace juce
{

/** The base of every view that shows an inspectable: clicks select it (the
    innermost such view handles a click), and its selection, preselection and
    highlight are outlined over the children. */
class InspectableContentComponent : public InspectableContent,
                                    public Inspectable::AsyncInspectableListener,
                                    public Component
{
public:
    explicit InspectableContentComponent (Inspectable* inspectable);
    ~InspectableContentComponent() override;

    bool repaintOnSelectionChanged = true;
    float cornerSize = 4.0f;
    bool drawSelectionOutline = true;
    bool highlightLinkedOnHover = true;
    Colour selectionColor { (uint8) 255, (uint8) 146, (uint8) 47 };
    bool selectInspectableOnMouseDown = true;
    Colour highlightColor { Colours::purple.brighter (0.3f) };
    bool bringToFrontOnSelect = true;

    static Colour preselectionColour()          { return Colour ((uint8) 104, (uint8) 195, (uint8) 252); }

    void setInspectable (Inspectable* i) override;

    /** The Shift+click hook: adds the object to the selection. */
    virtual void selectInspectable();
    virtual Rectangle<int> getContentBounds()   { return getLocalBounds(); }
    virtual int getExtraWidth()                 { return getWidth() - getContentBounds().getWidth(); }
    virtual int getExtraHeight()                { return getHeight() - getContentBounds().getHeight(); }

    void mouseEnter (const MouseEvent& e) override;
    void mouseExit (const MouseEvent& e) override;
    void mouseDown (const MouseEvent& e) override;
    void paintOverChildren (Graphics& g) override;

    void newMessage (const Inspectable::InspectableEvent& e) override;

private:
    JUCE_DECLARE_NON_COPYABLE (InspectableContentComponent)
};

} // namespace juce
