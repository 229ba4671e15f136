#pragma once

namespace juce
{

/** A time in seconds as "hh:mm:ss.sss" (or as steps), typed as "1:30", "2,5", "-0:10". */
class TimeLabel : public FloatParameterLabelUI
{
public:
    explicit TimeLabel (Array<Parameter*> parameters);
    ~TimeLabel() override;

    bool showStepsMode = false;

    String getValueString (const var& value) override;
    void labelTextChanged (Label*) override;
    void editorShown (Label*, TextEditor& editor) override;

    /** 3725.5 gives "01:02:05.500", -65.25 "-00:01:05.250". */
    static String timeToText (double seconds);
    /** "1:30" gives 90, "1:00:00" 3600, "2,5" 2.5, "-0:10" -10. */
    static double textToTime (const String& text);

protected:
    void commitTypedText() override;

private:
    JUCE_DECLARE_NON_COPYABLE (TimeLabel)
};

} // namespace juce
