/*
 * Adds a button to the style parameter's editor that opens the colour options of the item's
 * target, and copies those colours between parameters as text. The target is looked up through
 * getTargetParameter at each use, since it can change or vanish while the editor is open.
 * styleToText and styleFromText must agree on one layout, a flat JSON array that alternates keys
 * and colours.
 */
#include "DashboardParameterStyleEditor.h"
#include <juce_ondrelui/controllable/parameter/ui/ColorParameterUI.h>
#include <juce_ondrelui/controllable/parameter/ui/ColorStatusUI.h>

namespace juce
{

InspectableEditor* DashboardParameterItem::createStyleEditor (bool isRoot, Array<Inspectable*>)
{
    return new DashboardParameterStyleEditor (style, this, isRoot);
}

DashboardParameterStyleEditor::DashboardParameterStyleEditor (Parameter* styleParameter, DashboardParameterItem* item, bool isRoot)
    : ParameterEditor (Array<Parameter*> { styleParameter }, isRoot),
      parameterItemRef (item),
      parameterItem (item)
{
    editButton.addListener (this);
    addAndMakeVisible (editButton);
}

DashboardParameterStyleEditor::~DashboardParameterStyleEditor()
{
    editButton.removeListener (this);
}

Parameter* DashboardParameterStyleEditor::getTargetParameter() const
{
    // The weak reference tells whether the item still exists; only then may the plain pointer
    // beside it be followed.
    return parameterItemRef.get() != nullptr ? parameterItem->parameter.get() : nullptr;
}

void DashboardParameterStyleEditor::resized()
{
    // The base has to set the chooser's bounds afresh first, or each call would cut another 104
    // pixels from it. A content width of 300 gives 196 for the chooser, 4 for the gap and 100 for
    // the button.
    ParameterEditor::resized();
    if (ui == nullptr)
        return;

    // The row's content area after the label: the button at its right, a gap, the chooser.
    auto r = ui->getBounds();
    editButton.setBounds (r.removeFromRight (jmin (r.getWidth(), 100)));
    r.removeFromRight (jmin (r.getWidth(), 4));
    ui->setBounds (r);
}

PopupMenu DashboardParameterStyleEditor::createStyleMenu()
{
    PopupMenu menu;
    menu.addItem (copyStyleId, "Copy Style");
    menu.addItem (pasteStyleId, "Paste Style");
    return menu;
}

void DashboardParameterStyleEditor::buttonClicked (Button* b)
{
    // Clicks on other buttons belong to the base editor.
    if (b != &editButton)
    {
        ParameterEditor::buttonClicked (b);
        return;
    }

    const auto mods = ModifierKeys::getCurrentModifiers();
    if (mods.isRightButtonDown() || mods.isCtrlDown())
    {
        // The menu answers later, when the editor may already be deleted.
        Component::SafePointer<DashboardParameterStyleEditor> safe (this);
        createStyleMenu().showMenuAsync (PopupMenu::Options(), [safe] (int result)
        {
            if (safe != nullptr)
                safe->handleStyleMenuResult (result);
        });
    }

    auto* p = getTargetParameter();
    if (p == nullptr)
        return;

    auto content = std::make_unique<ColorStatusUI::ColorOptionManager> (p);
    CallOutBox::launchAsynchronously (std::move (content), getScreenBounds(), nullptr).setArrowSize (8.0f);
}

void DashboardParameterStyleEditor::handleStyleMenuResult (int result)
{
    // Looked up again, because the target may have changed while the menu was open. A dismissed
    // menu returns 0, which matches neither entry.
    auto* p = getTargetParameter();
    if (p == nullptr)
        return;

    if (result == copyStyleId)
        SystemClipboard::copyTextToClipboard (styleToText (p));
    else if (result == pasteStyleId)
        styleFromText (p, SystemClipboard::getTextFromClipboard());
}

//==============================================================================
String DashboardParameterStyleEditor::styleToText (Parameter* p)
{
    // One status with key 1 becomes [1, [0.5, 0, 0, 1]]; without any, the text is an empty array.
    Array<var> flat;
    if (p != nullptr && p->hasColorStatus())
    {
        for (HashMap<var, Parameter::StatusColour>::Iterator it (p->getColorStatusMap()); it.next();)
        {
            const auto c = it.getValue();
            flat.add (it.getKey());
            flat.add (Array<var> { c[0], c[1], c[2], c[3] });
        }
    }
    return JSON::toString (var (flat), false, 15);
}

void DashboardParameterStyleEditor::styleFromText (Parameter* p, const String& text)
{
    if (p == nullptr)
        return;

    const var parsed = JSON::parse (text);
    // Text that is not a JSON array ends here, before anything has changed.
    auto* list = parsed.getArray();
    if (list == nullptr)
        return;

    // Pasting merges: equal keys are overwritten and the parameter's other entries stay.
    auto& map = p->getColorStatusMap();
    // Steps through pairs and ignores a last key without a colour: of five elements, the one at
    // index 4 is not read.
    for (int i = 0; i + 1 < list->size(); i += 2)
    {
        const var& key = list->getReference (i);
        const var& colour = list->getReference (i + 1);
        auto* components = colour.getArray();
        // A malformed pair is skipped on its own, and the pairs after it are still read.
        if (key.isArray() || key.isObject() || key.isVoid() || components == nullptr || components->size() != 4)
            continue;

        bool numbers = true;
        Parameter::StatusColour c {};
        for (int k = 0; k < 4; ++k)
        {
            const var& v = components->getReference (k);
            // One component that is not a number rejects the whole colour, even a string such as
            // "0.5". Numbers out of range are clamped instead, so 1.7 becomes 1.
            numbers = numbers && (v.isDouble() || v.isInt() || v.isInt64());
            c[(size_t) k] = jlimit (0.0f, 1.0f, (float) (double) v);
        }
        if (numbers)
            map.set (key, c);
    }
    // The map is saved with the parameter.
    p->noteSavedFormChanged();
}

} // namespace juce
