/*
 * Decides whether the picture a parameter names may be read, and reads it. where() gathers plain
 * values from the parameter, the engine and the user's choices; read() then checks the name and
 * the location before it loads the content, and the first bytes afterwards. A refusal comes back
 * as a failed Result with its reason.
 */
#include "DashboardImageFiles.h"

namespace juce
{

DashboardImageFiles::Source DashboardImageFiles::where (FileParameter& parameter)
{
    Source s;
    s.file = parameter.getFile();
    if (auto* engine = Engine::mainEngine; engine != nullptr && engine->getFile() != File())
        s.projectFolder = engine->getFile().getParentDirectory();
    s.chosenByUser = UserChosenFiles::getAll();
    return s;
}

bool DashboardImageFiles::hasImageName (const File& file)
{
    return file.hasFileExtension ("png;jpg;jpeg;gif;bmp;webp");
}

bool DashboardImageFiles::hasImageSignature (const MemoryBlock& bytes)
{
    const auto* b = static_cast<const unsigned char*> (bytes.getData());
    const auto n = bytes.getSize();
    auto startsWith = [&] (const char* prefix, size_t at = 0)
    {
        const auto length = std::strlen (prefix);
        // The length is tested before memcmp, so a short or empty block gives false instead of
        // being read past its end: "WEBP" at offset 8 needs at least 12 bytes.
        return n >= at + length && std::memcmp (b + at, prefix, length) == 0;
    };
    return startsWith ("\x89PNG\r\n\x1a\n") || startsWith ("\xff\xd8\xff") || startsWith ("GIF87a") || startsWith ("GIF89a")
           || startsWith ("BM") || (startsWith ("RIFF") && startsWith ("WEBP", 8));
}

Result DashboardImageFiles::read (const Source& source, MemoryBlock& bytes)
{
    bytes.reset();
    if (source.file == File())
        return Result::fail ("it names no file");
    if (! hasImageName (source.file))
        return Result::fail ("it is no picture (PNG, JPEG, GIF, BMP or WebP)");

    // With no project folder nothing counts as inside it, and only a file the user chose can pass.
    const bool inProject = source.projectFolder != File() && liesWithinFolder (source.file, source.projectFolder);
    // The chosen list holds real paths, so the file's path is resolved before it is looked up.
    if (! inProject && ! source.chosenByUser.contains (realPathOf (source.file)))
        return Result::fail ("it lies outside the project's folder and was not chosen in the program");

    const auto outcome = RegularFileReader::read (source.file, maxBytes, bytes);
    if (outcome != RegularFileReader::Outcome::read)
        return Result::fail (RegularFileReader::describe (outcome, maxBytes));

    if (! hasImageSignature (bytes))
    {
        // The content is already loaded here; it is dropped so that the caller gets none of it.
        bytes.reset();
        return Result::fail ("it is no picture (PNG, JPEG, GIF, BMP or WebP)");
    }
    return Result::ok();
}

} // namespace juce
