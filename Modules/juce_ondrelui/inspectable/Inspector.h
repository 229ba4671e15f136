#pragma once

namespace juce
{

/** Follows a selection manager (the main one) and shows, in a vertical
    viewport, the editor the first selected object makes for the whole
    selection. */
class Inspector : public Component,
                  public Inspectable::InspectableListener,
                  public InspectableSelectionManager::AsyncListener
{
public:
    explicit Inspector (InspectableSelectionManager* selectionManager = nullptr);
    ~Inspector() override;

    class InspectorListener
    {
    public:
        virtual ~InspectorListener() = default;
        virtual void currentInspectableChanged (Inspector*) {}
    };

    InspectableSelectionManager* selectionManager = nullptr;
    Array<Inspectable*> currentInspectables;
    Viewport viewport;
    std::unique_ptr<InspectableEditor> currentEditor;
    bool lastSelectionNotShown = false;
    bool showTextOnEmpty = true;

    void lookAndFeelChanged() override;
    void paint (Graphics& g) override;
    void resized() override;

    virtual void setSelectionManager (InspectableSelectionManager* manager);
    virtual void setCurrentInspectables (Array<Inspectable*> inspectables, bool setInspectableSelection = true);
    virtual void resizedInternal (Rectangle<int> r);
    virtual void clear();
    virtual void inspectCurrentSelection();

    void onInspectableGone (Inspectable* i) override;
    void newMessage (const InspectableSelectionManager::SelectionEvent& e) override;

    void addInspectorListener (InspectorListener* l)        { inspectorListeners.add (l); }
    void removeInspectorListener (InspectorListener* l)     { inspectorListeners.remove (l); }

private:
    /** Steps of setCurrentInspectables after its checks: the editor is made again. */
    void exchangeInspectables (const Array<Inspectable*>& list, bool setInspectableSelection);

    ListenerList<InspectorListener, Array<InspectorListener*, CriticalSection>> inspectorListeners;

    JUCE_DECLARE_NON_COPYABLE (Inspector)
};

} // namespace juce
