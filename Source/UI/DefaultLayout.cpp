#include "DefaultLayout.h"

namespace
{
    using juce::var;

    var makeObject (std::initializer_list<std::pair<const char*, var>> properties)
    {
        var o (new juce::DynamicObject());
        for (auto& p : properties)
            o.getDynamicObject()->setProperty (p.first, p.second);
        return o;
    }

    /** A panel whose first tab is its current content. */
    var panel (int width, int height, const juce::StringArray& tabs)
    {
        var tabList;
        for (auto& t : tabs)
            tabList.append (makeObject ({ { "name", t } }));
        return makeObject ({ { "type", 0 }, { "width", width }, { "height", height },
                             { "currentContent", tabs[0] }, { "tabs", tabList } });
    }

    /** Direction 1 places the children side by side, 2 stacks them. */
    var container (int width, int height, int direction, juce::Array<var> children)
    {
        return makeObject ({ { "type", 1 }, { "width", width }, { "height", height },
                             { "direction", direction }, { "shifters", var (children) } });
    }
}

var DefaultLayout::create()
{
    const var left = container (574, 989, 2, {
        panel (574, 233, { "Input Panel", "Interfaces", "Channels config", "Fixture Types", "Programmers" }),
        panel (574, 178, { "Encoders", "Multiplicators" }),
        panel (574, 267, { "Fixture Grid", "Group Grid", "Fixtures", "Groups" }),
        panel (574, 293, { "Preset Grid", "Timing Presets", "Curve Presets", "Presets" }) });

    const var middle = container (665, 989, 2, {
        panel (665, 313, { "Cuelist Grid", "Effect Grid", "Carousel Grid", "Mapper Grid", "Conductor Infos" }),
        panel (665, 267, { "Virtual buttons grid", "Color Picker", "Layouts" }),
        panel (665, 396, { "Virtual faders grid", "Layout Viewer" }) });

    const var right = container (669, 989, 2, {
        panel (669, 665, { "Inspector", "DMX Tester" }),
        panel (669, 317, { "Logger", "Encoders Overview" }) });

    const var row = container (1920, 989, 1, { left, container (1340, 989, 1, { middle, right }) });

    return makeObject ({ { "mainLayout", container (1920, 989, 2, { row }) }, { "windows", var() } });
}

juce::String DefaultLayout::getText()
{
    return juce::JSON::toString (create());
}
