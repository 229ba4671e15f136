#pragma once

namespace juce
{

/** A text parameter holding the path of a file or folder. Paths inside the
    base folder (the project's folder unless a custom one is set) are stored
    relative to it, so a project moves with its files; the absolute path is
    kept beside the text so the relative form can be derived again when the
    project is saved elsewhere. With auto reload on, a change of the file's
    modification time is signalled as a value change.

    The file system is never touched under the value lock: the text is stored
    under it, and the path is resolved once the lock is released, on the
    message thread (posted there when the value is set on another thread). */
class FileParameter : public StringParameter,
                      public EngineListener
{
public:
    FileParameter (const String& niceName, const String& description, const String& initialValue, bool enabled = true);
    ~FileParameter() override;

    /** When it names an existing folder, relative paths resolve against it. */
    String customBasePath;
    /** Last derived from a non-empty value. */
    String absolutePath;
    /** Wildcard offered by the chooser; empty means "*". */
    String fileTypeFilter;
    bool directoryMode = false;
    /** A file to be written: chosen with a save dialog and never watched. */
    bool saveMode = false;
    bool autoReload = false;
    /** Milliseconds since 1970-01-01 UTC, as last seen; 0 when unreadable. */
    int64 lastModificationTime = 0;
    bool forceAbsolutePath = false;
    bool forceRelativePath = false;

    //==============================================================================
    File getBaseFolder() const;
    String getAbsolutePath();
    /** No file for an empty value or a path that does not resolve to an absolute one. */
    File getFile();

    void setAutoReload (bool value);
    void setForceAbsolutePath (bool value);
    void setForceRelativePath (bool value);

    /** Signals a change when the watched file's modification time moved. */
    void checkForChange();

    //==============================================================================
    String getTypeString() const override   { return "File"; }

    var getJSONDataInternal() override;
    void loadJSONDataInternal (var data) override;

    bool setAttributeInternal (const String& name, var value) override;
    var getAttributeInternal (const String& name) override;
    StringArray getValidAttributes() const override;

    void storeValue (var v) override;
    void afterValueStored() override;

    void fileSaved (bool savedUnderNewFile) override;

    //==============================================================================
    static var readFileFromScript (const var::NativeFunctionArgs& a);
    void initScriptObject (DynamicObject& d) override;
    static var writeFileFromScript (const var::NativeFunctionArgs& a);
    static var writeBytesFromScript (const var::NativeFunctionArgs& a);
    static var getAbsolutePathFromScript (const var::NativeFunctionArgs& a);
    static var launchFileFromScript (const var::NativeFunctionArgs& a);
    static var listFilesFromScript (const var::NativeFunctionArgs& a);

private:
    /** Derives the absolute path, the modification time and the stored form
        of the current text; message thread only. */
    void resolveStoredPath();

    /** Sets the value again from the absolute path, deriving its stored form afresh. */
    void rederiveFromAbsolutePath();

    /** The file when it exists as a file (not a folder). */
    File getExistingFile();

    /** The file a script may write; none (logged) when there is no file or
        it exists and overwrite is off. */
    File getWritableFile (bool overwrite);

    /** Set by a store until its path is resolved. */
    std::atomic<bool> resolutionPending { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileParameter)
};

} // namespace juce
