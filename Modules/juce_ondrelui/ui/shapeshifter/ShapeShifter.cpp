/*
 * Keeps a node's preferred size and moves it to and from layout records, which subclasses extend.
 */
namespace juce
{

ShapeShifter::ShapeShifter (Type type) : shifterType (type)
{
}

ShapeShifter::~ShapeShifter() = default;

void ShapeShifter::setPreferredWidth (int w)
{
    preferredWidth = w <= minWidth ? minWidth : w;
}

void ShapeShifter::setPreferredHeight (int h)
{
    preferredHeight = h <= minHeight ? minHeight : h;
}

var ShapeShifter::getCurrentLayout()
{
    // The size on screen is what comes back, even below the minimums.
    preferredWidth = getWidth();
    preferredHeight = getHeight();

    var data (new DynamicObject());
    data.getDynamicObject()->setProperty ("type", (int) shifterType);
    data.getDynamicObject()->setProperty ("width", getWidth());
    data.getDynamicObject()->setProperty ("height", getHeight());
    return data;
}

void ShapeShifter::loadLayout (var layout)
{
    // A missing size reads as 0 and so becomes the minimum, 150 by 50. Sizes are set before
    // loadLayoutInternal, so a subclass that builds its children there finds them in place.
    setPreferredWidth ((int) layout.getProperty ("width", 0));
    setPreferredHeight ((int) layout.getProperty ("height", 0));
    loadLayoutInternal (layout);
}

} // namespace juce
