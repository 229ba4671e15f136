/*
 * Chooses the widget for a parameter item and keeps its look in step with the item's settings.
 * createTargetWidget reads the style and image and asks createStyledWidget for a widget, falling
 * back to the base class when it gets null. applyStyleInternal then writes range, colours, text
 * size and display options onto the widget that exists. The two change handlers decide between
 * these paths: a setting that selects the widget rebuilds it, and one that only adjusts it
 * reapplies the style.
 */
#include "DashboardParameterItemUI.h"
// The widgets kept out of the module header.
#include <juce_ondrelui/controllable/parameter/ui/ColorParameterUI.h>
#include <juce_ondrelui/controllable/parameter/ui/ColorStatusUI.h>
#include <juce_ondrelui/controllable/parameter/ui/EnumParameterButtonBarUI.h>
#include <juce_ondrelui/controllable/parameter/ui/P2DUI.h>
#include <juce_ondrelui/controllable/parameter/ui/PointSlidersUI.h>
#include <juce_ondrelui/controllable/parameter/ui/DoubleSliderUI.h>
#include <juce_ondrelui/controllable/parameter/ui/TargetParameterUI.h>

namespace juce
{

DashboardItemUI* DashboardParameterItem::createUI()
{
    return new DashboardParameterItemUI (this);
}

DashboardParameterItemUI::DashboardParameterItemUI (DashboardParameterItem* i)
    : DashboardControllableItemUI (i),
      parameterItem (i)
{
    // Called here because the base constructor cannot reach this class's createTargetWidget, which
    // also needs parameterItem to be set.
    rebuildTargetWidget();
}

//==============================================================================
namespace
{
    using DashboardParameterItemUIStyle = DashboardParameterItem::Style;

    ControllableUI* dashboardParameterItemUISlider (Parameter* p, FloatSliderUI::Direction d)
    {
        // Only integers get the integer slider; an enumeration shown as a slider gets the float
        // one.
        FloatSliderUI* s = p->type == Controllable::INTEGER ? new IntSliderUI (Array<Parameter*> { p })
                                                             : new FloatSliderUI (Array<Parameter*> { p });
        s->orientation = d;
        return s;
    }

    Image dashboardParameterItemUIImage (const File& f)
    {
        // An unset or missing file gives a null image rather than an error, and the cache avoids
        // loading the same file again for each widget.
        return f != File() && f.existsAsFile() ? ImageCache::getFromFile (f) : Image();
    }
}

// Makes a new widget that passes to the caller. The tests go from the most specific to the most
// general: numeric styles, colour styles, then booleans and 2D points, which accept whatever style
// is left. A style that does not suit a number gives null, so a float set to canvas2D falls back
// to its default widget.
ControllableUI* DashboardParameterItemUI::createStyledWidget (Parameter* p, int style, bool usesCustomRange, const File& toggleImage)
{
    if (p == nullptr)
        return nullptr;

    const auto t = p->type;
    // Enumerations count as numbers, so they can take sliders and labels as well as the button
    // bars.
    const bool number = t == Controllable::FLOAT || t == Controllable::INTEGER || t == Controllable::ENUM;

    // A float without a range gets a stepper by default, which a range of the item's own cannot drive.
    if (style == DashboardParameterItem::defaultStyle && t == Controllable::FLOAT && usesCustomRange)
        if (auto* fp = dynamic_cast<FloatParameter*> (p); fp != nullptr && fp->defaultUI == FloatParameter::NONE && fp->customUI == FloatParameter::NONE)
            return dashboardParameterItemUISlider (p, FloatSliderUI::HORIZONTAL);

    if (number)
    {
        switch (style)
        {
            case DashboardParameterItem::horizontalSlider:  return dashboardParameterItemUISlider (p, FloatSliderUI::HORIZONTAL);
            case DashboardParameterItem::verticalSlider:    return dashboardParameterItemUISlider (p, FloatSliderUI::VERTICAL);
            case DashboardParameterItem::rotarySlider:      return dashboardParameterItemUISlider (p, FloatSliderUI::ROTARY);
            case DashboardParameterItem::text:              return new FloatParameterLabelUI (Array<Parameter*> { p });
            case DashboardParameterItem::time:              return new TimeLabel (Array<Parameter*> { p });
            case DashboardParameterItem::horizontalBar:
            case DashboardParameterItem::verticalBar:
            {
                // The bar reads the options of an enumeration: a number has none to show.
                if (dynamic_cast<EnumParameter*> (p) == nullptr)
                    return nullptr;
                auto* bar = new EnumParameterButtonBarUI (Array<Parameter*> { p });
                bar->isVertical = style == DashboardParameterItem::verticalBar;
                return bar;
            }
            // The colour styles are handled just below; the default style runs on to the final
            // null.
            default: break;
        }
    }

    // Must come before the boolean branch, which returns a toggle for every remaining style and
    // would hide the colour styles from booleans.
    if (number || t == Controllable::BOOLEAN)
    {
        if (style == DashboardParameterItem::colorCircle)
            return new ColorStatusUI (Array<Parameter*> { p }, true);
        if (style == DashboardParameterItem::colorRectangle)
            return new ColorStatusUI (Array<Parameter*> { p }, false);
    }

    if (auto* bp = dynamic_cast<BoolParameter*> (p))
    {
        if (style == DashboardParameterItem::toggleButton || style == DashboardParameterItem::momentaryButton)
        {
            auto* button = bp->createButtonToggle();
            // Both button styles share one widget and differ only in this flag.
            button->momentaryMode = style == DashboardParameterItem::momentaryButton;
            return button;
        }

        // Catches every other style, the default and slider styles included, so a boolean is never
        // left without a widget. Only momentaryCheckbox makes it momentary.
        auto* toggle = bp->createImageToggle (dashboardParameterItemUIImage (toggleImage), Image());
        toggle->momentaryMode = style == DashboardParameterItem::momentaryCheckbox;
        return toggle;
    }

    if (auto* pp = dynamic_cast<Point2DParameter*> (p))
    {
        if (style == DashboardParameterItem::canvas2D)
            return new P2DUI (Array<Point2DParameter*> { pp });
        // Any style but canvas2D shows a 2D point as two sliders.
        auto* sliders = new DoubleSliderUI (Array<Point2DParameter*> { pp });
        return sliders;
    }

    // Reached by numbers in the default style and by types without a branch above, such as 3D
    // points.
    return nullptr;
}

ControllableUI* DashboardParameterItemUI::createTargetWidget()
{
    auto* p = isTargetAlive() ? parameterItem->parameter.get() : nullptr;
    if (p == nullptr)
        return nullptr;

    // With no options there is no value to read, so the style counts as the default.
    const int s = parameterItem->style->getNumOptions() > 0 ? (int) parameterItem->style->getValueData()
                                                             : (int) DashboardParameterItem::defaultStyle;
    // The path is checked first, so an empty one yields an empty File, and with it a null image,
    // without calling getFile.
    const auto imagePath = parameterItem->toggleImage->stringValue();
    const File image = imagePath.isNotEmpty() ? parameterItem->toggleImage->getFile() : File();

    // A null result is no failure: it hands the choice to the base class.
    if (auto* w = createStyledWidget (p, s, parameterItem->usesCustomRange(), image))
        return w;
    return DashboardControllableItemUI::createTargetWidget();
}

//==============================================================================
void DashboardParameterItemUI::applyRange (ParameterUI& w, Parameter& p)
{
    const auto t = p.type;
    const bool rangeType = t == Controllable::FLOAT || t == Controllable::INTEGER
                        || t == Controllable::POINT2D || t == Controllable::POINT3D;
    // The style can be applied repeatedly to the same widget, so the other branch has to take back
    // a range set earlier once the item no longer uses its own.
    if (rangeType && parameterItem->usesCustomRange())
        w.setCustomRange (parameterItem->getRangeBound (0), parameterItem->getRangeBound (1));
    else
        w.clearCustomRange();
}

void DashboardParameterItemUI::applyTargetOptions (ParameterUI& w)
{
    auto* tw = dynamic_cast<TargetParameterUI*> (&w);
    auto* ti = dynamic_cast<DashboardTargetParameterItem*> (parameterItem);
    if (tw == nullptr || ti == nullptr)
        return;

    // The flag is written whether or not the option is enabled, so disabling it also reaches an
    // existing widget. The value is copied only while enabled. The next two options work the same
    // way.
    tw->useCustomShowFullAddress = ti->showFullAddress->enabled;
    if (ti->showFullAddress->enabled)
        tw->customShowFullAddress = ti->showFullAddress->boolValue();
    tw->useCustomShowParentName = ti->showParentName->enabled;
    if (ti->showParentName->enabled)
        tw->customShowParentName = ti->showParentName->boolValue();
    tw->useCustomShowLearnButton = ti->showLearnButton->enabled;
    if (ti->showLearnButton->enabled)
        tw->customShowLearnButton = ti->showLearnButton->boolValue();
    tw->customParentLabelLevel = ti->parentLabelLevel->enabled ? ti->parentLabelLevel->intValue() : -1;
}

void DashboardParameterItemUI::applyStyleInternal()
{
    // The target may have no widget, or one that is not a parameter widget; neither has these
    // fields, so nothing is applied.
    auto* w = dynamic_cast<ParameterUI*> (targetWidget.get());
    auto* p = parameterItem->parameter.get();
    if (w == nullptr || p == nullptr)
        return;

    auto& i = *parameterItem;
    applyRange (*w, *p);
    w->showValue = i.showValue->boolValue();
    // Colours are copied even when disabled; this flag tells the widget whether the custom one
    // counts.
    w->useCustomBGColor = i.bgColor->enabled;
    w->customBGColor = i.bgColor->getColor();
    w->useCustomFGColor = i.fgColor->enabled;
    w->customFGColor = i.fgColor->getColor();
    w->customTextSize = i.textSize->enabled ? i.textSize->intValue() : -1;
    applyTargetOptions (*w);
}

//==============================================================================
bool DashboardParameterItemUI::isTargetOption (Controllable* c) const
{
    auto* ti = dynamic_cast<DashboardTargetParameterItem*> (parameterItem);
    // Compares pointers only, and is false for every parameter if the item is not a
    // target-parameter item.
    return ti != nullptr && c != nullptr
        && (c == ti->showFullAddress || c == ti->showParentName || c == ti->parentLabelLevel || c == ti->showLearnButton);
}

void DashboardParameterItemUI::itemParameterChanged (Controllable* c)
{
    DashboardControllableItemUI::itemParameterChanged (c);
    // parameterItem is a plain pointer, so it must not be read once the item is gone.
    if (! isItemAlive())
        return;

    auto& i = *parameterItem;
    // These three are inputs to createStyledWidget, so a new value can call for a different kind
    // of widget, which restyling could not provide.
    if (c == i.useCustomRange || c == i.toggleImage || c == i.style)
        rebuildTargetWidget();
    else if (c == i.showValue || c == i.bgColor || c == i.fgColor || c == i.customRange
             || c == i.customYRange || c == i.customZRange || isTargetOption (c))
        applyStyle();
}

void DashboardParameterItemUI::itemControllableStateChanged (Controllable* c)
{
    DashboardControllableItemUI::itemControllableStateChanged (c);
    if (! isItemAlive())
        return;

    // Reacts to a change of state, such as enabling, rather than of value. Here useCustomRange
    // only reapplies the style, while a change of its value rebuilds the widget.
    auto& i = *parameterItem;
    if (c == i.toggleImage || c == i.style)
        rebuildTargetWidget();
    else if (c == i.showValue || c == i.bgColor || c == i.fgColor || c == i.useCustomRange || c == i.customRange
             || c == i.customYRange || c == i.customZRange || isTargetOption (c))
        applyStyle();
}

} // namespace juce
