#pragma once
#include "Easing2D.h"

namespace juce
{

/** One key of a two-dimensional curve: its point is the item's
    "ViewUIPosition", and it owns the segment (its easing) that leads to the
    next key. The curve links the keys and keeps their distances. */
class Curve2DKey : public BaseItem,
                   public Inspectable::InspectableListener
{
public:
    Curve2DKey();
    ~Curve2DKey() override;

    EnumParameter* easingType;
    /** Owned; a child container that is saved with the key. */
    std::unique_ptr<Easing2D> easing;
    WeakReference<Curve2DKey> nextKey;

    /** Whether the curve held this key alone right after it was added; kept as set. */
    bool isFirst = false;
    /** Distance along the path from the first key; read by animation threads. */
    std::atomic<float> curvePosition { 0.0f };

    /** The lock of the key list the curve reads under; set by the curve. */
    const CriticalSection* listLock = nullptr;

    //==============================================================================
    struct Curve2DKeyEvent
    {
        enum Type { KEY_UPDATED = 0, SELECTION_CHANGED = 1 };

        Curve2DKeyEvent (Type t, Curve2DKey* k) : type (t), key (k) {}

        Type type;
        WeakReference<Curve2DKey> key;
    };

    using AsyncKeyListener = QueuedNotifier<Curve2DKeyEvent, CriticalSection>::Listener;
    QueuedNotifier<Curve2DKeyEvent, CriticalSection> keyNotifier { 8 };

    //==============================================================================
    Point<float> getPosition()                  { return Easing::readPoint (viewUIPosition); }
    Curve2DKey* getNextKey() const              { return nextKey.get(); }

    void setNextKey (Curve2DKey* key);
    /** Gives the easing this key's and the next key's points. */
    void updateEasingKeys();
    /** Makes the easing follow "Easing Type". */
    void updateEasing();
    virtual Easing2D* createEasing (int type);
    float getEasingLength();
    bool isThisOrEasingSelected();

    //==============================================================================
    void onListenedParameterChanged (Parameter* p) override;
    void prepareForRemoval() override;
    void onOwnParameterChangedInternal (Parameter* p) override;
    void onDescendantControllableChangedInternal (ControllableContainer* cc, Controllable* c) override;
    String getTypeString() const override       { return "2DKey"; }
    void onSelectionStateChanged (bool value) override;
    void inspectableEvent1 (Inspectable* i) override;
    void onInspectableGone (Inspectable* i) override;

private:
    void stopListeningToNextKey();
    void releaseEasing();
    void postKeyEvent (Curve2DKeyEvent::Type t);
    const CriticalSection& getListLock()        { return listLock != nullptr ? *listLock : ownLock; }

    CriticalSection ownLock;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Curve2DKey)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Curve2DKey)
};

} // namespace juce
