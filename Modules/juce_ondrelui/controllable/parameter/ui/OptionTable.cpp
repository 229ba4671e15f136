/*
 * Gives option tables a shared header, row layout and label style through static functions that
 * keep no state.
 */
namespace juce
{

void OptionTable::paintHeader (Graphics& g, int w, int height)
{
    // A 20-pixel header leaves 16 pixels for the text, and one under 4 pixels leaves 0.
    const int h2 = w / 2, h = jmax (0, jmin (height, rowHeight) - 4);
    g.setColour (Colour (0xFFCCCCCC));
    g.drawText ("Key", Rectangle<int> (2, 2, jmax (0, w - h2 - 4), h), Justification::centred, false);
    g.drawText ("Value", Rectangle<int> (w - h2 + 2, 2, jmax (0, h2 - 4), h), Justification::centred, false);
}

void OptionTable::layout (Component& table, Viewport& viewport, Component& container, const Array<Component*>& rows)
{
    const int w = table.getWidth();
    for (int i = 0; i < rows.size(); ++i)
        rows[i]->setBounds (0, rowHeight * i, w, rowHeight);
    container.setSize (w - 10, rowHeight * rows.size());
    // The viewport starts one row down, below the painted header.
    viewport.setBounds (0, rowHeight, w, jmax (0, table.getHeight() - rowHeight));
}

void OptionTable::styleLabel (Label& l)
{
    // One click opens the editor, and losing the focus keeps the typed text.
    l.setEditable (true, false, false);
    l.setBorderSize (BorderSize<int> (1));
    l.setColour (Label::backgroundColourId, Colour (0xFF222222));
    l.setColour (Label::textColourId, Colour (0xFFAAAAAA));
    l.setColour (Label::textWhenEditingColourId, Colour (0xFFCCCCCC));
}

} // namespace juce
