#pragma once

#include "Definitions/Common/ConsoleItem.h"
#include "Definitions/Common/StructureLockedDestruction.h"

/** A numbered list of 2D points ("Points") that paths of type "Preset" place
    their sub-fixtures on, scaled, turned and moved. Found by "ID" through the
    Brain's registry, which follows "Use another" once. Paths read its points
    on the engine thread too: destruction holds the structure lock. */
class LVPathPreset : private StructureLockedDestruction,
                     public ConsoleItem
{
public:
    explicit LVPathPreset (juce::var params = juce::var());
    ~LVPathPreset() override;

    static const ConsoleItemKind kind;

    /** The preset's points, 2D point parameters in the user's order. */
    juce::ControllableContainer points { "Points" };

    /** The user's add to "Points": a point named "Point n", n the count of
        points raised until no other point has the name. */
    static void addPoint (juce::ControllableContainer* container);

    void updateName();
    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void onRenamedInternal() override;
    void afterLoad() override;

private:
    static void setPointFlags (juce::Point2DParameter& p);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LVPathPreset)
};
