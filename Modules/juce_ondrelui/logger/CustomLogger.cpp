namespace juce
{

String CustomLogger::formatLine (const String& source, const String& text, Level level)
{
    const char* mark = level == Level::error ? "::!!!" : level == Level::warning ? "::!!" : "::";
    return source + mark + text;
}

void CustomLogger::log (const String& source, const String& text, Level level)
{
    Logger::writeToLog (formatLine (source, text, level));
}

String CustomLogger::sourceNameFromPath (const char* path)
{
    const String fileName = String (CharPointer_UTF8 (path)).fromLastOccurrenceOf ("/", false, false)
                                                            .fromLastOccurrenceOf ("\\", false, false);
    const String withoutExtension = fileName.upToLastOccurrenceOf (".", false, false);
    return withoutExtension.isEmpty() ? fileName : withoutExtension;
}

} // namespace juce
