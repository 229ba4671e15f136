#pragma once

namespace juce
{

/** The program's log. A line is a source name, a level mark ("::" information,
    "::!!" warning, "::!!!" error) and the text. Until the logger panel and its
    files exist, lines go to JUCE's current logger. */
class CustomLogger
{
public:
    enum class Level { info, warning, error };

    /** "Source::text", "Source::!!text" or "Source::!!!text". */
    static String formatLine (const String& source, const String& text, Level level);

    static void log (const String& source, const String& text, Level level = Level::info);

    /** The file name of a source path without folders and extension, the
        source name of the LOG macros. */
    static String sourceNameFromPath (const char* path);

private:
    CustomLogger() = delete;
};

} // namespace juce

#define LUMIVAR_LOG_AT(source, text, level) \
    do { juce::String lumivarLogText_; lumivarLogText_ << text; \
         juce::CustomLogger::log (source, lumivarLogText_, juce::CustomLogger::Level::level); } while (false)

#define LOG(text)                 LUMIVAR_LOG_AT (juce::CustomLogger::sourceNameFromPath (__FILE__), text, info)
#define LOGWARNING(text)          LUMIVAR_LOG_AT (juce::CustomLogger::sourceNameFromPath (__FILE__), text, warning)
#define LOGERROR(text)            LUMIVAR_LOG_AT (juce::CustomLogger::sourceNameFromPath (__FILE__), text, error)
#define NLOG(source, text)        LUMIVAR_LOG_AT (source, text, info)
#define NLOGWARNING(source, text) LUMIVAR_LOG_AT (source, text, warning)
#define NLOGERROR(source, text)   LUMIVAR_LOG_AT (source, text, error)
