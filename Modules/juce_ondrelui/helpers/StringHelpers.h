#pragma once

namespace juce
{

/** One option of a parsed command line: the option word without its "-"
    (empty for words that come before any option) and its arguments. */
struct CommandLineElement
{
    String command;
    StringArray args;
};

/** Turns a nice name into the short name used as one element of a control address. */
String toShortName (const String& niceName, bool replaceSlashes = false);

/** "hh:mm:ss.sss" <-> seconds. */
double timeStringToSeconds (const String& text);
String secondsToTimeString (double seconds);

/** Splits a command line into options. A word starting with "-" starts a new
    option and always takes the following word as its first argument, so an
    option without arguments must come last or be followed by a plain word. */
Array<CommandLineElement> parseCommandLine (const String& commandLine);

/** The same rule over arguments as the system gave them: nothing is split or
    unquoted, so a path may hold blanks, tabs, newlines or quotes. */
Array<CommandLineElement> parseCommandLineArguments (const StringArray& arguments);

/** The process's arguments after the program's name, as the system gave them. */
StringArray getProcessArguments();

} // namespace juce
