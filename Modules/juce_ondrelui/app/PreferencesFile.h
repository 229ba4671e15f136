#pragma once

namespace juce
{

/** The application's preferences file: JUCE's properties file, read as JUCE
    reads it, written through FileReplacer. JUCE's own save takes a short
    write for a good one and would replace the file with a cut one, so it
    never writes here: the options' save delay, saveIfNeeded and save are
    this class's. A failed save is logged, leaves the file on disk as it was
    and stays due. */
class PreferencesFile : public PropertiesFile
{
public:
    /** The options say where the file is and how long after a change it is
        saved (0: at once, negative: only when asked). */
    explicit PreferencesFile (const Options& options);
    /** The same, at another place than the options' default file. */
    PreferencesFile (const File& file, const Options& options);
    ~PreferencesFile() override;

    /** Writes the file when a change is waiting; false when that write failed. */
    bool saveIfNeeded();
    /** Writes the file now; false when it could not be written. */
    bool save();

protected:
    void propertyChanged() override;

private:
    /** JUCE's options with its saving turned off. */
    static Options withoutJUCESaving (Options options);

    struct SaveTimer : public juce::Timer
    {
        explicit SaveTimer (PreferencesFile& f) : owner (f) {}
        void timerCallback() override   { stopTimer(); owner.saveIfNeeded(); }
        PreferencesFile& owner;
    };

    const bool mayWrite;
    const int saveDelayMs;
    SaveTimer saveTimer { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreferencesFile)
};

} // namespace juce
