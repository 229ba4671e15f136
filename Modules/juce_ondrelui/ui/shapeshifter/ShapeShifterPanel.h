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
    /** Drawn in a panel that holds no content. */
    static constexpr const char* emptyPanelText = "No panel here. Open one from the \"View\" menu or drag a tab into this frame.";

    ShapeShifterPanelHeader header;
    OwnedArray<ShapeShifterContent> contents;
    ShapeShifterContent* currentContent = nullptr;
    bool transparentBackground = false;
    /** The panel is the drop candidate of a drag and draws its zone. */
    bool targetMode = false;
    AttachZone candidateZone = AttachZone::NONE;
    /** Where a CENTER drop inserts the dragged tabs; -1 appends. */
    int candidateTargetIndex = -1;

    void addContent (ShapeShifterContent* content);
    void setCurrentContent (ShapeShifterContent* content);
    void attachTab (ShapeShifterPanelTab* tab, int index = -1);
    /** Takes the tab out without deleting it; with createWindow its content
        floats on in a new panel that holds the same tab. */
    void detachTab (ShapeShifterPanelTab* tab, bool createWindow);
    void closeTab (ShapeShifterPanelTab* tab);

    void setTransparentBackground (bool value);
    void setTargetMode (bool value);
    void setCandidateZone (AttachZone zone);
    void setCandidateTargetIndex (int index);
    /** Works out and stores the zone (and tab index) under a point on screen. */
    AttachZone checkAttachZone (Point<int> screenPoint);
    /** Drops a dragged panel on this one by its candidate zone; false when
        nothing could be done. */
    bool attachPanel (ShapeShifterPanel* dragged);

    ShapeShifterContent* getContentForName (const String& name);
    bool hasContent (const String& name)                { return getContentForName (name) != nullptr; }
    bool hasContent (ShapeShifterContent* content)      { return contents.contains (content); }

    bool isFlexible() override;
    var getCurrentLayout() override;
    void loadLayoutInternal (var layout) override;

    void paint (Graphics& g) override;
    void paintOverChildren (Graphics& g) override;
    void resized() override;

    void tabDrag (ShapeShifterPanelTab* tab, const MouseEvent& e) override;
    void tabMove (ShapeShifterPanelTab* tab, int newIndex) override;
    void tabSelect (ShapeShifterPanelTab* tab) override;
    void askForRemoveTab (ShapeShifterPanelTab* tab) override   { closeTab (tab); }
    void headerDrag (const MouseEvent& e) override;

    void addShapeShifterPanelListener (Listener* l)         { listeners.add (l); }
    void removeShapeShifterPanelListener (Listener* l)      { listeners.remove (l); }

private:
    ListenerList<Listener, Array<Listener*, CriticalSection>> listeners;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ShapeShifterPanel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeShifterPanel)
};

} // namespace juce
