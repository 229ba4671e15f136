/*
 * Shows a comment as a text editor that stays read-only until it is double-clicked. Typed text
 * goes through takeTypedText into the item's text parameter; a changed parameter comes back
 * through itemParameterChanged, which refills the editor and refits the size. textTaken holds the
 * text last exchanged, so the same text is not stored twice.
 */
#include "DashboardCommentItemUI.h"

namespace juce
{

DashboardItemUI* DashboardCommentItem::createUI()
{
    return new DashboardCommentItemUI (this);
}

bool DashboardCommentItemUI::CommentEditor::keyPressed (const KeyPress& key)
{
    // Return alone starts no new line in this editor, so Shift+Return inserts one by hand. A
    // read-only editor leaves the key to the base class.
    if (key.getKeyCode() == KeyPress::returnKey && key.getModifiers().isShiftDown() && ! isReadOnly())
    {
        insertTextAtCaret ("\n");
        return true;
    }
    return TextEditor::keyPressed (key);
}

// Takes each channel of the text colour down to about five sevenths, so 0.7 becomes 0.5, and
// clamps the results to 0..1.
Colour DashboardCommentItemUI::backgroundFor (Colour c, float alpha)
{
    auto darker = [] (float v) { return jlimit (0.0f, 1.0f, v * 0.71428573f); };
    return Colour::fromFloatRGBA (darker (c.getFloatRed()), darker (c.getFloatGreen()), darker (c.getFloatBlue()),
                                  jlimit (0.0f, 1.0f, alpha));
}

DashboardCommentItemUI::DashboardCommentItemUI (DashboardCommentItem* i)
    : DashboardItemUI (i),
      commentItem (i)
{
    editor.setColour (TextEditor::backgroundColourId, Colours::transparentBlack);
    editor.setColour (TextEditor::outlineColourId, Colours::transparentBlack);
    editor.setColour (TextEditor::focusedOutlineColourId, Colours::transparentBlack);
    editor.setColour (TextEditor::shadowColourId, Colours::transparentBlack);
    editor.setColour (CaretComponent::caretColourId, Colour::fromFloatRGBA (1.0f, 0.647f, 0.0f, 1.0f));
    editor.setMultiLine (true, false);
    editor.setReturnKeyStartsNewLine (false);
    editor.setScrollbarsShown (false);

    if (i != nullptr)
    {
        applyColours();
        // setFont holds for text added afterwards, so it has to precede setText.
        editor.setFont (Font (i->size->floatValue()));
        editor.setText (i->text->stringValue(), false);
    }

    // Read back from the editor, since takeTypedText compares against the editor's text.
    textTaken = editor.getText();
    editor.addListener (this);
    stopEditing();
    addAndMakeVisible (editor);

    if (i != nullptr)
    {
        const auto size = i->getViewUISize();
        const int w = (int) size.x, h = (int) size.y;
        setBounds (getX(), getY(), w, h);
        // Stores the size cut to whole pixels, so that the item and the view agree.
        i->viewUISize->setPoint ((float) w, (float) h);
    }

    // Its size follows its text: no handle to resize it by.
    removeChildComponent (&resizer);
}

DashboardCommentItemUI::~DashboardCommentItemUI()
{
    editor.removeListener (this);
}

void DashboardCommentItemUI::applyColours()
{
    if (! isItemAlive())
        return;

    const auto colour = commentItem->colorParameter->getColor();
    backgroundColour = backgroundFor (colour, commentItem->bgAlpha->floatValue());
    editor.setColour (TextEditor::textColourId, colour);
    // The colour id serves text added later; text already there has to be recoloured separately.
    editor.applyColourToAllText (colour, true);
}

void DashboardCommentItemUI::fitToText()
{
    if (! isItemAlive())
        return;

    // The font goes first because the measuring below depends on it. A text 120 wide and 30 high
    // is stored as 120 by 34; the size goes to the item, not straight to the view.
    editor.applyFontToAllText (Font (commentItem->size->floatValue()), true);
    commentItem->viewUISize->setPoint ((float) editor.getTextWidth(), (float) (editor.getTextHeight() + 4));
}

void DashboardCommentItemUI::startEditing()
{
    editor.setColour (TextEditor::backgroundColourId, Colours::black);
    // Outside editing the editor lets the mouse through to the view, so it must be given its
    // clicks back here.
    editor.setInterceptsMouseClicks (true, true);
    editor.setReadOnly (false);
    editor.setCaretPosition (0);
    // Only a view on the screen can take the focus (an off-screen one is
    // edited by its keys alone).
    if (editor.isShowing())
        editor.grabKeyboardFocus();
}

// Harmless when no editing is under way, so the constructor, a mode change, a lost focus and a
// deselection can all call it. It stores no text: that is takeTypedText's work.
void DashboardCommentItemUI::stopEditing()
{
    editor.setColour (TextEditor::backgroundColourId, Colours::transparentBlack);
    editor.setInterceptsMouseClicks (false, false);
    editor.setReadOnly (true);
    editor.setCaretPosition (0);
}

//==============================================================================
void DashboardCommentItemUI::itemParameterChanged (Controllable* c)
{
    DashboardItemUI::itemParameterChanged (c);
    if (! isItemAlive())
        return;

    auto& i = *commentItem;
    if (c == i.text || c == i.size)
    {
        if (c == i.text)
        {
            // Filled without a change message, and textTaken follows at once, so a message still
            // on its way finds nothing new. If the change came from typing, the editor already
            // holds this text and keeps its caret.
            editor.setText (i.text->stringValue(), false);
            textTaken = editor.getText();
        }
        fitToText();
    }
    else if (c == i.colorParameter || c == i.bgAlpha)
    {
        applyColours();
        repaint();
    }
}

void DashboardCommentItemUI::layoutContent()
{
    editor.setBounds (getLocalBounds());
}

void DashboardCommentItemUI::applyEditModeInternal (bool)
{
    // Either direction of the switch ends editing, so the mode itself does not matter.
    stopEditing();
}

void DashboardCommentItemUI::textEditorTextChanged (TextEditor&)
{
    // A commit may have taken this text before its message came.
    takeTypedText();
}

void DashboardCommentItemUI::takeTypedText()
{
    const auto text = editor.getText();
    if (! isItemAlive() || text == textTaken)
        return;

    // Set before the parameter, because setValue can lead back into itemParameterChanged.
    textTaken = text;
    commentItem->text->setValue (text);
}

//==============================================================================
void DashboardCommentItemUI::mouseDown (const MouseEvent& e)
{
    // A comment is selected and moved in both modes, like the text it is.
    if (isItemAlive())
        BaseItemMinimalUI<DashboardItem>::mouseDown (e);
}

void DashboardCommentItemUI::mouseDrag (const MouseEvent& e)
{
    // A drag that starts in the editor or its inner components selects text and must not move the
    // comment.
    if (e.eventComponent == &editor || editor.isParentOf (e.eventComponent))
        return;
    BaseItemMinimalUI<DashboardItem>::mouseDrag (e);
}

void DashboardCommentItemUI::mouseDoubleClick (const MouseEvent&)
{
    // A double-click inside the text being edited selects a word, as in any editor.
    if (! isEditingText())
        startEditing();
}

bool DashboardCommentItemUI::isInterestedInDrag (const MouseEvent& e)
{
    // Besides the view itself only the editor counts; a drag from another child is refused.
    return e.eventComponent == this || e.eventComponent == &editor;
}

void DashboardCommentItemUI::focusLost (FocusChangeType cause)
{
    DashboardItemUI::focusLost (cause);
    auto* now = Component::getCurrentlyFocusedComponent();
    // startEditing moves the focus from the view to the editor, and stopping then would end the
    // editing it just began. With nothing focused, now is null, isParentOf gives false and editing
    // ends.
    if (now != &editor && ! editor.isParentOf (now))
        stopEditing();
}

void DashboardCommentItemUI::newMessage (const Inspectable::InspectableEvent& e)
{
    DashboardItemUI::newMessage (e);
    // Editing lasts only while the comment is selected; a mere highlight change is passed over.
    if (e.type != Inspectable::InspectableEvent::highlightChanged && isItemAlive() && ! commentItem->isSelected)
        stopEditing();
}

} // namespace juce
