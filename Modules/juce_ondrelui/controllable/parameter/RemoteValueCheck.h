#pragma once

namespace juce
{

/** The check every value from the network passes before it sets anything
    (OSC, OSCQuery's WebSocket, the console's OSC commands and interfaces,
    the dashboards): it must have the type its target takes. A number takes
    a number (or a text that is one in full), a switch also "true" or
    "false", a point or a colour numbers for its components (a colour also
    its text), a text anything but an object, an array or nothing. What does
    not fit is refused, never read as 0 or false: the target keeps its value,
    and the refusal is logged, the first of each kind (what the target takes
    and what came) in full, later ones of that kind counted. Any thread. */
class RemoteValueCheck
{
public:
    /** Whether v may set a target of the type. */
    static bool fits (Controllable::Type type, const var& v);

    /** fits for the parameter; else logs under source and is false. */
    static bool accepts (const Parameter& p, const var& v, const String& source);

    /** The same for a target that is no parameter (a fader's level, a
        flash's switch), named by target in the log. */
    static bool accepts (Controllable::Type type, const String& target, const var& v, const String& source);

    /** Logs the refusals counted so far; the next of each kind is then
        logged in full again (tests start from here). */
    static void forgetRefusals();

private:
    RemoteValueCheck() = delete;
};

} // namespace juce
