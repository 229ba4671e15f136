/*
 * Checks the views of single dashboard items without a canvas around them: viewOf has an item make
 * its view, gives both the same size and lets pending messages run. A test then changes the item,
 * its target or the edit mode and looks at the widget, editor or inner canvas the view holds. Such
 * changes reach the view through the message loop, so the tests drain it or pump until a condition
 * holds before they look. What is drawn is judged from a snapshot of the component, which needs no
 * window on screen. The text form of colour styles and the style row's editor are checked without
 * a view.
 */
#include "../DashboardFixtures.h"
#include <juce_ondrelui/dashboard/ui/DashboardTriggerItemUI.h>
#include <juce_ondrelui/dashboard/ui/DashboardParameterItemUI.h>
#include <juce_ondrelui/dashboard/ui/DashboardParameterStyleEditor.h>
#include <juce_ondrelui/dashboard/ui/DashboardCommentItemUI.h>
#include <juce_ondrelui/dashboard/ui/DashboardGroupItemUI.h>
#include <juce_ondrelui/dashboard/ui/DashboardCCItemUI.h>
#include <juce_ondrelui/controllable/parameter/ui/ColorParameterUI.h>
#include <juce_ondrelui/controllable/parameter/ui/ColorStatusUI.h>
#include <juce_ondrelui/controllable/parameter/ui/EnumParameterButtonBarUI.h>
#include <juce_ondrelui/controllable/parameter/ui/P2DUI.h>
#include <juce_ondrelui/controllable/parameter/ui/PointSlidersUI.h>
#include <juce_ondrelui/controllable/parameter/ui/DoubleSliderUI.h>
#include "helpers/TempFolder.h"
#include "helpers/WidgetCleanup.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    using DashboardItemViewsStyle = DashboardParameterItem::Style;

    /** Views of the world's items, made as the canvas makes them, in edit mode or not. */
    struct DashboardItemViewsWorld
    {
        explicit DashboardItemViewsWorld (bool editMode = false)
        {
            w.dashboards->editMode->setValue (editMode);
            drainMessages();
        }

        ~DashboardItemViewsWorld()
        {
            views.clear();
            w.undo().clearUndoHistory();
        }

        // The pointer from createUI goes into views, which deletes it, so it stays valid until the
        // fixture ends. The item's stored size is set along with the component's, so that the two
        // agree. EXPECT records a wrong view type but runs on, hence the explicit return of null,
        // which a caller has to reckon with.
        template <class ViewType>
        ViewType* viewOf (DashboardItem* item, Point<int> size = { 200, 40 })
        {
            item->viewUISize->setPoint ((float) size.x, (float) size.y);
            auto* view = dynamic_cast<ViewType*> (item->createUI());
            EXPECT_NE (view, nullptr);
            if (view == nullptr)
                return nullptr;
            views.add (view);
            view->setSize (size.x, size.y);
            drainMessages();
            return view;
        }

        static void setEditMode (DashboardWorld& world, bool e)
        {
            world.dashboards->editMode->setValue (e);
            drainMessages();
        }

        /** Whether the view draws the colour anywhere, at any opacity. */
        static bool hasPixel (Component& c, Colour colour)
        {
            // Fully transparent pixels are skipped because their colour means nothing: with the
            // alpha forced to 1, a transparent black one would pass for black. For the rest the
            // opacity is ignored and the colour must match exactly, so shades blended at
            // antialiased edges do not count.
            const auto image = c.createComponentSnapshot (c.getLocalBounds());
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (const auto c = image.getPixelAt (x, y); c.getAlpha() > 0 && c.withAlpha (1.0f) == colour)
                        return true;
            return false;
        }

        // The position is in c's own coordinates and c is the event component. The event can still
        // be handed to another component's handler, as the group test does to show where a press
        // came from.
        static MouseEvent mouseOn (Component& c, Point<float> at, ModifierKeys mods = {})
        {
            return MouseEvent (Desktop::getInstance().getMainMouseSource(), at, mods,
                               MouseInputSource::defaultPressure, MouseInputSource::defaultOrientation,
                               MouseInputSource::defaultRotation, MouseInputSource::defaultTiltX, MouseInputSource::defaultTiltY,
                               &c, &c, Time::getCurrentTime(), at, Time::getCurrentTime(), 1, false);
        }

        // Destroyed in reverse: the views before the world, and the world before the selection
        // manager and the cleanup.
        WidgetCleanup cleanup;
        InspectableSelectionManager selection { true };
        DashboardWorld w;
        OwnedArray<Component> views;
    };

    /** A folder of its own for the test's files, gone afterwards. */
    struct DashboardItemViewsFolder
    {
        DashboardItemViewsFolder()   { folder.createDirectory(); }
        ~DashboardItemViewsFolder()  { folder.deleteRecursively(); }
        File folder = uniqueTempFolder ("dashboard-item-views");
    };

    File dashboardItemViewsImage (const File& folder)
    {
        Image image (Image::ARGB, 8, 8, true);
        image.clear (image.getBounds(), Colours::red);
        const auto f = folder.getChildFile ("picture.png");
        // The picture is plain red, so looking for a red pixel tells whether it is drawn. The
        // stream is closed when the function returns, so the file is complete by the time a caller
        // loads it.
        FileOutputStream out (f);
        PNGImageFormat().writeImageToStream (image, out);
        return f;
    }
}

//==============================================================================
TEST (DashboardItemViews, TheStyleAndTheTargetTypeChooseTheWidget)
{
    // Each row is checked on the widget made directly for the target and style and, where the item
    // offers that style, once more on the widget inside a real item view.
    DashboardItemViewsWorld v;
    auto& w = v.w;
    // Makes a predicate for one slider direction. The direction is captured by value, as the
    // predicate outlives this call inside the table.
    auto slider = [] (FloatSliderUI::Direction d) {
        return [d] (ControllableUI* u) { auto* s = dynamic_cast<FloatSliderUI*> (u); return s != nullptr && s->orientation == d; };
    };

    struct Case { const char* name; Parameter* p; int style; std::function<bool (ControllableUI*)> expected; };
    const Case cases[] = {
        { "float horizontal", w.level, DashboardItemViewsStyle::horizontalSlider, slider (FloatSliderUI::HORIZONTAL) },
        { "float vertical", w.level, DashboardItemViewsStyle::verticalSlider, slider (FloatSliderUI::VERTICAL) },
        { "int rotary", w.count, DashboardItemViewsStyle::rotarySlider,
          [] (ControllableUI* u) { auto* s = dynamic_cast<IntSliderUI*> (u); return s != nullptr && s->orientation == FloatSliderUI::ROTARY; } },
        { "float text", w.level, DashboardItemViewsStyle::text,
          [] (ControllableUI* u) { return dynamic_cast<FloatParameterLabelUI*> (u) != nullptr && dynamic_cast<TimeLabel*> (u) == nullptr; } },
        { "int time", w.count, DashboardItemViewsStyle::time, [] (ControllableUI* u) { return dynamic_cast<TimeLabel*> (u) != nullptr; } },
        { "enum horizontal bar", w.mode, DashboardItemViewsStyle::horizontalBar,
          [] (ControllableUI* u) { auto* b = dynamic_cast<EnumParameterButtonBarUI*> (u); return b != nullptr && ! b->isVertical; } },
        { "enum vertical bar", w.mode, DashboardItemViewsStyle::verticalBar,
          [] (ControllableUI* u) { auto* b = dynamic_cast<EnumParameterButtonBarUI*> (u); return b != nullptr && b->isVertical; } },
        { "bool colour circle", w.flag, DashboardItemViewsStyle::colorCircle,
          [] (ControllableUI* u) { auto* c = dynamic_cast<ColorStatusUI*> (u); return c != nullptr && c->isCircle; } },
        { "float colour rectangle", w.level, DashboardItemViewsStyle::colorRectangle,
          [] (ControllableUI* u) { auto* c = dynamic_cast<ColorStatusUI*> (u); return c != nullptr && ! c->isCircle; } },
        { "bool toggle button", w.flag, DashboardItemViewsStyle::toggleButton,
          [] (ControllableUI* u) { auto* b = dynamic_cast<BoolButtonToggleUI*> (u); return b != nullptr && ! b->momentaryMode; } },
        { "bool momentary button", w.flag, DashboardItemViewsStyle::momentaryButton,
          [] (ControllableUI* u) { auto* b = dynamic_cast<BoolButtonToggleUI*> (u); return b != nullptr && b->momentaryMode; } },
        { "bool momentary checkbox", w.flag, DashboardItemViewsStyle::momentaryCheckbox,
          [] (ControllableUI* u) { auto* t = dynamic_cast<BoolToggleUI*> (u);
                                   // The second cast keeps the button form from passing as the
                                   // momentary checkbox.
                                   return t != nullptr && dynamic_cast<BoolButtonToggleUI*> (u) == nullptr && t->momentaryMode; } },
        { "bool default", w.flag, DashboardItemViewsStyle::defaultStyle,
          [] (ControllableUI* u) { auto* t = dynamic_cast<BoolToggleUI*> (u);
                                   return t != nullptr && dynamic_cast<BoolButtonToggleUI*> (u) == nullptr && ! t->momentaryMode && ! t->useCustomImages; } },
        { "point 2D canvas", w.point, DashboardItemViewsStyle::canvas2D, [] (ControllableUI* u) { return dynamic_cast<P2DUI*> (u) != nullptr; } },
        { "point default", w.point, DashboardItemViewsStyle::defaultStyle, [] (ControllableUI* u) { return dynamic_cast<DoubleSliderUI*> (u) != nullptr; } },
        // A style saved for another type gives the target's own widget: a bar has no options of a number to show.
        { "int saved as bar", w.count, DashboardItemViewsStyle::horizontalBar, [] (ControllableUI* u) { return dynamic_cast<IntStepperUI*> (u) != nullptr; } },
        { "string saved as slider", w.label, DashboardItemViewsStyle::horizontalSlider, [] (ControllableUI* u) { return dynamic_cast<StringParameterUI*> (u) != nullptr; } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // createStyledWidget gives null when the style has no widget of its own for the target's
        // type, and the parameter's default widget then takes its place. Both raw pointers are
        // owned here.
        std::unique_ptr<ControllableUI> direct (DashboardParameterItemUI::createStyledWidget (c.p, c.style, false, {}));
        std::unique_ptr<ControllableUI> fallback (direct == nullptr ? c.p->createWidget() : nullptr);
        EXPECT_TRUE (c.expected (direct != nullptr ? direct.get() : fallback.get()));

        // Through an item when the style is one the item offers for the type.
        bool offered = c.style == DashboardItemViewsStyle::defaultStyle;
        // The default style counts as offered for each type. For other styles the option list
        // decides, and a row whose style is not in it ends here with the direct check.
        for (auto& o : DashboardParameterItem::getStyleOptionsFor (c.p))
            offered = offered || o.second == c.style;
        if (! offered)
            continue;

        auto* item = w.put<DashboardParameterItem> (c.p);
        ASSERT_NE (item, nullptr);
        item->style->setValueWithData (c.style);
        auto* view = v.viewOf<DashboardParameterItemUI> (item);
        ASSERT_NE (view, nullptr);
        ASSERT_NE (view->targetWidget, nullptr);
        EXPECT_TRUE (c.expected (view->targetWidget.get()));
        EXPECT_EQ (view->targetWidget->getParentComponent(), view);
        EXPECT_EQ (view->targetWidget->getBounds(), view->getLocalBounds());
    }
}

TEST (DashboardItemViews, ChangingTheStyleRebuildsTheWidgetAtOnce)
{
    DashboardItemViewsWorld v;
    auto* item = v.w.put<DashboardParameterItem> (v.w.count);
    item->style->setValueWithData ((int) DashboardItemViewsStyle::rotarySlider);
    auto* view = v.viewOf<DashboardParameterItemUI> (item);
    ASSERT_NE (dynamic_cast<IntSliderUI*> (view->targetWidget.get()), nullptr);

    item->style->setValueWithData ((int) DashboardItemViewsStyle::text);
    // targetWidget is read again in each round, because the rebuild replaces the widget and a
    // pointer kept from before would be stale.
    EXPECT_TRUE (pumpUntil ([&] { return dynamic_cast<FloatParameterLabelUI*> (view->targetWidget.get()) != nullptr; }));
    EXPECT_EQ (view->getNumChildComponents(), 2);   // the widget and the resize handle, nothing left behind
}

TEST (DashboardItemViews, ACustomRangeIsTheSmallerToTheLargerOfItsNumbers)
{
    DashboardItemViewsWorld v;
    // A float without a range has a stepper by default; its own range makes it a slider.
    auto* free = v.w.add (new FloatParameter ("Free", "", 0.0));
    auto* item = v.w.put<DashboardParameterItem> (free);
    item->useCustomRange->setValue (true);
    // The larger number comes first: 10 and -5 must come out as a minimum of -5 and a maximum of
    // 10.
    item->customRange->setPoint (10.0f, -5.0f);
    auto* view = v.viewOf<DashboardParameterItemUI> (item);
    auto* slider = dynamic_cast<FloatSliderUI*> (view->targetWidget.get());
    ASSERT_NE (slider, nullptr);
    EXPECT_TRUE (slider->useCustomRange);
    EXPECT_EQ ((double) slider->customRangeMin, -5.0);
    EXPECT_EQ ((double) slider->customRangeMax, 10.0);

    // Turning it off rebuilds the plain widget, which follows the parameter's range.
    item->useCustomRange->setValue (false);
    EXPECT_TRUE (pumpUntil ([&] { return dynamic_cast<FloatStepperUI*> (view->targetWidget.get()) != nullptr; }));

    // An int takes whole numbers; a point one pair per axis.
    auto* ints = v.w.put<DashboardParameterItem> (v.w.count);
    ints->style->setValueWithData ((int) DashboardItemViewsStyle::horizontalSlider);
    ints->useCustomRange->setValue (true);
    // 7.9 and 2.2 are put in order and cut to whole numbers, giving 2 to 7; rounding would make
    // the maximum 8.
    ints->customRange->setPoint (7.9f, 2.2f);
    auto* intView = v.viewOf<DashboardParameterItemUI> (ints);
    auto* intSlider = dynamic_cast<ParameterUI*> (intView->targetWidget.get());
    ASSERT_NE (intSlider, nullptr);
    EXPECT_TRUE (intSlider->customRangeMin.isInt());
    EXPECT_EQ ((int) intSlider->customRangeMin, 2);
    EXPECT_EQ ((int) intSlider->customRangeMax, 7);

    auto* points = v.w.put<DashboardParameterItem> (v.w.point);
    points->useCustomRange->setValue (true);
    points->customRange->setPoint (1.0f, -1.0f);
    points->customYRange->setPoint (0.0f, 4.0f);
    auto* pointView = v.viewOf<DashboardParameterItemUI> (points);
    auto* pad = dynamic_cast<ParameterUI*> (pointView->targetWidget.get());
    ASSERT_NE (pad, nullptr);
    // A point's limits are arrays with one value per axis, x first, and each axis is ordered by
    // itself: customRange (1, -1) gives -1 to 1, and customYRange (0, 4) stays as it is.
    ASSERT_EQ (pad->customRangeMin.size(), 2);
    ASSERT_EQ (pad->customRangeMax.size(), 2);
    EXPECT_EQ ((double) pad->customRangeMin[0], -1.0);
    EXPECT_EQ ((double) pad->customRangeMin[1], 0.0);
    EXPECT_EQ ((double) pad->customRangeMax[0], 1.0);
    EXPECT_EQ ((double) pad->customRangeMax[1], 4.0);
}

TEST (DashboardItemViews, TheItemsLookSettingsReachTheWidget)
{
    DashboardItemViewsWorld v;
    auto* item = v.w.put<DashboardParameterItem> (v.w.level);
    auto* view = v.viewOf<DashboardParameterItemUI> (item);
    // This pointer is used to the end of the test, which relies on the settings below restyling
    // the widget in place. A setting that rebuilt the widget would leave the pointer dangling.
    auto* widget = dynamic_cast<ParameterUI*> (view->targetWidget.get());
    ASSERT_NE (widget, nullptr);
    EXPECT_TRUE (widget->showLabel);
    EXPECT_FALSE (widget->forceFeedbackOnly);
    EXPECT_FALSE (widget->useCustomTextColor);
    EXPECT_EQ (widget->customTextSize, -1);

    item->showLabel->setValue (false);
    item->textColor->setEnabled (true);
    item->textColor->setColor (Colours::yellow);
    item->borderColor->setEnabled (true);
    item->borderColor->setColor (Colours::blue);
    item->borderWidth->setValue (3.0);
    item->readOnly->setValue (true);
    item->customText->setEnabled (true);
    item->customText->setValue ("Fader");
    item->customDescription->setEnabled (true);
    item->customDescription->setValue ("The house lights");
    item->opaqueBackground->setValue (true);
    item->showValue->setValue (false);
    item->fgColor->setEnabled (true);
    item->fgColor->setColor (Colours::green);
    item->textSize->setEnabled (true);
    item->textSize->setValue (22);
    // The text size is the last setting made, so once it and the label have arrived, the earlier
    // ones are taken as applied and read without further waiting.
    ASSERT_TRUE (pumpUntil ([&] { return widget->customTextSize == 22 && widget->customLabel == "Fader"; }));

    EXPECT_FALSE (widget->showLabel);
    EXPECT_TRUE (widget->useCustomTextColor);
    EXPECT_EQ (widget->customTextColor, Colours::yellow);
    EXPECT_TRUE (widget->useCustomContour);
    EXPECT_EQ (widget->customContourColor, Colours::blue);
    EXPECT_EQ (widget->customContourThickness, 3.0f);
    EXPECT_TRUE (widget->forceFeedbackOnly);
    EXPECT_FALSE (widget->canBeEdited (false));
    EXPECT_EQ (widget->customDescription, "The house lights");
    EXPECT_TRUE (widget->opaqueBackground);
    EXPECT_FALSE (widget->showValue);
    EXPECT_TRUE (widget->useCustomFGColor);
    EXPECT_EQ (widget->customFGColor, Colours::green);

    // Disabling a setting restyles too: "Custom text" enabled but empty shows the control's own name.
    item->customText->setValue ("");
    item->textColor->setEnabled (false);
    item->customDescription->setEnabled (false);
    ASSERT_TRUE (pumpUntil ([&] { return ! widget->useCustomTextColor && widget->customDescription.isEmpty(); }));
    EXPECT_EQ (widget->customLabel, "");
    EXPECT_EQ (widget->getLabelText(), "Level");
}

TEST (DashboardItemViews, EditModeNamesTheTargetAndKeepsTheWidgetFromTheMouse)
{
    DashboardItemViewsWorld v (true);
    auto* item = v.w.put<DashboardParameterItem> (v.w.level);
    auto* view = v.viewOf<DashboardParameterItemUI> (item);
    ASSERT_NE (view->targetWidget, nullptr);
    EXPECT_EQ (view->getTooltip(), "Target : /box/level");
    // Both start as true, so the false values below can only come from the call. With neither the
    // widget nor its children taking clicks, they land on the view behind, which needs them for
    // selecting and dragging the item.
    bool self = true, children = true;
    view->targetWidget->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    DashboardItemViewsWorld::setEditMode (v.w, false);
    EXPECT_EQ (view->getTooltip(), "");
    view->targetWidget->getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self);
    EXPECT_TRUE (children);

    // A renamed target: the edit-mode tooltip follows its address.
    DashboardItemViewsWorld::setEditMode (v.w, true);
    // The address is built from the name, so the rename turns /box/level into /box/dimmer. Setting
    // the tooltip just once, when edit mode starts, would leave the old address standing.
    v.w.level->setNiceName ("Dimmer");
    EXPECT_TRUE (pumpUntil ([&] { return view->getTooltip() == "Target : /box/dimmer"; })) << view->getTooltip();
}

TEST (DashboardItemViews, AMissingTargetIsMarkedWithItsAddressUntilItComesBack)
{
    DashboardItemViewsWorld v;
    auto& w = v.w;
    auto* thing = w.things.addItem (nullptr, var(), false);
    auto* item = w.put<DashboardParameterItem> (thing->level);
    auto* view = v.viewOf<DashboardParameterItemUI> (item, { 300, 60 });
    ASSERT_NE (view->targetWidget, nullptr);
    const Colour missing ((uint8) 180, (uint8) 50, (uint8) 33);
    // The colour must be absent while the target exists; otherwise finding it later would prove
    // nothing about the mark.
    EXPECT_FALSE (DashboardItemViewsWorld::hasPixel (*view, missing));

    // With the history emptied, the removal is the latest step, and the undo further down is
    // certain to bring back this item.
    w.undo().clearUndoHistory();
    w.things.removeItem (thing, true);
    ASSERT_TRUE (pumpUntil ([&] { return view->targetWidget == nullptr; }));
    // The address stays known after its target is gone, and the tooltip shows it although the view
    // is in use mode, where a present target has none.
    EXPECT_EQ (view->getTooltip(), "### /things/thing/level");

    const auto image = view->createComponentSnapshot (view->getLocalBounds());
    // The veil: white at 0.1 over the transparent view, in a corner away from the text.
    const auto corner = image.getPixelAt (1, 1);
    EXPECT_NEAR (corner.getFloatAlpha(), 0.1f, 0.01f);
    // 0.1 of 255 is about 26, and at so low an alpha a stored channel that is off by one reads
    // back as 25 / 26 x 255, about 245. Hence the margin instead of a plain 255.
    EXPECT_GE (corner.getRed(), 245);
    EXPECT_GE (corner.getBlue(), 245);
    EXPECT_TRUE (DashboardItemViewsWorld::hasPixel (*view, missing));

    // Undoing the deletion brings the target back at its address, and the widget with it.
    w.undo().undo();
    ASSERT_TRUE (pumpUntil ([&] { return view->targetWidget != nullptr; }));
    // The restored target is looked up by index and compared with what the item holds now; the
    // pointer thing belongs to the state before the removal and must not be used again.
    EXPECT_EQ (item->parameter.get(), w.things.getItemAt (0)->level);
    EXPECT_FALSE (DashboardItemViewsWorld::hasPixel (*view, missing));
}

TEST (DashboardItemViews, ATriggerShowsItsButtonOrItsPictureAndALinkItsGo)
{
    DashboardItemViewsWorld v;
    const DashboardItemViewsFolder folder;
    auto* item = v.w.put<DashboardTriggerItem> (v.w.go);
    auto* view = v.viewOf<DashboardTriggerItemUI> (item);
    ASSERT_NE (dynamic_cast<TriggerButtonUI*> (view->targetWidget.get()), nullptr);

    item->bgColor->setEnabled (true);
    item->bgColor->setColor (Colours::purple);
    // The widget is looked up afresh each time, so the check holds whether the colour restyles the
    // button or replaces it.
    EXPECT_TRUE (pumpUntil ([&] { auto* t = dynamic_cast<TriggerUI*> (view->targetWidget.get()); return t != nullptr && t->useCustomBGColor; }));
    EXPECT_EQ (dynamic_cast<TriggerUI*> (view->targetWidget.get())->customBGColor, Colours::purple);

    item->customImage->setValue (dashboardItemViewsImage (folder.folder).getFullPathName());
    ASSERT_TRUE (pumpUntil ([&] { return dynamic_cast<TriggerImageUI*> (view->targetWidget.get()) != nullptr; }));
    EXPECT_TRUE (dynamic_cast<TriggerImageUI*> (view->targetWidget.get())->onImage.isValid());

    // A folder is no picture.
    item->customImage->setValue (folder.folder.getFullPathName());
    // A path that exists is not enough: without a picture to load from it, the view goes back to
    // the button.
    EXPECT_TRUE (pumpUntil ([&] { return dynamic_cast<TriggerButtonUI*> (view->targetWidget.get()) != nullptr; }));

    auto* link = new DashboardLinkItem();
    v.w.dashboard->itemManager.addItem (link, var(), false);
    auto* linkView = v.viewOf<DashboardTriggerItemUI> (link);
    ASSERT_NE (linkView->targetWidget, nullptr);
    // A link needs no target from elsewhere: its widget works on the item's own trigger, which
    // lets the same view class serve both kinds of item.
    EXPECT_EQ (linkView->targetWidget->controllable.get(), link->go);
}

TEST (DashboardItemViews, AToggleImageShowsWhileTheBoolIsOn)
{
    DashboardItemViewsWorld v;
    const DashboardItemViewsFolder folder;
    auto* item = v.w.put<DashboardParameterItem> (v.w.flag);
    item->toggleImage->setEnabled (true);
    item->toggleImage->setValue (dashboardItemViewsImage (folder.folder).getFullPathName());
    auto* view = v.viewOf<DashboardParameterItemUI> (item, { 40, 40 });
    auto* toggle = dynamic_cast<BoolToggleUI*> (view->targetWidget.get());
    ASSERT_NE (toggle, nullptr);
    EXPECT_TRUE (toggle->useCustomImages);

    v.w.flag->setValue (true);
    drainMessages();
    // Red comes from the picture alone, so finding it tells that the picture is drawn, and missing
    // it after the switch tells that it is gone.
    EXPECT_TRUE (DashboardItemViewsWorld::hasPixel (*view, Colours::red));
    v.w.flag->setValue (false);
    drainMessages();
    EXPECT_FALSE (DashboardItemViewsWorld::hasPixel (*view, Colours::red));
}

//==============================================================================
TEST (DashboardItemViews, ACopiedStyleIsAFlatArrayAndItsPasteKeepsTheKeysItDoesNotName)
{
    DashboardItemViewsWorld v;
    auto& from = v.w.level->getColorStatusMap();
    from.set (0, { 1.0f, 0.0f, 0.0f, 1.0f });
    const String copied = DashboardParameterStyleEditor::styleToText (v.w.level);
    // Keys and colours alternate in a single array: one entry, red at 0, reads [0, [1, 0, 0, 1]]
    // and so has two elements.
    const var parsed = JSON::parse (copied);
    ASSERT_TRUE (parsed.isArray()) << copied;
    ASSERT_EQ (parsed.size(), 2);
    EXPECT_EQ ((int) parsed[0], 0);
    ASSERT_EQ (parsed[1].size(), 4);
    EXPECT_EQ ((double) parsed[1][0], 1.0);
    EXPECT_EQ ((double) parsed[1][1], 0.0);
    EXPECT_EQ ((double) parsed[1][3], 1.0);

    auto& to = v.w.count->getColorStatusMap();
    to.set (0, { 0.0f, 0.0f, 1.0f, 1.0f });
    to.set (5, { 1.0f, 1.0f, 1.0f, 1.0f });
    // The pasted text names key 0 but not 5, so blue at 0 turns red and white at 5 stays. It was
    // copied from a float and goes to an int, as the text says nothing of the type.
    DashboardParameterStyleEditor::styleFromText (v.w.count, copied);
    ASSERT_EQ (to.size(), 2);
    EXPECT_EQ (to[0], (Parameter::StatusColour { 1.0f, 0.0f, 0.0f, 1.0f }));
    EXPECT_EQ (to[5], (Parameter::StatusColour { 1.0f, 1.0f, 1.0f, 1.0f }));

    // Not an array: nothing. Out-of-range numbers are clamped; a malformed pair or a trailing key is skipped.
    struct Case { const char* text; int size; };
    // The rows work on one and the same map, so their order counts. The first five leave its two
    // entries alone; the last adds key 7 and makes three, with 2 clamped to 1 and -1 to 0, while
    // the 8 at the end has no colour and is dropped.
    const Case cases[] = {
        { "not json", 2 }, { "{\"a\": 1}", 2 }, { "[7]", 2 }, { "[7, [1, 2]]", 2 }, { "[7, [\"a\", 0, 0, 1]]", 2 },
        { "[7, [2, -1, 0.5, 1], 8]", 3 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        DashboardParameterStyleEditor::styleFromText (v.w.count, c.text);
        EXPECT_EQ (to.size(), c.size);
    }
    EXPECT_EQ (to[7], (Parameter::StatusColour { 1.0f, 0.0f, 0.5f, 1.0f }));
}

TEST (DashboardItemViews, TheStyleRowOfAnItemWithColourStylesHasItsEditButton)
{
    DashboardItemViewsWorld v;
    auto* item = v.w.put<DashboardParameterItem> (v.w.level);
    std::unique_ptr<InspectableEditor> editor (item->style->getEditor (false));
    auto* styleEditor = dynamic_cast<DashboardParameterStyleEditor*> (editor.get());
    ASSERT_NE (styleEditor, nullptr);
    styleEditor->setSize (500, 20);
    EXPECT_EQ (styleEditor->editButton.getButtonText(), "Edit...");
    EXPECT_EQ (styleEditor->editButton.getWidth(), 100);
    ASSERT_NE (styleEditor->ui, nullptr);
    EXPECT_EQ (styleEditor->ui->getRight(), styleEditor->editButton.getX() - 4);

    // A point offers no colour style: its row is the plain one.
    auto* points = v.w.put<DashboardParameterItem> (v.w.point);
    // Whether the row gets the button is settled when the editor is made, from the styles that the
    // item's target can have.
    std::unique_ptr<InspectableEditor> plain (points->style->getEditor (false));
    EXPECT_EQ (dynamic_cast<DashboardParameterStyleEditor*> (plain.get()), nullptr);
}

//==============================================================================
TEST (DashboardItemViews, ACommentIsEditedInPlaceAndFollowsItsText)
{
    DashboardItemViewsWorld v (true);
    auto* item = new DashboardCommentItem();
    v.w.dashboard->itemManager.addItem (item, var(), false);
    auto* view = v.viewOf<DashboardCommentItemUI> (item, { 120, 30 });
    // A comment's height follows its text, as checked below, so its resize handle is not attached
    // to the view.
    EXPECT_EQ (view->resizer.getParentComponent(), nullptr);
    EXPECT_FALSE (view->isEditingText());
    v.w.undo().clearUndoHistory();

    view->mouseDoubleClick (DashboardItemViewsWorld::mouseOn (*view, { 5.0f, 5.0f }));
    ASSERT_TRUE (view->isEditingText());
    auto& editor = view->editor;
    // Selects the whole text first, so that H replaces what the comment came with instead of
    // joining it.
    editor.keyPressed (KeyPress ('a', ModifierKeys::ctrlModifier, 'a'));
    editor.keyPressed (KeyPress ('H', ModifierKeys(), 'H'));
    EXPECT_TRUE (pumpUntil ([&] { return item->text->stringValue() == "H"; })) << item->text->stringValue();   // at every keystroke
    editor.keyPressed (KeyPress ('i', ModifierKeys(), 'i'));
    EXPECT_TRUE (pumpUntil ([&] { return item->text->stringValue() == "Hi"; }));
    // Typing changes the item's text at each keystroke, but so far it has recorded no undo step.
    EXPECT_FALSE (v.w.undo().canUndo());

    // Shift+Return makes a line, Escape keeps the editing, Return ends it.
    editor.keyPressed (KeyPress (KeyPress::returnKey, ModifierKeys::shiftModifier, 0));
    editor.keyPressed (KeyPress ('!', ModifierKeys(), '!'));
    EXPECT_TRUE (pumpUntil ([&] { return item->text->stringValue() == "Hi\n!"; }));
    editor.keyPressed (KeyPress (KeyPress::escapeKey));
    // Nothing is expected to change here, so the queue is drained; waiting for a condition that
    // already holds would return at once.
    drainMessages();
    EXPECT_TRUE (view->isEditingText());
    editor.keyPressed (KeyPress (KeyPress::returnKey));
    drainMessages();
    EXPECT_FALSE (view->isEditingText());
    // The plain Return ended the editing without adding a line of its own.
    EXPECT_EQ (item->text->stringValue(), "Hi\n!");

    // Two lines: the item is as tall as the laid-out text and 4 pixels.
    ASSERT_TRUE (pumpUntil ([&] { return (int) item->getViewUISize().y == editor.getTextHeight() + 4; }));
    const int twoLines = (int) item->getViewUISize().y;
    // The text is still the same two lines, so the larger font alone has to raise the item's
    // height.
    item->size->setValue (28.0);
    ASSERT_TRUE (pumpUntil ([&] { return (int) item->getViewUISize().y > twoLines; }));
    EXPECT_EQ ((int) item->getViewUISize().y, editor.getTextHeight() + 4);

    // A change of edit mode ends the editing too.
    view->mouseDoubleClick (DashboardItemViewsWorld::mouseOn (*view, { 5.0f, 5.0f }));
    ASSERT_TRUE (view->isEditingText());
    DashboardItemViewsWorld::setEditMode (v.w, false);
    EXPECT_FALSE (view->isEditingText());
}

// A save or a quit in the same batch of keys runs before the editor's posted
// changes: its commit takes the comment's text, and the editing goes on.
TEST (DashboardItemViews, ACommitTakesACommentsTextTypedBeforeItsMessage)
{
    DashboardItemViewsWorld v (true);
    auto* item = new DashboardCommentItem();
    v.w.dashboard->itemManager.addItem (item, var(), false);
    auto* view = v.viewOf<DashboardCommentItemUI> (item, { 120, 30 });
    view->mouseDoubleClick (DashboardItemViewsWorld::mouseOn (*view, { 5.0f, 5.0f }));
    ASSERT_TRUE (view->isEditingText());

    view->editor.keyPressed (KeyPress ('a', ModifierKeys::ctrlModifier, 'a'));
    // No messages are pumped between these keys and the commit, so the item has not been told of
    // them yet.
    for (auto c : String ("Hi"))
        view->editor.keyPressed (KeyPress ((int) c, 0, c));
    TypedText::commit();
    // Read without pumping: commit has to write the text before it returns.
    EXPECT_EQ (item->text->stringValue(), "Hi");
    EXPECT_TRUE (view->isEditingText());

    // The change messages posted by the keys arrive only now and must neither repeat nor revert
    // what the commit wrote.
    drainMessages();
    EXPECT_EQ (item->text->stringValue(), "Hi");
    EXPECT_EQ (view->editor.getText(), "Hi");
}

TEST (DashboardItemViews, ACommentsBackgroundIsItsColourDarkenedAtItsAlpha)
{
    // Both channels are divided by 1.4: 0.7 becomes 0.5 and 1 becomes about 0.714. An alpha of 2
    // ends as full opacity instead of wrapping round, and 0 gives an invisible background.
    const auto c = DashboardCommentItemUI::backgroundFor (Colour::fromFloatRGBA (0.7f, 1.0f, 0.0f, 1.0f), 2.0f);
    EXPECT_NEAR (c.getFloatRed(), 0.5f, 0.01f);
    EXPECT_NEAR (c.getFloatGreen(), 0.714f, 0.01f);
    EXPECT_EQ (c.getAlpha(), 255);
    EXPECT_EQ (DashboardCommentItemUI::backgroundFor (Colours::white, 0.0f).getAlpha(), 0);
}

//==============================================================================
TEST (DashboardItemViews, AGroupPlacesItsItemsFromItsCornerAndLetsItsEmptyAreaThrough)
{
    DashboardItemViewsWorld v (true);
    auto* group = new DashboardGroupItem();
    v.w.dashboard->itemManager.addItem (group, var(), false);
    auto* nested = new DashboardItem ("Nested");
    nested->viewUIPosition->setPoint (10.0f, 10.0f);
    nested->viewUISize->setPoint (30.0f, 20.0f);
    group->itemManager.addItem (nested, var(), false);
    auto* view = v.viewOf<DashboardGroupItemUI> (group, { 108, 58 });
    EXPECT_EQ (group->itemManager.canvasSize->x, 100.0f);
    EXPECT_EQ (group->itemManager.canvasSize->y, 50.0f);
    auto& inner = *view->innerCanvas;
    EXPECT_FALSE (inner.canNavigate);
    EXPECT_FALSE (inner.canZoom);
    EXPECT_TRUE (inner.backgroundTransparent);
    ASSERT_TRUE (pumpUntil ([&] { return inner.getUIForItem (nested) != nullptr; }));
    auto* nestedView = inner.getUIForItem (nested);
    // Nested positions count from the group's top left corner, unlike those on the main canvas,
    // which count from its centre. The bounds are first converted into the group view's
    // coordinates, so the place of the inner canvas within the view is included.
    EXPECT_EQ (view->getLocalArea (&inner, nestedView->getBounds()).getTopLeft(), Point<int> (10, 10));

    // A plain press on the empty inner area selects the group and lets the mouse through until the release.
    const Point<float> empty (80.0f, 40.0f);
    EXPECT_TRUE (inner.hitTest ((int) empty.x, (int) empty.y));
    view->mouseDown (DashboardItemViewsWorld::mouseOn (inner, empty, ModifierKeys::leftButtonModifier));
    EXPECT_TRUE (group->isSelected);
    // A false hitTest makes JUCE look for a component beneath, so the empty area stops catching
    // the mouse until the release, while nested views go on taking it. The release has to undo
    // this, or the area would stay dead to the mouse.
    EXPECT_FALSE (inner.hitTest ((int) empty.x, (int) empty.y));
    EXPECT_TRUE (inner.hitTest (nestedView->getX() + 2, nestedView->getY() + 2));
    view->mouseUp (DashboardItemViewsWorld::mouseOn (inner, empty, ModifierKeys::leftButtonModifier));
    EXPECT_TRUE (inner.hitTest ((int) empty.x, (int) empty.y));

    // A press on a nested view is the nested view's: the group is not selected by it.
    group->deselect();
    // The group's handler tells the two presses apart by the event's component: here it is the
    // nested view, above it was the inner canvas.
    view->mouseDown (DashboardItemViewsWorld::mouseOn (*nestedView, { 2.0f, 2.0f }, ModifierKeys::leftButtonModifier));
    EXPECT_FALSE (group->isSelected);
    EXPECT_TRUE (inner.hitTest ((int) empty.x, (int) empty.y));
}

TEST (DashboardItemViews, AGroupsBorderIsItsWholeWidthOnly)
{
    DashboardItemViewsWorld v;
    auto* group = new DashboardGroupItem();
    v.w.dashboard->itemManager.addItem (group, var(), false);
    group->bgColor->setEnabled (true);
    group->bgColor->setColor (Colours::black);
    group->borderColor->setColor (Colours::white);
    auto* view = v.viewOf<DashboardGroupItemUI> (group, { 60, 40 });

    struct Case { float width; Colour atZero, atOne, atTwo; };
    // The width is cut, not rounded: 0.9 gives no border at all and 2.7 gives two pixels, so the
    // third is background. Rounding would give one and three.
    const Case cases[] = { { 0.9f, Colours::black, Colours::black, Colours::black }, { 2.7f, Colours::white, Colours::white, Colours::black } };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        group->borderWidth->setValue (c.width);
        drainMessages();
        const auto image = view->createComponentSnapshot (view->getLocalBounds());
        // Row 20 is half way down the 40 pixel view, clear of the top and bottom border, so these
        // pixels cross the left border alone.
        EXPECT_EQ (image.getPixelAt (0, 20), c.atZero);
        EXPECT_EQ (image.getPixelAt (1, 20), c.atOne);
        EXPECT_EQ (image.getPixelAt (2, 20), c.atTwo);
    }
}

//==============================================================================
TEST (DashboardItemViews, AContainerShowsItsEditorWhichTakesTheMouseOnlyInUseMode)
{
    DashboardItemViewsWorld v (true);
    auto* item = v.w.put<DashboardCCItem> (&v.w.box);
    ASSERT_NE (item, nullptr);
    auto* view = v.viewOf<DashboardCCItemUI> (item, { 300, 200 });
    auto* editor = view->getEditor();
    ASSERT_NE (editor, nullptr);
    // The viewport's scroll bar takes 10 of the 300 pixels, which leaves 290 for the editor.
    EXPECT_EQ (editor->getWidth(), 290);
    EXPECT_EQ (view->viewport.getScrollBarThickness(), 10);
    EXPECT_EQ (view->getTooltip(), "Target : /box");
    bool self = true, children = true;
    // In edit mode the editor leaves clicks to the view; in use mode it and its children take them
    // again, so the controls inside can be worked.
    editor->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);

    DashboardItemViewsWorld::setEditMode (v.w, false);
    EXPECT_EQ (view->getTooltip(), "");
    editor->getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self);
    EXPECT_TRUE (children);
}
