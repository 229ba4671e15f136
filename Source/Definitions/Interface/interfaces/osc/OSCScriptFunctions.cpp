/*
 * Gives scripts four functions on an OSC interface and turns their arguments into messages,
 * callbacks or match results. Each function first recovers its interface from the call and returns
 * undefined when there is none or the argument count check fails. Addresses and patterns then go
 * through one shared checker whose result is an empty text on success, so a bad one is logged and
 * nothing is sent, matched or registered. Only the two sending functions also look at whether the
 * interface is enabled.
 */
#include "OSCScriptFunctions.h"
#include "OSCInterface.h"

using namespace juce;

namespace
{
    /** The message for the address with the values from the given argument
        on; an array gives each of its elements (one level deep). */
    OSCMessageData buildMessage (const String& address, const var::NativeFunctionArgs& a, int firstValue)
    {
        OSCMessageData m (address);
        for (int i = firstValue; i < a.numArguments; ++i)
        {
            // An array is flattened in place: the values 1, [2, 3], 4 give four OSC arguments in
            // that order, and an empty array adds none.
            if (auto* list = a.arguments[i].getArray())
                for (auto& element : *list)
                    m.add (OSCHelpers::oscArgumentFromVar (element, 2));
            else
                m.add (OSCHelpers::oscArgumentFromVar (a.arguments[i], 2));
        }
        return m;
    }

    /** The shared steps of "send" and "sendTo": the address is checked before anything goes. */
    void sendFromScript (OSCInterface& osc, const var::NativeFunctionArgs& a, int addressIndex, const String& host, int port)
    {
        const String address = a.arguments[addressIndex].toString();
        const String error = OSCScriptFunctions::describeAddressError (address, true);
        if (error.isNotEmpty())
        {
            NLOGERROR (osc.getLogName(), "Error sending message : " << error);
            return;
        }

        // The values start right behind the address: at argument 1 for "send", and at argument 3
        // for "sendTo", where host and port take 0 and 1. With nothing behind the address the
        // message carries no arguments.
        osc.sendOSC (buildMessage (address, a, addressIndex + 1), host, port);
    }
}

String OSCScriptFunctions::describeAddressError (const String& text, bool allowPattern)
{
    if (text.isEmpty())
        return "OSC address is empty";
    if (! text.startsWithChar ('/'))
        return "OSC address must start with '/' : " + text;

    int square = 0, curly = 0;
    // One pass with a depth counter per bracket kind. In "/a{b,c}" the '{' raises curly to 1,
    // which lets the comma through, and the '}' brings it back to 0. Without allowPattern the same
    // text is already refused at the '{'.
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const juce_wchar c = *p;
        // ',' only separates the choices of a "{a,b}" pattern.
        if (c <= 0x20 || c >= 0x7F || c == '#' || (c == ',' && ! (allowPattern && curly > 0)))
            return "OSC address holds an invalid character : " + text;

        // '!' is in the pattern set but is accepted in a plain address too, hence the exception in
        // the test below.
        const bool patternChar = String ("*?[]{}!").containsChar (c);
        if (patternChar && ! allowPattern && c != '!')
            return "OSC address holds a pattern character : " + text;

        // The post-increment tests the depth before this bracket, so a second '[' is refused while
        // the first is open. The pre-decrement tests the depth after it, so a ']' without an
        // opener reaches -1 and is refused.
        if (c == '[') { if (square++ > 0) return "nested '[' in OSC address pattern : " + text; }
        else if (c == ']') { if (--square < 0) return "unbalanced ']' in OSC address pattern : " + text; }
        else if (c == '{') { if (curly++ > 0) return "nested '{' in OSC address pattern : " + text; }
        else if (c == '}') { if (--curly < 0) return "unbalanced '}' in OSC address pattern : " + text; }
        else if (c == '/' && (square > 0 || curly > 0)) return "'/' inside brackets in OSC address pattern : " + text;
    }

    if (square != 0 || curly != 0)
        return "unclosed bracket in OSC address pattern : " + text;

    return {};
}

bool OSCScriptFunctions::isValidCallbackName (const String& name)
{
    return name.isNotEmpty()
        && name.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-:#@$%");
}

var OSCScriptFunctions::send (const var::NativeFunctionArgs& a)
{
    auto* osc = ScriptTarget::getObjectFromJS<OSCInterface> (a);
    // Disabled: nothing is done, nothing logged.
    if (osc == nullptr || ! osc->enabled->boolValue() || ! ScriptTarget::checkNumArgs (osc->getLogName(), a, 1))
        return var::undefined();

    sendFromScript (*osc, a, 0, {}, 0);
    return var::undefined();
}

var OSCScriptFunctions::sendTo (const var::NativeFunctionArgs& a)
{
    auto* osc = ScriptTarget::getObjectFromJS<OSCInterface> (a);
    if (osc == nullptr || ! osc->enabled->boolValue() || ! ScriptTarget::checkNumArgs (osc->getLogName(), a, 3))
        return var::undefined();

    sendFromScript (*osc, a, 2, a.arguments[0].toString(), (int) a.arguments[1]);
    return var::undefined();
}

var OSCScriptFunctions::match (const var::NativeFunctionArgs& a)
{
    // There is no test of the enabled parameter here, so matching also works on a disabled
    // interface.
    auto* osc = ScriptTarget::getObjectFromJS<OSCInterface> (a);
    if (osc == nullptr || ! ScriptTarget::checkNumArgs (osc->getLogName(), a, 2))
        return var::undefined();

    const String address = a.arguments[0].toString(), pattern = a.arguments[1].toString();
    String error = describeAddressError (address, false);
    // The pattern is only checked once the address has passed, so a call with two bad arguments
    // logs the address error alone.
    if (error.isEmpty())
        error = describeAddressError (pattern, true);
    if (error.isNotEmpty())
    {
        NLOGERROR (osc->getLogName(), "match() function called with incorrect parameters: " << error);
        return var::undefined();
    }

    return OSCPatternMatcher::matches (pattern, address);
}

var OSCScriptFunctions::registerCallback (const var::NativeFunctionArgs& a)
{
    auto* osc = ScriptTarget::getObjectFromJS<OSCInterface> (a);
    if (osc == nullptr || ! ScriptTarget::checkNumArgs (osc->getLogName(), a, 2))
        return var::undefined();

    const String pattern = a.arguments[0].toString(), name = a.arguments[1].toString();
    const String error = describeAddressError (pattern, true);
    if (error.isNotEmpty())
        NLOGERROR (osc->getLogName(), "register() function: invalid pattern: " << error);
    else if (! isValidCallbackName (name))
        NLOGERROR (osc->getLogName(), "register() function: invalid callback name " << name);
    else
    {
        // Bound to the expression whose evaluation registers it; called from
        // anywhere else the pair is only recorded.
        ScriptCallbackQueue::Ptr queue;
        if (auto* expression = ScriptExpression::getEvaluatingExpression())
            queue = expression->getCallbackQueue();
        osc->addScriptCallback (pattern, name, queue);
    }

    return var::undefined();
}

void OSCScriptFunctions::addTo (OSCInterface& osc)
{
    if (auto* d = osc.scriptObject.getDynamicObject())
    {
        d->setMethod ("send", send);
        d->setMethod ("sendTo", sendTo);
        d->setMethod ("match", match);
        d->setMethod ("register", registerCallback);
    }
}
