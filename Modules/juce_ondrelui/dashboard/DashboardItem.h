#pragma once

#include <juce_ondrelui/dashboard/DashboardFeedbackBroadcaster.h>

namespace juce
{

class Dashboard;
class DashboardItemUI;

/** Everything placed on a dashboard: a position, a size, a visibility, its
    description for web clients and the feedback of its own settings. A plain
    item (the manager's default, "Item") shows nothing; the kinds derive. */
class DashboardItem : public BaseItem,
                      public Inspectable::InspectableListener,
                      public DashboardFeedbackBroadcaster
{
public:
    explicit DashboardItem (const String& name = "Item");
    ~DashboardItem() override;

    BoolParameter* isVisible = nullptr;

    /** The item's description for web clients: "name", "itemControlAddress"
        (relative to the dashboard manager), "type", "position", "size",
        "isVisible"; the kinds append theirs. */
    virtual var getServerData();

    /** A new view of this item for a canvas, owned by the caller; null for a
        kind the program's canvas does not show. The kinds with a view of their
        own override it; the others show as a plain DashboardItemUI. */
    virtual DashboardItemUI* createUI();

    /** The dashboard whose canvas (or a group on it) holds this item. */
    Dashboard* findParentDashboard() const;

    void onOwnParameterChangedInternal (Parameter* p) override;
    void onControllableStateChanged (Controllable* c) override;

    /** An enumeration's options as web clients read them: [{"key", "id"}...]. */
    static Array<var> getOptionsData (EnumParameter* e);
    /** "stretchMode", "invertX" and "invertY" of a point's 2D editor. */
    static void addCanvasFlags (DynamicObject& o, Point2DParameter* p);

    /** Whether the engine is emptying the project: nothing is reported then. */
    static bool engineIsClearing();

protected:
    /** Adds a style setting; one the user may disable applies only while enabled. */
    template <class ParameterType>
    ParameterType* addSetting (ParameterType* p, bool userMayDisable = false)
    {
        p->canBeDisabled = userMayDisable;
        addControllable (p);
        return p;
    }

    /** A colour setting whose default is given as components from 0 to 1. */
    static ColorParameter* newColourSetting (const String& name, const String& description,
                                             std::array<float, 4> rgba, bool enabled = true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DashboardItem)
};

} // namespace juce
