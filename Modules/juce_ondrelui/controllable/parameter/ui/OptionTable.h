#pragma once

namespace juce
{

/** The look of the small option tables (enum options, colour statuses): a
    "Key" / "Value" header over 20-pixel rows in a vertical-only viewport. */
struct OptionTable
{
    static constexpr int rowHeight = 20;

    static void paintHeader (Graphics& g, int width, int height);
    static void layout (Component& table, Viewport& viewport, Component& container, const Array<Component*>& rows);

    template <class Row>
    static void layout (Component& table, Viewport& viewport, Component& container, const OwnedArray<Row>& rows)
    {
        Array<Component*> list;
        for (auto* r : rows)
            list.add (r);
        layout (table, viewport, container, list);
    }
    static void styleLabel (Label& l);
};

} // namespace juce
