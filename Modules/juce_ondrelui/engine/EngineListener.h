#pragma once

namespace juce
{

/** Synchronous listener of the main engine; every body is empty. It leaves the
    main engine by itself when it dies. */
class EngineListener
{
public:
    virtual ~EngineListener();

    /** A file load or a new session begins. */
    virtual void startLoadFile() {}
    /** Never raised by the engine itself; kept for loaders that report. */
    virtual void loadFileProgress (float /*progress*/) {}
    /** A file load or a new session ends; the loading flag is cleared after it. */
    virtual void endLoadFile() {}
    /** After endLoadFile, once the project is ready. */
    virtual void fileLoaded() {}
    /** A save succeeded; true when it went to another file than the last one. */
    virtual void fileSaved (bool /*savedAsNewFile*/) {}
    /** The project was cleared. */
    virtual void engineCleared() {}
    /** The project was marked changed. */
    virtual void fileChanged() {}
};

} // namespace juce
