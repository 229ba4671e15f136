#pragma once

namespace juce
{

/** A keyframe curve: keys (position, value) in position order, each easing
    towards the next one, evaluated at any position.

    Keys are added, moved and retyped on the message thread; evaluation runs on
    any thread (the engine evaluates curves for every output value) and holds
    the key list's lock for the whole read, so it always sees one consistent
    list of keys and easings. Key edits never wait for the message thread while
    holding that lock. */
class Automation : public BaseManager<AutomationKey>
{
public:
    explicit Automation (const String& name = "Automation");
    ~Automation() override;

    FloatParameter* length;
    FloatParameter* position;
    FloatParameter* value;
    Point2DParameter* viewValueRange;
    Point2DParameter* range;
    EnumParameter* rangeRemapMode;

    enum RangeRemapMode { ABSOLUTE, PROPORTIONAL };

    //==============================================================================
    /** Inserted after every key at or before the position (first when all keys lie after it). */
    AutomationKey* addKey (float position, float value, bool addToUndo = false);

    /** Replaces the keys between the first and last new key's positions with
        the new keys, as one undo step "Add Keys". Takes ownership. */
    void addKeys (Array<AutomationKey*> keys, bool addToUndo = true);

    /** Fits Bezier keys through a drawn polyline (position, value units). */
    void addKeysFromPoints (const Array<Point<float>>& points, bool addToUndo = true);

    /** A key inside a segment, keeping the segment's shape (Bezier segments are split). */
    void insertKeyAt (float position);

    double getValueAtPosition (double position);
    /** Counts the changes that can move any value of the curve (keys, their
        easings, the length, the range), not the read position: equal counts,
        the same curve. Any thread. */
    uint64 getRevision() const noexcept     { return revision.load(); }
    /** The last key whose position is not after x (the first key for x before
        every key, or for x exactly 0); null without keys or for NaN. */
    AutomationKey* getKeyForPosition (double x);
    Array<AutomationKey*> getKeysBetween (float start, float end);

    void setLength (float newLength, bool stretch = false, bool stickToEnd = false);
    void updateValue();
    void updateNextKeys (int start = 0, int end = -1);
    void onRangeChanged();

    /** 1 when a lies after b, -1 before, 0 at the same position. */
    static int compareKeys (AutomationKey* a, AutomationKey* b);

    //==============================================================================
    void afterLoad() override;
    void onOwnParameterChanged (Parameter* p) override;
    void onControllableStateChanged (Controllable* c) override;
    void onDescendantControllableChanged (ControllableContainer* cc, Controllable* c) override;
    Array<AutomationKey*> pasteItemsFromClipboard (bool showWarning = true) override;
    /** Moves freshly pasted keys so the earliest lands on the read position,
        replacing the keys they cover. */
    Array<AutomationKey*> placePastedKeys (Array<AutomationKey*> pasted);
    void reorderItems() override;
    void onItemAdded (AutomationKey* k, var data) override;
    void onItemsAdded (Array<AutomationKey*> keys, var data) override;
    void onItemRemoved (AutomationKey* k) override;
    void onItemsRemoved (Array<AutomationKey*> keys) override;
    AutomationKey* createItem() override;

private:
    std::atomic<uint64> revision { 1 };
    void curveChanged() noexcept            { ++revision; }
    /** While the automation or the whole project is being cleared. */
    bool isBeingTornDown() const;
    AutomationKey* adopt (AutomationKey* k);
    void boundKeyPosition (AutomationKey* k);
    /** A copy of the key list, taken under its lock. */
    Array<AutomationKey*> getKeys();
    /** Index of the key getKeyForPosition gives; -1 for none. */
    int findKeyIndex (double x);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Automation)
};

} // namespace juce
