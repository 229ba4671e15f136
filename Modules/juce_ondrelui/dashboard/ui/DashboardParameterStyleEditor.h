#pragma once

#include <juce_ondrelui/dashboard/DashboardManager.h>

namespace juce
{

/** The inspector row of a parameter item's "Style" when the item offers the
    colour styles: the style chooser and an "Edit..." button that opens the
    target's value-to-colour table; with Ctrl or the right button it also
    offers "Copy Style" and "Paste Style" of that table through the clipboard. */
class DashboardParameterStyleEditor : public ParameterEditor
{
public:
    DashboardParameterStyleEditor (Parameter* styleParameter, DashboardParameterItem* item, bool isRoot);
    ~DashboardParameterStyleEditor() override;

    enum MenuIds { copyStyleId = 1, pasteStyleId = 2 };

    WeakReference<Inspectable> parameterItemRef;
    DashboardParameterItem* parameterItem = nullptr;
    TextButton editButton { "Edit..." };

    void resized() override;
    void buttonClicked (Button* b) override;
    void handleStyleMenuResult (int result);

    /** The copy menu, as Ctrl-click or the right button shows it. */
    static PopupMenu createStyleMenu();

    /** The colour map as one flat JSON array: key, [r, g, b, a], key, ... */
    static String styleToText (Parameter* p);
    /** Sets the colours of the (key, [r, g, b, a]) pairs of a JSON array; keys
        it does not name keep theirs. Anything but an array does nothing, and a
        malformed pair is skipped. */
    static void styleFromText (Parameter* p, const String& text);

private:
    Parameter* getTargetParameter() const;

    JUCE_DECLARE_NON_COPYABLE (DashboardParameterStyleEditor)
};

} // namespace juce
