#pragma once

namespace juce
{

/** Synchronous listener of the main engine; every body is empty. It leaves the
    main engine by itself when it dies. */
class EngineListener
{
public:
    virtual ~EngineListener();

    /** A project load or a new project has finished; the loading flag is already cleared. */
    virtual void onProjectLoadFinished() {}

    /** The project was saved; true when it went to another file than before. */
    virtual void onProjectSaved (bool /*savedUnderNewFile*/) {}
};

} // namespace juce
