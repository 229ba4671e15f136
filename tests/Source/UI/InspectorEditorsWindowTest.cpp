/*
 * Checks where five inspector editors place their own header parts, and how the OSC input's list
 * of IP addresses is ordered. Where a part's place depends on what the base header layout leaves
 * free, a probe editor of the same base, opened on a second plain object, records that remaining
 * rectangle. The real editor and its probe are laid out at the same width, and the part is then
 * expected at the right end of the probe's rectangle.
 */
#include <gtest/gtest.h>

#include "Definitions/Command/CommandSelectionManagerEditor.h"
#include "Definitions/Cue/CueTimecodeManagerEditor.h"
#include "Definitions/Interface/interfaces/midi/MIDIMapping.h"
#include "Definitions/Interface/interfaces/midi/MIDIMappingEditor.h"
#include "Definitions/Interface/interfaces/osc/OSCInputEditor.h"
#include "Definitions/Interface/interfaces/osc/OSCInterface.h"
#include "Definitions/Interface/interfaces/osc/OSCOutput.h"
#include "Definitions/Interface/interfaces/osc/OSCOutputEditor.h"
#include "helpers/FreePort.h"
#include "helpers/WidgetCleanup.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** What an item editor's base header layout leaves to the subclass. */
    struct InspectorEditorsItemProbe : public BaseItemEditor
    {
        using BaseItemEditor::BaseItemEditor;
        // Stores the rectangle as the base hands it over and takes nothing from it.
        void resizedHeaderInternal (Rectangle<int>& r) override   { left = r; }
        Rectangle<int> left;
    };

    /** What a manager editor's template header layout leaves. */
    template <class T>
    struct InspectorEditorsManagerProbe : public GenericManagerEditor<T>
    {
        using GenericManagerEditor<T>::GenericManagerEditor;
        // Does not replace the base layout but runs it first: that call cuts its own parts off
        // `r`, and only the rest is of interest. Storing `r` before it would record the whole
        // header.
        void resizedHeader (Rectangle<int>& r) override
        {
            GenericManagerEditor<T>::resizedHeader (r);
            left = r;
        }
        Rectangle<int> left;
    };

    // setSize calls resized() only when the size changes, so the explicit call makes sure that a
    // layout has run even if the editor already had this size.
    void inspectorEditorsLayOut (Component& c, int width)
    {
        c.setSize (width, 400);
        c.resized();
    }

    /** The cell of `width` pixels ending at `right`, inset 2 px on every side. */
    Rectangle<int> inspectorEditorsCell (int right, int width, int headerHeight)
    {
        // With right 420, width 80 and a header of 24 this gives { 342, 2, 76, 20 }: the cell runs
        // from 340 to 420, less 2 px on each side.
        return { right - width + 2, 2, width - 4, headerHeight - 4 };
    }

    // One expected place. The component is borrowed from its editor, so a row must not outlive
    // that editor.
    struct InspectorEditorsPlaced
    {
        String what;
        Component* component;
        Rectangle<int> expected;
    };
}

// Where each editor puts its own header parts, at a narrow and a wide width:
// measured against what the base layout leaves, taken from a plain editor of
// the same kind.
TEST (InspectorEditorsWindow, HeaderPartsSitAtTheRightOfWhatTheBaseLeaves)
{
    // Declared before the loop, so it is destroyed after all the editors and objects made inside
    // it.
    WidgetCleanup cleanup;

    for (int width : { 420, 640 })
    {
        SCOPED_TRACE (width);

        OSCOutput output;
        OSCOutputEditor outputEditor (&output, false);
        inspectorEditorsLayOut (outputEditor, width);
        const int oh = outputEditor.headerHeight;

        OSCInterface osc;
        // Uses a port from freePort() in place of the default, which another program on the
        // machine may hold.
        osc.localPort->setValue (freePort());
        // getEditor hands over a new editor, which the unique_ptr owns; the cast pointer below
        // only borrows it. The owner is declared after `osc`, so the editor is destroyed before
        // the object it edits. The other editors obtained this way follow the same order.
        std::unique_ptr<InspectableEditor> inputEditorOwner (osc.receiveCC.getEditor (false));
        auto* inputEditor = dynamic_cast<OSCInputEditor*> (inputEditorOwner.get());
        ASSERT_NE (inputEditor, nullptr) << "the \"OSC Input\" section is edited by OSCInputEditor";
        inspectorEditorsLayOut (*inputEditor, width);
        const int ih = inputEditor->headerHeight;
        // The text depends on the machine's addresses, so its width is measured from the label
        // itself, and rounded up so that no fraction of a pixel is lost.
        const int textWidth = (int) std::ceil (inputEditor->ipLabel.getFont().getStringWidthFloat (inputEditor->ipLabel.getText()));
        // A long address list is capped to leave 100 px of the header: at most 320 px at width
        // 420, and 540 px at 640.
        const int labelWidth = jmin (textWidth, width - 100, width);

        MIDIMapping mapping, plainMapping;
        std::unique_ptr<InspectableEditor> mappingEditorOwner (mapping.getEditor (false));
        auto* mappingEditor = dynamic_cast<MIDIMappingEditor*> (mappingEditorOwner.get());
        ASSERT_NE (mappingEditor, nullptr);
        // This constructor takes a list of items, so the single plain mapping is wrapped in an
        // array.
        InspectorEditorsItemProbe mappingProbe (Array<BaseItem*> { &plainMapping }, false);
        inspectorEditorsLayOut (*mappingEditor, width);
        inspectorEditorsLayOut (mappingProbe, width);
        const int mh = mappingEditor->headerHeight;

        CommandSelectionManager selection, plainSelection;
        std::unique_ptr<InspectableEditor> selectionEditorOwner (selection.getEditor (false));
        auto* selectionEditor = dynamic_cast<CommandSelectionManagerEditor*> (selectionEditorOwner.get());
        ASSERT_NE (selectionEditor, nullptr);
        InspectorEditorsManagerProbe<CommandSelection> selectionProbe (&plainSelection, false);
        inspectorEditorsLayOut (*selectionEditor, width);
        inspectorEditorsLayOut (selectionProbe, width);

        CueTimecodeManager timecodes, plainTimecodes;
        std::unique_ptr<InspectableEditor> timecodeEditorOwner (timecodes.getEditor (false));
        auto* timecodeEditor = dynamic_cast<CueTimecodeManagerEditor*> (timecodeEditorOwner.get());
        ASSERT_NE (timecodeEditor, nullptr);
        InspectorEditorsManagerProbe<CueTimecode> timecodeProbe (&plainTimecodes, false);
        inspectorEditorsLayOut (*timecodeEditor, width);
        inspectorEditorsLayOut (timecodeProbe, width);
        // The table and the name checks below index buttons 0 and 1, so the count has to be right
        // first.
        ASSERT_EQ (selectionEditor->buttons.size(), 2);
        ASSERT_EQ (timecodeEditor->buttons.size(), 2);

        // The right edges of what the base manager header leaves; the editors' own buttons are
        // expected to end there.
        const int sr = selectionProbe.left.getRight(), tr = timecodeProbe.left.getRight();
        const int sh = selectionEditor->headerHeight, th = timecodeEditor->headerHeight;

        // "Auto detect" and the label are placed from the full width, the others from a probe.
        // Paired buttons fill two cells of 80 px side by side: the second ends at the probe's
        // right edge, the first 80 px before it.
        const std::vector<InspectorEditorsPlaced> table {
            { "Auto detect", &outputEditor.autoDetectBT, { width - 60, 2, 60, oh - 4 } },
            { "IPs label", &inputEditor->ipLabel, { width - labelWidth, 0, labelWidth, ih } },
            { "Learn", mappingEditor->learnBT.get(), inspectorEditorsCell (mappingProbe.left.getRight(), 80, mh) },
            { "Get from prog.", selectionEditor->buttons[0], inspectorEditorsCell (sr - 80, 80, sh) },
            { "Set in prog.", selectionEditor->buttons[1], inspectorEditorsCell (sr, 80, sh) },
            { "Add current.", timecodeEditor->buttons[0], inspectorEditorsCell (tr - 80, 80, th) },
            { "Replace with current.", timecodeEditor->buttons[1], inspectorEditorsCell (tr, 80, th) },
        };

        for (auto& p : table)
        {
            ASSERT_NE (p.component, nullptr) << p.what;
            EXPECT_TRUE (p.component->isVisible()) << p.what;
            EXPECT_EQ (p.component->getBounds(), p.expected) << p.what << " at " << p.component->getBounds().toString()
                                                             << ", expected " << p.expected.toString();
        }

        // The buttons are the named triggers, in their order from left to right.
        auto triggerName = [] (TriggerButtonUI* b) { return b->trigger != nullptr ? b->trigger->niceName : String(); };
        EXPECT_EQ (triggerName (selectionEditor->buttons[0]), "Get from prog.");
        EXPECT_EQ (triggerName (selectionEditor->buttons[1]), "Set in prog.");
        EXPECT_EQ (triggerName (timecodeEditor->buttons[0]), "Add current.");
        EXPECT_EQ (triggerName (timecodeEditor->buttons[1]), "Replace with current.");
        // Compares the pointer and not the name, so the button must be bound to the trigger of
        // this very mapping.
        EXPECT_EQ (mappingEditor->learnBT->controllable.get(), mapping.learn);

        // The label's look, and the manager header's own add button still at the far right.
        EXPECT_EQ (inputEditor->ipLabel.findColour (Label::textColourId), Colour (0xFF999999));
        // The font follows the header's height, 6 px smaller, so no fixed size is expected.
        EXPECT_FLOAT_EQ (inputEditor->ipLabel.getFont().getHeight(), (float) (ih - 6));
        ASSERT_NE (selectionEditor->addItemButton, nullptr);
        EXPECT_EQ (selectionEditor->addItemButton->getRight(), width);
    }
}

// The 192.168 addresses move to the front and keep their order among themselves: 1.4 stays before
// 0.9, so they are not sorted by number. The other two follow in the order they were given.
TEST (InspectorEditorsWindow, IPTextPutsTheLocalNetworkFirst)
{
    EXPECT_EQ (OSCInputEditor::makeIPText ({ "10.0.0.2", "127.0.0.1", "192.168.1.4", "192.168.0.9" }),
               "IPs : 192.168.1.4,192.168.0.9,10.0.0.2,127.0.0.1");
    // An empty list still gives the prefix with its trailing space.
    EXPECT_EQ (OSCInputEditor::makeIPText ({}), "IPs : ");
}
