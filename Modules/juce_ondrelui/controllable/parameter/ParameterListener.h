#pragma once

namespace juce
{

class Parameter;

/** Synchronous listener of parameters. When a message manager exists it is
    always called on the message thread, whichever thread set the value. */
class ParameterListener
{
public:
    virtual ~ParameterListener() = default;

    virtual void onParameterValueChanged (Parameter*) {}

    /** What a value notification calls, with the value it carries. */
    virtual void onParameterValueChangedWithValue (Parameter* p, var /*value*/)   { onParameterValueChanged (p); }

    virtual void onParameterRangeChanged (Parameter*) {}
    virtual void onParameterControlModeChanged (Parameter*) {}
};

} // namespace juce
