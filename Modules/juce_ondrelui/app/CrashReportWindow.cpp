/*
 * Shows a crash image, a message and four buttons, and turns a click, Escape or the title bar's
 * close button into a single callback. Each of these goes through answer(), which lets only the
 * first one reach the callback. A separate static parser finds the trace and recovery paths on the
 * command line.
 */
namespace juce
{

class CrashReportWindow::Content : public Component
{
public:
    Content (CrashReportWindow& w, const Image& image) : window (w), crashImage (image)
    {
        message.setText ("The program stopped unexpectedly. You can send the crash report (the trace and the "
                         "recovered project) and open the recovered project again.", dontSendNotification);
        message.setJustificationType (Justification::centred);
        addAndMakeVisible (message);

        const auto names = getButtonNames();
        for (int i = 0; i < names.size(); ++i)
        {
            auto* b = buttons.add (new TextButton (names[i]));
            // The index is cast straight to Answer, so the labels must keep the enum's order:
            // button 2, "Send and recover", gives sendAndRecover.
            b->onClick = [this, i] { window.answer ((Answer) i); };
            addAndMakeVisible (b);
        }
        // Comes last because it triggers resized(), which places the children made above.
        setSize (width, height);
    }

    void paint (Graphics& g) override
    {
        g.fillAll (Colour::greyLevel (0.15f));
        // At 800 x 600 the image gets 760 x 420 at (20, 20), clear of the message, which starts at
        // y = 480.
        if (crashImage.isValid())
            g.drawImage (crashImage, getLocalBounds().withTrimmedBottom (140).reduced (20).toFloat(), RectanglePlacement::centred);
    }

    void resized() override
    {
        message.setBounds (20, height - 120, width - 40, 60);
        for (int i = 0; i < buttons.size(); ++i)
            buttons[i]->setBounds (getButtonBounds (i));
    }

private:
    CrashReportWindow& window;
    Image crashImage;
    Label message;
    OwnedArray<TextButton> buttons;
};

CrashReportWindow::CrashReportWindow (const Image& crashImage, std::function<void (Answer)> callback)
    : DialogWindow ("Got crashed ?", Colours::black, true, true), onAnswer (std::move (callback))
{
    setUsingNativeTitleBar (true);
    setContentOwned (new Content (*this, crashImage), true);
    centreWithSize (width, height);
    setVisible (true);
    toFront (true);
}

CrashReportWindow::~CrashReportWindow() = default;

void CrashReportWindow::answer (Answer a)
{
    if (onAnswer == nullptr)
        return;
    auto callback = std::move (onAnswer);
    // A moved-from std::function has no specified state, so only this makes the test above stop a
    // second answer.
    onAnswer = nullptr;
    setVisible (false);
    callback (a);
}

void CrashReportWindow::closeButtonPressed()
{
    answer (Answer::closeOnly);
}

bool CrashReportWindow::escapeKeyPressed()
{
    answer (Answer::closeOnly);
    return true;
}

bool CrashReportWindow::isReportCommandLine (const Array<CommandLineElement>& commands, File& trace, File& recovered)
{
    for (auto& e : commands)
    {
        if (e.command != "crashreport")
            continue;
        // With one argument, recovered becomes an empty File; without the command, both outputs
        // stay untouched.
        trace = e.args.size() > 0 ? File (e.args[0]) : File();
        recovered = e.args.size() > 1 ? File (e.args[1]) : File();
        return true;
    }
    return false;
}

} // namespace juce
