#pragma once

#include "EasingUI.h"

namespace juce
{

/** The sampled wave with one handle for its "Frequency Amplitude" point, an
    offset from the start key; the handle shows only with both neighbouring
    handles asked for. Also the view of the elastic kind. */
class SineEasingUI : public EasingUI
{
public:
    SineEasingUI (Easing* e, Point2DParameter* frequencyAmplitude);
    ~SineEasingUI() override;

    EasingHandle handle;
    Point<float> valueAtPress;

    void resized() override;
    void paintInternal (Graphics& g) override;
    void setShowEasingHandles (bool showFirst, bool showLast) override;
    void easingParameterChanged (Parameter* p) override;
    bool hitTest (int x, int y) override;

    void mouseDown (const MouseEvent& e) override;
    void mouseDrag (const MouseEvent& e) override;
    void mouseUp (const MouseEvent& e) override;

private:
    bool handleShown() const    { return showFirstHandle && showLastHandle; }

    JUCE_DECLARE_NON_COPYABLE (SineEasingUI)
};

/** The elastic kind's view: the sine view on its own "Frequency Amplitude". */
class ElasticEasingUI : public SineEasingUI
{
public:
    explicit ElasticEasingUI (ElasticEasing* e) : SineEasingUI (e, e->freqAmp) {}

private:
    JUCE_DECLARE_NON_COPYABLE (ElasticEasingUI)
};

} // namespace juce
