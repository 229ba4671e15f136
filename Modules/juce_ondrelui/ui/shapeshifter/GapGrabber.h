#pragma once

namespace juce
{

/** The strip between two neighbours of a container; dragging it moves their
    boundary. Drags are applied once per tick of UI timer 0, with the last
    position. */
class GapGrabber : public UITimerTarget,
                   public Component
{
public:
    enum Direction { HORIZONTAL = 0, VERTICAL = 1 };

    explicit GapGrabber (Direction direction);
    ~GapGrabber() override;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void grabberGrabUpdate (GapGrabber* grabber, int distance) = 0;
        virtual void grabberGrabbed (GapGrabber*, bool /*grabbed*/) {}
    };

    void addGrabberListener (Listener* l)       { listeners.add (l); }
    void removeGrabberListener (Listener* l)    { listeners.remove (l); }

    void mouseDown (const MouseEvent&) override;
    void mouseUp (const MouseEvent&) override;
    void mouseDrag (const MouseEvent&) override;
    void paint (Graphics&) override;

    void onUITimer (bool force = false) override;
    void repaintTarget() override               { repaint(); }

    const Direction direction;
    int lastDragPosition = 0;

private:
    ListenerList<Listener, Array<Listener*, CriticalSection>> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GapGrabber)
};

} // namespace juce
