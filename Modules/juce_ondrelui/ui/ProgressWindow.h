#pragma once

namespace juce
{

/** The overlay shown over the window during a long operation: a box with
    the running task's path and the whole tree's progress. */
class ProgressWindow : public Component,
                       public ProgressNotifier::ProgressListener
{
public:
    ProgressWindow (const String& title, ProgressNotifier* notifier);
    ~ProgressWindow() override;

    Label titleLabel;
    FloatParameter progression { "Progression", "Progress", 0.0, 0.0, 1.0 };

    void progressStarted (ProgressTask* task) override;
    void progressUpdated (ProgressTask* task, float progress) override;

    void paint (Graphics& g) override;
    void resized() override;

    static constexpr int boxWidth = 300, boxHeight = 100;

private:
    Rectangle<int> getBox() const;
    std::unique_ptr<FloatSliderUI> progressUI;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressWindow)
};

} // namespace juce
