#pragma once

namespace juce
{

/** The options that travel with one project, saved in the project file under
    "projectSettings": dashboard options and default looks of dashboard
    items, the full-screen and layout flags and the user's custom ranges. */
class ProjectSettings : public ControllableContainer
{
public:
    ProjectSettings();
    ~ProjectSettings() override;

    /** Null while being constructed and once deleted (never created again). */
    LUMIVAR_DECLARE_SINGLETON (ProjectSettings)

    BoolParameter* fullScreenOnStartup = nullptr;
    BoolParameter* saveLayoutInFile = nullptr;

    ControllableContainer dashboardCC { "Dashboard Settings" };
    TargetParameter* showDashboardOnStartup = nullptr;
    BoolParameter* enableServer = nullptr;
    IntParameter* serverPort = nullptr;
    StringParameter* password = nullptr;
    BoolParameter* unlockOnce = nullptr;

    ControllableContainer dashboardDefaults { "Defaults Values" };
    Point2DParameter* triggerSize = nullptr;
    Point2DParameter* boolSize = nullptr;
    EnumParameter* boolStyle = nullptr;
    Point2DParameter* floatSize = nullptr;
    EnumParameter* floatStyle = nullptr;
    Point2DParameter* intSize = nullptr;
    EnumParameter* intStyle = nullptr;
    Point2DParameter* stringSize = nullptr;
    Point2DParameter* enumSize = nullptr;     // shown as "Enum Style"
    EnumParameter* enumStyle = nullptr;       // shown as "Enum Size"
    Point2DParameter* colorSize = nullptr;
    Point2DParameter* targetSize = nullptr;
    Point2DParameter* p2dSize = nullptr;
    Point2DParameter* p3dSize = nullptr;

    ControllableContainer customDefinitionsCC { "Custom Definitions" };
    ControllableContainer customRangesCC { "Custom Ranges" };

    /** Resets "Full Screen on load" and "Show Dashboard on startup", without undo. */
    void reset();

    void onDescendantControllableChanged (ControllableContainer* cc, Controllable* c) override;

    /** The dashboard manager applies its server options (start, restart, stop). */
    std::function<void()> applyServerSettings;

    /** The default size of a dashboard item for a controllable type, and its
        style (-1: the widget's own); a disabled entry gives the default. */
    Point<float> getDefaultItemSize (Controllable::Type type);
    int getDefaultItemStyle (Controllable::Type type);

    /** The user's ranges, one (min, max) per point of "Custom Ranges". */
    Array<Point<float>> getCustomRanges();

private:
    Point2DParameter* addSize (const String& name, const String& description);
    EnumParameter* addStyle (const String& name, const String& description, const std::vector<std::pair<const char*, int>>& options);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProjectSettings)
};

} // namespace juce
