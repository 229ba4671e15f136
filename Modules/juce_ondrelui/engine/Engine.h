#pragma once

namespace juce
{

/** The root of the object tree. Its own short name is never part of a control
    address. The project document (new, open, save, autosave) comes later;
    this is the root and the state flags the object model reads. */
class Engine : public ControllableContainer
{
public:
    Engine (const String& fileTypeName, const String& fileExtension);
    ~Engine() override;

    /** The process's engine; null before the application registers it and
        after its destruction. Every caller tests it. */
    static Engine* mainEngine;

    String fileTypeName;
    String fileExtension;

    /** Set while a project loads: new members keep their given names and
        undoable edits act directly. */
    std::atomic<bool> isLoadingFile { false };

    /** Set for the whole of clear and from the start of destruction on. */
    std::atomic<bool> isClearing { false };

    void clear() override;

    /** The project's file; empty until the project is first saved. */
    const File& getFile() const noexcept        { return projectFile; }
    void setFile (const File& f)                { projectFile = f; }

    //==============================================================================
    /** Null is ignored; a listener is added once. */
    void addEngineListener (EngineListener* l);
    /** Nothing while this engine is being destroyed. */
    void removeEngineListener (EngineListener* l);

    /** Tells the listeners that a load (or a new project) has ended; the loader
        clears isLoadingFile first. */
    void notifyProjectLoadFinished();
    void notifyProjectSaved (bool savedUnderNewFile);

protected:
    ListenerList<EngineListener, Array<EngineListener*, CriticalSection>> engineListeners;

private:
    File projectFile;

public:

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Engine)
};

} // namespace juce
