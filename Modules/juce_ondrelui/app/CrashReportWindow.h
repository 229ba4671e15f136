#pragma once

namespace juce
{

/** "Got crashed ?": shown by the program started again after a crash with
    "Report" (a signal handler can show no window). Escape and the close
    button count as "Close only". */
class CrashReportWindow : public DialogWindow
{
public:
    enum class Answer { sendAndClose, closeOnly, sendAndRecover, recoverOnly };

    /** The answer is given once, on the message thread. */
    CrashReportWindow (const Image& crashImage, std::function<void (Answer)> onAnswer);
    ~CrashReportWindow() override;

    void closeButtonPressed() override;
    bool escapeKeyPressed() override;

    static constexpr int width = 800, height = 600;

    /** The buttons' labels in their order, left to right. */
    static StringArray getButtonNames()     { return { "Send and close", "Close only", "Send and recover", "Recover Only" }; }
    /** Where button i sits in the content. */
    static Rectangle<int> getButtonBounds (int i)   { return { 10 + i * 197, height - 45, 185, 30 }; }

    void answer (Answer a);

    /** The command line of the report program: "-crashreport" with the trace and recovery files. */
    static bool isReportCommandLine (const Array<CommandLineElement>& commands, File& trace, File& recovered);

private:
    class Content;
    std::function<void (Answer)> onAnswer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CrashReportWindow)
};

} // namespace juce
