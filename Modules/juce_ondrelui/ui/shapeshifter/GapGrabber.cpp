/*
 * Turns mouse drags into boundary moves for its listeners. A drag only stores a position and
 * raises the repaint flag; the timer tick takes the flag and passes the position on. Press and
 * release go out at once, so a release can come before the last update.
 */
namespace juce
{

GapGrabber::GapGrabber (Direction d)
    : UITimerTarget (0, "GapGrabber"), direction (d)
{
    setMouseCursor (direction == HORIZONTAL ? MouseCursor::LeftRightResizeCursor : MouseCursor::UpDownResizeCursor);
    setRepaintsOnMouseActivity (true);
}

GapGrabber::~GapGrabber() = default;

void GapGrabber::mouseDown (const MouseEvent&)
{
    listeners.call ([this] (Listener& l) { l.grabberGrabbed (this, true); });
}

void GapGrabber::mouseUp (const MouseEvent&)
{
    listeners.call ([this] (Listener& l) { l.grabberGrabbed (this, false); });
}

void GapGrabber::mouseDrag (const MouseEvent& e)
{
    // Relative to the strip's own left or top edge, so it is an offset from where the strip now
    // lies.
    lastDragPosition = direction == HORIZONTAL ? e.getPosition().x : e.getPosition().y;
    requestRepaint();
}

void GapGrabber::onUITimer (bool)
{
    // Many drag events between two ticks give one update, with the last position.
    if (! repaintRequested.exchange (false))
        return;

    listeners.call ([this] (Listener& l) { l.grabberGrabUpdate (this, lastDragPosition); });
}

void GapGrabber::paint (Graphics& g)
{
    // A HORIZONTAL strip of 6 by 200 gets a 2 by 100 handle at (2, 50).
    const int w = jmax (0, getWidth() - 4);
    const int h = jmax (0, getHeight() - 4);
    const int handleW = direction == VERTICAL ? 100 : w;
    const int handleH = direction == VERTICAL ? h : 100;
    const Rectangle<float> handle ((float) (w / 2 - handleW / 2 + 2), (float) (h / 2 - handleH / 2 + 2),
                                   (float) handleW, (float) handleH);

    Colour c (0xFF222222);
    if (isMouseButtonDown())
        c = Colour (0xFFFFFF00);
    else if (isMouseOver())
        c = Colour (0xFFFF922F);
    else
        c = c.brighter (0.1f);

    g.setColour (c);
    g.fillRoundedRectangle (handle, 2.0f);
}

} // namespace juce
