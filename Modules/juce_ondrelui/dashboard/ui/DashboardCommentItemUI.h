#pragma once

#include <juce_ondrelui/dashboard/ui/DashboardItemUI.h>

namespace juce
{

/** A comment on the canvas: its text, read-only until a double-click, then
    edited in place until Return, loss of focus, deselection or a change of
    edit mode. Every keystroke sets "Text", a save or a quit the keystrokes
    whose change is still to come; the view sizes itself to the text. */
class DashboardCommentItemUI : public DashboardItemUI,
                               public TextEditor::Listener,
                               public TypedField
{
public:
    explicit DashboardCommentItemUI (DashboardCommentItem* item);
    ~DashboardCommentItemUI() override;

    /** Return ends the editing, Shift+Return makes a line, Escape does nothing. */
    class CommentEditor : public TextEditor
    {
    public:
        bool keyPressed (const KeyPress& key) override;
    };

    DashboardCommentItem* commentItem = nullptr;
    CommentEditor editor;

    bool isEditingText() const                  { return ! editor.isReadOnly(); }
    void startEditing();
    void stopEditing();

    /** "Color" darkened by 1.4, at the alpha "Background Alpha". */
    static Colour backgroundFor (Colour itemColour, float alpha);

    void itemParameterChanged (Controllable* c) override;
    void layoutContent() override;
    void applyEditModeInternal (bool editMode) override;

    void mouseDown (const MouseEvent& e) override;
    void mouseDrag (const MouseEvent& e) override;
    void mouseDoubleClick (const MouseEvent& e) override;
    bool isInterestedInDrag (const MouseEvent& e) override;
    void focusLost (FocusChangeType cause) override;

    void textEditorTextChanged (TextEditor&) override;
    void textEditorReturnKeyPressed (TextEditor&) override     { stopEditing(); }
    void textEditorFocusLost (TextEditor&) override            { stopEditing(); }

    void commitTypedText() override                             { takeTypedText(); }

    void newMessage (const Inspectable::InspectableEvent& e) override;
    using DashboardItemUI::newMessage;

private:
    /** The editor's text as "Text" last took it or gave it: any other text is
        typed and not yet taken, its posted change still to come. */
    String textTaken;

    void takeTypedText();
    void applyColours();
    /** The font of "Size" on all the text, and "ViewUISize" from the laid-out text. */
    void fitToText();

    JUCE_DECLARE_NON_COPYABLE (DashboardCommentItemUI)
};

} // namespace juce
