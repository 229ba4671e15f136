/*
 * Shows one parameter on a dashboard, with the styles and range settings that suit its type. A new
 * target arrives through setInspectableInternal, which moves the listener to it and then rebuilds
 * the style list and the range rows. From there data leaves by two routes: getServerData describes
 * the whole item for a loading client, and onListenedParameterChanged sends each later value as
 * feedback. A changed custom range takes neither route but asks clients to reload the dashboard.
 */
namespace juce
{

DashboardParameterItem::DashboardParameterItem (Parameter* p)
    : DashboardControllableItem (p)
{
    showValue = addSetting (new BoolParameter ("Show Value", "If checked, the value will be shown on the control", true));
    bgColor = addSetting (newColourSetting ("Background Color", "The color of the background", { 0.13333334f, 0.13333334f, 0.13333334f, 1.0f }, false), true);
    fgColor = addSetting (newColourSetting ("Foreground Color", "The foreground color if applicable", { 0.7058824f, 0.19607843f, 0.12941177f, 1.0f }, false), true);
    style = addSetting (new EnumParameter ("Style", "The style of this UI"));
    toggleImage = addSetting (new FileParameter ("Toggle image", "The image of the toggle", "", false), true);
    useCustomRange = addSetting (new BoolParameter ("Use Custom Range", "Use bounds specific to this dashboard item", false));

    auto addRange = [this] (const String& name, const String& description)
    {
        // The two coordinates hold the two ends of one axis. They may be entered in either order,
        // since getRangeBound sorts them.
        auto* r = new Point2DParameter (name, description);
        r->setDefaultPoint (0.0f, 1.0f);
        r->resetValue (true);
        r->alwaysSaveValue = true;
        r->extendedEditorAllowed = false;
        return addSetting (r);
    };
    customRange = addRange ("Custom Range", "Minimum and maximum for this control, or its X axis");
    customYRange = addRange ("Custom Y Range", "Minimum and maximum for the Y axis");
    customZRange = addRange ("Custom Z Range", "Minimum and maximum for the Z axis");

    // Needed for a null parameter: setInspectableInternal sees no change from the empty state and
    // returns early, which would leave the range rows visible.
    updateRangeParameters();
    // Must follow the creation of all settings, because attaching the parameter fills the style
    // list and seeds the ranges.
    setInspectable (p);
    updateGhostAddress();
}

DashboardParameterItem::~DashboardParameterItem()
{
    // A parameter that has already died reads null and needs no unsubscribing.
    if (auto* p = parameter.get())
        p->removeParameterListener (this);
}

void DashboardParameterItem::prepareForRemoval()
{
    // Set before the base class does its part, so that changes during removal send no feedback and
    // ask for no refresh.
    beingRemoved = true;
    DashboardControllableItem::prepareForRemoval();
}

void DashboardParameterItem::setInspectableInternal (Inspectable* i)
{
    DashboardControllableItem::setInspectableInternal (i);

    // A parameter that died reads null here as well: its options and range
    // settings stay as they were, ready for its return.
    auto* p = dynamic_cast<Parameter*> (i);
    if (p == parameter.get())
        return;

    // Must come before the pointer is replaced. Afterwards the old parameter could no longer be
    // reached and would keep calling this item.
    if (auto* old = parameter.get())
        old->removeParameterListener (this);

    parameter = p;

    if (p != nullptr)
    {
        p->addParameterListener (this);
        // Ties the target to this parameter's type. When the parameter is cleared the last type
        // stays in place.
        target->allowedTypes = StringArray (p->getTypeString());
    }

    updateStyleOptions();
    updateRangeParameters();
}

//==============================================================================
Array<std::pair<String, int>> DashboardParameterItem::getStyleOptionsFor (Parameter* p)
{
    // The groups add up: a boolean gets its four toggle styles and the two colour styles, a number
    // five and two, an enumeration two and two. Null and types such as strings get an empty list.
    // "Default" is not included, as updateStyleOptions adds it.
    Array<std::pair<String, int>> result;
    if (p == nullptr)
        return result;

    const bool number = p->type == Controllable::FLOAT || p->type == Controllable::INTEGER;
    const bool isEnum = dynamic_cast<EnumParameter*> (p) != nullptr;
    const bool isBool = p->type == Controllable::BOOLEAN;

    auto add = [&result] (std::initializer_list<std::pair<const char*, int>> list)
    {
        for (auto& o : list)
            result.add ({ o.first, o.second });
    };

    if (number)
        add ({ { "Horizontal Slider", horizontalSlider }, { "Vertical Slider", verticalSlider },
               { "Rotary Slider", rotarySlider }, { "Text", text }, { "Time", time } });
    if (isEnum)
        add ({ { "Horizontal Bar", horizontalBar }, { "Vertical Bar", verticalBar } });
    if (isBool)
        add ({ { "Toggle Checkbox", toggleCheckbox }, { "Toggle Button", toggleButton },
               { "Momentary Checkbox", momentaryCheckbox }, { "Momentary Button", momentaryButton } });
    if (number || isEnum || isBool)
        add ({ { "Color Circle", colorCircle }, { "Color Rectangle", colorRectangle } });
    if (p->type == Controllable::POINT2D)
        add ({ { "2D Canvas", canvas2D } });

    return result;
}

void DashboardParameterItem::updateStyleOptions()
{
    // Read before the options are cleared, so the choice can be restored afterwards. A list that
    // was never filled has nothing to remember.
    var remembered = style->getNumOptions() > 0 ? style->getValueData() : var();

    style->clearOptions();
    style->addOption ("Default", (int) defaultStyle);

    auto* p = parameter.get();
    const auto options = getStyleOptionsFor (p);
    for (auto& o : options)
        style->addOption (o.first, o.second, false);

    // The project's default style, for an item whose style the user never chose.
    if (p != nullptr && ! options.isEmpty() && ! style->valueOverridden)
        if (auto* settings = ProjectSettings::getInstanceWithoutCreating())
            if (const int projectDefault = settings->getDefaultItemStyle (p->type); projectDefault != defaultStyle)
                remembered = projectDefault;

    if (! remembered.isVoid() && (int) remembered != (int) defaultStyle)
        style->setValueWithData (remembered);

    // The colour styles read the target's colour table, which the style's row edits.
    bool offersColours = false;
    // The two colour styles are offered together, so finding one is enough.
    for (auto& o : options)
        offersColours = offersColours || o.second == (int) colorCircle;
    if (offersColours)
        style->customEditorFunction = [this] (bool isRoot, Array<Inspectable*> list) { return createStyleEditor (isRoot, list); };
    else
        style->customEditorFunction = nullptr;
}

//==============================================================================
int DashboardParameterItem::getRangeAxes()
{
    // Zero stands for both a missing parameter and a type without numeric axes; callers then hide
    // the range rows and ignore the custom range.
    auto* p = parameter.get();
    if (p == nullptr)
        return 0;

    switch (p->type)
    {
        case Controllable::FLOAT:
        case Controllable::INTEGER: return 1;
        case Controllable::POINT2D: return 2;
        case Controllable::POINT3D: return 3;
        case Controllable::CUSTOM:
        case Controllable::TRIGGER:
        case Controllable::BOOLEAN:
        case Controllable::STRING:
        case Controllable::ENUM:
        case Controllable::TARGET:
        case Controllable::COLOR:
        default: return 0;
    }
}

bool DashboardParameterItem::usesCustomRange()
{
    // The flag alone does not decide: a stored "on" has no effect while the parameter is missing
    // or has no axes.
    return useCustomRange->boolValue() && getRangeAxes() > 0;
}

Point<double> DashboardParameterItem::seedRangeAxis (double lo, double hi)
{
    const double noLow = (double) Parameter::noMinimum, noHigh = (double) Parameter::noMaximum;

    // Replaces an open end with a finite one. Both open gives 0 to 1; an open low end with high 10
    // gives 0 to 10, and with high -5 gives -6 to -5; low 3 with an open high end gives 3 to 4.
    // The low end is settled first because the high end is derived from it.
    if (lo <= noLow)
        lo = hi >= noHigh ? 0.0 : jmin (hi - 1.0, 0.0);
    if (hi >= noHigh)
        hi = jmax (lo + 1.0, 1.0);

    return { lo, hi };
}

void DashboardParameterItem::updateRangeParameters()
{
    const int axes = getRangeAxes();
    const bool custom = useCustomRange->boolValue();

    useCustomRange->hideInEditor = axes == 0;
    customRange->hideInEditor = axes == 0 || ! custom;
    // Each further row needs a further axis: with the custom range on, a 2D point shows two rows
    // and a 3D point three.
    customYRange->hideInEditor = customRange->hideInEditor || axes < 2;
    customZRange->hideInEditor = customRange->hideInEditor || axes < 3;

    // While the custom range is off, its settings follow the parameter's own bounds, so switching
    // it on starts from them. A pair the user has changed keeps its value and only its default
    // moves.
    if (axes > 0 && ! custom)
    {
        auto* p = parameter.get();
        var minimum, maximum;
        {
            // Both bounds are copied under one hold of the lock so that they belong together, and
            // the lock is released before the settings are touched.
            const SpinLock::ScopedLockType sl (p->valueLock);
            minimum = p->minimumValue;
            maximum = p->maximumValue;
        }

        // A bound is either an array with one number per axis or a single number, which then
        // serves every axis.
        auto component = [] (const var& v, int k) { return v.isArray() ? (double) v[k] : (double) v; };
        Point2DParameter* ranges[] = { customRange, customYRange, customZRange };
        for (int k = 0; k < axes; ++k)
        {
            const auto seeded = seedRangeAxis (component (minimum, k), component (maximum, k));
            auto* r = ranges[k];
            r->setDefaultValue (Array<var> { seeded.x, seeded.y }, false);
            if (! r->valueOverridden)
                r->resetValue (true);
        }
    }

    // Announced even when no range was seeded, since the visibility of the rows may have changed.
    announceStructureChange();
}

// Gives the lower bound for 0 and the upper for any other argument: void without a parameter, the
// parameter's own bound when no custom range applies, otherwise one number for a single axis or an
// array for several.
var DashboardParameterItem::getRangeBound (int which)
{
    auto* p = parameter.get();
    if (p == nullptr)
        return var();

    if (! usesCustomRange())
    {
        const SpinLock::ScopedLockType sl (p->valueLock);
        return which == 0 ? p->minimumValue : p->maximumValue;
    }

    const int axes = getRangeAxes();
    const bool isInt = p->type == Controllable::INTEGER;
    Point2DParameter* ranges[] = { customRange, customYRange, customZRange };

    Array<var> bounds;
    for (int k = 0; k < axes; ++k)
    {
        const var r = ranges[k]->getValue();
        const double a = r[0], b = r[1];
        // A pair entered as 10, 2 still gives 2 as the lower bound and 10 as the upper.
        const double bound = which == 0 ? jmin (a, b) : jmax (a, b);
        // Limited before the cast, because converting a double outside the range of int is
        // undefined. The cast drops the fraction, so 2.7 becomes 2.
        if (isInt)
            bounds.add ((int) jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), bound));
        else
            bounds.add (bound);
    }

    return axes == 1 ? bounds[0] : var (bounds);
}

//==============================================================================
var DashboardParameterItem::getColorMapData (Parameter* p)
{
    // Without a colour table the result is an empty object, not void.
    var map (new DynamicObject());
    if (p == nullptr || ! p->hasColorStatus())
        return map;

    // Testing the ends first keeps values outside 0 to 1 within a byte: 1.2 gives 255, while 0.2
    // gives 51.
    auto toByte = [] (float f) { return f <= 0.0f ? 0 : (f >= 1.0f ? 255 : roundToInt (f * 255.0f)); };
    for (HashMap<var, Parameter::StatusColour>::Iterator it (p->getColorStatusMap()); it.next();)
    {
        const auto c = it.getValue();
        // Property names are text, so a status value of 3 is sent under "3".
        map.getDynamicObject()->setProperty (it.getKey().toString(),
                                             Array<var> { toByte (c[0]), toByte (c[1]), toByte (c[2]), toByte (c[3]) });
    }
    return map;
}

var DashboardParameterItem::getServerData()
{
    var data = DashboardControllableItem::getServerData();
    auto* p = parameter.get();
    if (p == nullptr || controllable.get() == nullptr)
        return data;

    auto* o = data.getDynamicObject();
    auto* e = dynamic_cast<EnumParameter*> (p);
    // An enumeration is sent by its key, as in the later feedback, not by the data behind the key.
    o->setProperty ("value", e != nullptr ? var (e->getValueKey()) : p->getValue());

    // A custom range supplies bounds even for a parameter that has none of its own.
    if (usesCustomRange() || p->hasRange())
    {
        o->setProperty ("minVal", getRangeBound (0));
        o->setProperty ("maxVal", getRangeBound (1));
    }

    // A disabled colour is left out entirely, so a reader must cope with a missing key.
    if (bgColor->enabled)
        o->setProperty ("bgColor", bgColor->getValue());
    if (fgColor->enabled)
        o->setProperty ("fgColor", fgColor->getValue());
    o->setProperty ("showValue", showValue->boolValue());

    const int s = style->getNumOptions() > 0 ? (int) style->getValueData() : (int) defaultStyle;
    o->setProperty ("style", s);

    if (s == colorCircle || s == colorRectangle)
        o->setProperty ("colorMap", getColorMapData (p));

    // Relies on the four toggle styles having consecutive values, from toggleCheckbox to
    // momentaryButton. For toggleButton, momentaryMode is false and buttonUI true.
    if (s >= toggleCheckbox && s <= momentaryButton)
    {
        o->setProperty ("momentaryMode", s == momentaryCheckbox || s == momentaryButton);
        o->setProperty ("buttonUI", s == toggleButton || s == momentaryButton);
    }

    if (s == defaultStyle)
        if (auto* f = dynamic_cast<FloatParameter*> (p))
            o->setProperty ("defaultUI", (int) f->defaultUI);

    // Clients receive the control address of the image setting, not the file's path.
    if (toggleImage->enabled && toggleImage->stringValue().isNotEmpty())
        o->setProperty ("customImage", toggleImage->getControlAddress());

    if (e != nullptr)
    {
        const auto options = getOptionsData (e);
        o->setProperty ("options", options);
    }

    if (auto* p2d = dynamic_cast<Point2DParameter*> (p))
        addCanvasFlags (*o, p2d);

    return data;
}

//==============================================================================
void DashboardParameterItem::onOwnParameterChangedInternal (Parameter* q)
{
    DashboardControllableItem::onOwnParameterChangedInternal (q);

    if (q == useCustomRange)
        updateRangeParameters();

    // New bounds: web clients reload the dashboard to take them.
    if ((q == useCustomRange || q == customRange || q == customYRange || q == customZRange)
        && ! isCurrentlyLoadingData && ! beingRemoved)
        if (auto* dashboard = findParentDashboard())
            if (auto* manager = DashboardManager::getInstanceWithoutCreating())
                manager->askForRefresh (dashboard);
}

void DashboardParameterItem::onListenedParameterChanged (Parameter* q)
{
    // The last test drops a call from a parameter that is no longer this item's target.
    if (beingRemoved || q == nullptr || q != parameter.get())
        return;

    var data (new DynamicObject());
    auto* o = data.getDynamicObject();
    o->setProperty ("feedbackType", "targetFeedback");
    o->setProperty ("controlAddress", q->getControlAddress());
    o->setProperty ("type", q->getTypeString());

    // A file is announced by its control address and an enumeration by its key; other types send
    // their value as it is.
    if (dynamic_cast<FileParameter*> (q) != nullptr)
        o->setProperty ("value", q->getControlAddress());
    else if (auto* e = dynamic_cast<EnumParameter*> (q))
        o->setProperty ("value", e->getValueKey());
    else
        o->setProperty ("value", q->getValue());

    notifyDataFeedback (data);
}

} // namespace juce
