namespace juce
{

bool FileReplacer::replaceWithBytes (const File& target, const void* data, size_t numBytes)
{
    if (target == File() || target.isDirectory() || ! target.getParentDirectory().createDirectory().wasOk())
        return false;

    TemporaryFile temp (target);
    {
        FileOutputStream out (temp.getFile(), 32768);
        if (out.failedToOpen() || (numBytes > 0 && ! out.write (data, numBytes)))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temp.overwriteTargetFileWithTemporary();
}

} // namespace juce
