/*
 * Renders a cuelist as one HTML string and passes it to the file writer. buildPage starts from the
 * fixed head and appends a cueBlock per cue in list order, each made up of timingLine and
 * commandList output. One array of task names runs through the whole walk: the names a cue
 * switches off are stored in it and printed by the following cue, so cues must be rendered in
 * order. Optional cue members are read through the IfMade calls, so exporting does not create
 * them.
 */
#include "CuelistHTMLExport.h"
#include "Cuelist.h"
#include "Definitions/Cue/Cue.h"
#include "Common/Files/TextFileReplacer.h"

using namespace juce;

String CuelistHTMLExport::escape (const String& text)
{
    String r;
    // The 16 spare bytes cover a few entities; a text with more of them makes the string grow.
    r.preallocateBytes (text.getNumBytesAsUTF8() + 16);
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const juce_wchar c = *p;
        switch (c)
        {
            case '&':  r << "&amp;"; break;
            case '<':  r << "&lt;"; break;
            case '>':  r << "&gt;"; break;
            case '"':  r << "&quot;"; break;
            case '\'': r << "&#39;"; break;
            default:   r += String::charToString (c); break;
        }
    }
    return r;
}

String CuelistHTMLExport::timingLine (const String& word, const Time& in, const Time& out, const Time& ltp)
{
    // Read without making the cue's members: one not made is at its default, -1.
    const float i = in.floatValueIfMade(), o = out.floatValueIfMade(), l = ltp.floatValueIfMade();
    auto text = [] (const Time& t)
    {
        auto* p = t.getIfMade();
        return p != nullptr ? p->stringValue() : String (t.floatValueIfMade());
    };
    if (i < 0 && o < 0 && l < 0)
        return {};
    if (i >= 0 && o < 0 && l < 0)
        return "<div class='timing'>" + word + " : " + text (in) + "</div>";

    // A part of 0 is never shown on its own; out and ltp fall back on in.
    StringArray parts;
    // In 2, out 5 and ltp unset give "in 2, out 5, ltp 2"; in 0 with out 5 gives just "out 5".
    if (i > 0)
        parts.add ("in " + text (in));
    if (o > 0)
        parts.add ("out " + text (out));
    else if (i > 0)
        parts.add ("out " + text (in));
    if (l > 0)
        parts.add ("ltp " + text (ltp));
    else if (i > 0)
        parts.add ("ltp " + text (in));
    return "<div class='timing'> " + word + " : " + parts.joinIntoString (", ") + "</div>";
}

StringArray CuelistHTMLExport::splitCommandLines (const String& text)
{
    StringArray lines;
    if (text.isEmpty())
        return lines;

    String line;
    bool quoted = false;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const juce_wchar c = *p;
        // The quote mark itself stays in the line. After an unclosed quote, the rest of the text
        // is one line.
        if (c == '"')
            quoted = ! quoted;
        if (c == '\n' && ! quoted)
        {
            lines.add (line);
            line.clear();
            continue;
        }
        line += String::charToString (c);
    }
    // Added even when empty, so a text ending in a line break yields a last empty line.
    lines.add (line);
    return lines;
}

String CuelistHTMLExport::commandList (Cue& cue, StringArray& carriedTasksOff)
{
    String r ("<ul class='commands'>");
    if (cue.releaseCurrentTracking.boolValueIfMade())
        r << "<li>release tracking</li>";
    for (auto& name : carriedTasksOff)
        r << "<li>" << escape (name) << "</li>";
    // Emptied once printed, so each name shows under one cue only and the array is free for this
    // cue's own names below.
    carriedTasksOff.clear();
    for (auto& line : splitCommandLines (cue.getCommandsText (true)))
        r << "<li>" << escape (line) << "</li>";
    if (auto* tasks = cue.tasks.getIfMade())
        for (auto* t : tasks->getItemsArray())
            r << "<li>" << escape (t->niceName) << "</li>";
    r << "</ul>";

    // What the next cue's go stops opens its list.
    if (auto* tasksOff = cue.tasksOff.getIfMade())
        for (auto* t : tasksOff->getItemsArray())
            carriedTasksOff.add (t->niceName);
    return r;
}

String CuelistHTMLExport::cueBlock (Cue& cue, StringArray& carriedTasksOff)
{
    String r;
    if (cue.goText.stringValueIfMade().isNotEmpty())
        r << "<div class='goText'>Event : " << escape (cue.goText.stringValueIfMade()) << "</div>";
    r << "<h2>" << cue.cueId->stringValue() << " - " << escape (cue.niceName) << "</h2>";
    r << timingLine ("delay", cue.htpInDelay, cue.htpOutDelay, cue.ltpDelay);
    r << timingLine ("fade", cue.htpInFade, cue.htpOutFade, cue.ltpFade);
    if (cue.cueText.stringValueIfMade().isNotEmpty())
        r << "<div class='cueText'>" << escape (cue.cueText.stringValueIfMade()) << "</div>";
    r << commandList (cue, carriedTasksOff);
    return r;
}

String CuelistHTMLExport::buildPage (Cuelist& cuelist)
{
    String page (head);
    page << "<h1>" << escape (cuelist.niceName) << "</h1>";
    // Empty for the first cue; names the last cue leaves here are not printed.
    StringArray carriedTasksOff;
    for (auto* cue : cuelist.cues.getItemsArray())
        page << cueBlock (*cue, carriedTasksOff);
    page << "</body></html>";
    return page;
}

Result CuelistHTMLExport::writeToFile (Cuelist& cuelist, const File& file)
{
    return TextFileReplacer::write (file, buildPage (cuelist), "Cuelist");
}
