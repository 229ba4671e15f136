#pragma once

namespace juce
{

/** The zones of a panel a dragged panel can be dropped on. */
enum class AttachZone { NONE, TOP, BOTTOM, LEFT, RIGHT, CENTER };

/** A leaf of the panel tree: a rounded frame with a header of tabs and the
    component of its current content below. */
class ShapeShifterPanel : public ShapeShifter,
                          public ShapeShifterPanelHeader::Listener
{
public:
    explicit ShapeShifterPanel (ShapeShifterContent* content = nullptr, ShapeShifterPanelTab* sourceTab = nullptr);
    ~ShapeShifterPanel() override;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void panelDetach (ShapeShifterPanel*) {}
        virtual void panelEmptied (ShapeShifterPanel*) {}
        virtual void panelDestroyed (ShapeShifterPanel*) {}
        virtual void contentRemoved (ShapeShifterContent*) {}
    };

    static constexpr int headerHeight = 24;

    ShapeShifterPanelHeader header;
    OwnedArray<ShapeShifterContent> contents;
    ShapeShifterContent* currentContent = nullptr;
    bool transparentBackground = false;

    void addContent (ShapeShifterContent* content);
    void setCurrentContent (ShapeShifterContent* content);
    void attachTab (ShapeShifterPanelTab* tab, int index = -1);
    void closeTab (ShapeShifterPanelTab* tab);

    ShapeShifterContent* getContentForName (const String& name);
    bool hasContent (const String& name)                { return getContentForName (name) != nullptr; }
    bool hasContent (ShapeShifterContent* content)      { return contents.contains (content); }

    bool isFlexible() override;
    var getCurrentLayout() override;
    void loadLayoutInternal (var layout) override;

    void paint (Graphics& g) override;
    void resized() override;

    void tabSelect (ShapeShifterPanelTab* tab) override;
    void askForRemoveTab (ShapeShifterPanelTab* tab) override   { closeTab (tab); }

    void addShapeShifterPanelListener (Listener* l)         { listeners.add (l); }
    void removeShapeShifterPanelListener (Listener* l)      { listeners.remove (l); }

private:
    ListenerList<Listener, Array<Listener*, CriticalSection>> listeners;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ShapeShifterPanel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeShifterPanel)
};

} // namespace juce
