#pragma once

namespace juce
{

class ScriptExpression;

/** Hears a ScriptExpression's new values and states, on the expression's thread. */
class ExpressionListener
{
public:
    virtual ~ExpressionListener() = default;
    virtual void expressionValueChanged (ScriptExpression*) {}
    virtual void expressionStateChanged (ScriptExpression*) {}
};

} // namespace juce
