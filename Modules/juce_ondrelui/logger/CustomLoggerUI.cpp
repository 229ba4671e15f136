namespace juce
{

CustomLoggerUI::CustomLoggerUI (const String& contentName, CustomLogger* l)
    : ShapeShifterContentComponent (contentName), logger (l)
{
    // Wide enough for any time and the usual source names; the operator
    // widens them by their header's edge.
    auto& header = table.getHeader();
    const int timeWidth = (int) std::ceil (Font (rowFontHeight).getStringWidthFloat ("00:00:00.000")) + 2 * cellPadding + 1;
    header.addColumn ("Time", timeColumn, timeWidth, 30, -1, TableHeaderComponent::defaultFlags);
    header.addColumn ("Source", sourceColumn, 120, 30, -1, TableHeaderComponent::defaultFlags);
    header.addColumn ("Content", contentColumn, 400, 30, -1, TableHeaderComponent::defaultFlags);
    header.addListener (this);
    table.setRowHeight (13);
    table.setHeaderHeight (20);
    table.getViewport()->setSingleStepSizes (20, 13);
    table.getViewport()->setScrollBarThickness (10);
    table.setColour (ListBox::backgroundColourId, findColour (ResizableWindow::backgroundColourId));
    table.setMultipleSelectionEnabled (true);
    addAndMakeVisible (table);

    for (auto* b : { &clearButton, &copyAllButton, &autoScrollButton })
    {
        b->addListener (this);
        addAndMakeVisible (*b);
    }
    autoScrollButton.setClickingTogglesState (true);
    autoScrollButton.setToggleState (true, dontSendNotification);
    autoScrollButton.setColour (TextButton::buttonColourId, Colour::greyLevel (0.286f).withAlpha (0.5f));
    autoScrollButton.setColour (TextButton::buttonOnColourId, Colour::greyLevel (0.4f));

    addMouseListener (this, true);
    setMouseCursor (MouseCursor::IBeamCursor);

    if (logger != nullptr)
    {
        logger->addLogListener (this);
        NLOG ("CustomLoggerUI", logger->getWelcomeMessage());
    }
    refresh();
}

CustomLoggerUI::~CustomLoggerUI()
{
    stopTimer();
    table.getHeader().removeListener (this);
    if (logger != nullptr)
        logger->removeLogListener (this);
}

//==============================================================================
String CustomLoggerUI::timeText (int64 ms, bool withMillis)
{
    const Time t (ms);
    String s = String (t.getHours()) + ":" + String (t.getMinutes()).paddedLeft ('0', 2) + ":" + String (t.getSeconds()).paddedLeft ('0', 2);
    if (withMillis)
        s << "." << String (t.getMilliseconds()).paddedLeft ('0', 3);
    return s;
}

CustomLoggerUI::Row CustomLoggerUI::getRow (int row) const
{
    Row r;
    int start = 0;
    for (auto& e : history)
    {
        const int n = e.lines.size();
        if (row < start + n)
        {
            const int line = row - start;
            r.found = true;
            r.severity = e.severity;
            r.line = e.lines[line];
            r.entryTime = timeText (e.time);
            r.entrySource = e.source;
            if (line == 0)
            {
                r.time = timeText (e.time);
                r.source = e.source;
            }
            return r;
        }
        start += n;
    }
    return r;
}

Colour CustomLoggerUI::levelColour (const Row& r)
{
    if (! r.found)
        return Colour::fromFloatRGBA (1.0f, 0.753f, 0.796f, 1.0f);
    switch (r.severity)
    {
        case 0:  return debugColour();
        case 1:  return Colour::fromFloatRGBA (1.0f, 0.647f, 0.0f, 1.0f);
        case 2:  return Colour::fromFloatRGBA (1.0f, 0.0f, 0.0f, 1.0f);
        default: return infoColour;
    }
}

String CustomLoggerUI::getAllText() const
{
    String text;
    for (auto& e : history)
    {
        text << timeText (e.time, false) << "\t" << e.source << "\t";
        const String indent = String::repeatedString (" ", e.source.length() + 3);
        for (int i = 0; i < e.lines.size(); ++i)
            text << (i > 0 ? indent : String()) << e.lines[i] << "\n";
    }
    return text;
}

String CustomLoggerUI::getCopyText (int row, bool all) const
{
    const auto r = getRow (row);
    return all ? r.time + "\t" + r.source + "\t" + r.line : r.line;
}

void CustomLoggerUI::clearLog()
{
    if (logger != nullptr)
        logger->clearHistory();
    history.clear();
    totalLogRow = 0;
    table.updateContent();
    NLOG ("CustomLoggerUI", "Cleared.");
}

//==============================================================================
void CustomLoggerUI::newMessage (const CustomLogger::LogEvent&)
{
    if (isTimerRunning())
        return;
    if (auto* gs = GlobalSettings::getInstanceWithoutCreating(); gs != nullptr && gs->loggerRefreshRate != nullptr)
        startTimer (1000 / jmax (1, gs->loggerRefreshRate->intValue()));
    else
        startTimer (1000);
}

void CustomLoggerUI::timerCallback()
{
    stopTimer();
    refresh();
}

void CustomLoggerUI::refresh()
{
    history = logger != nullptr ? logger->getHistory() : Array<LogElement>();
    int rows = 0;
    for (auto& e : history)
        rows += e.lines.size();
    totalLogRow = rows;

    table.updateContent();
    if (autoScrollButton.getToggleState() && rows > 0)
        table.scrollToEnsureRowIsOnscreen (rows - 1);
    repaint();
}

void CustomLoggerUI::buttonClicked (Button* b)
{
    if (b == &clearButton)
        clearLog();
    else if (b == &copyAllButton)
        SystemClipboard::copyTextToClipboard (getAllText());
}

void CustomLoggerUI::resized()
{
    const int W = getWidth(), H = getHeight();
    const int w = jmax (W - 10, 0), a = jmin (w, 60), w2 = w - a;
    const int h = jmax (H - 5, 0), bar = jmin (h, 30);
    const int y = h - bar + 12, bh = jmax (bar - 14, 0);

    clearButton.setBounds (7, y, w2 / 2 < 5 ? 0 : (w2 / 2) - 4, bh);
    copyAllButton.setBounds ((w2 / 2) + 7, y, jmax (0, w2 - (w2 / 2) - 4), bh);
    autoScrollButton.setBounds (w2 + 7, y, jmax (a - 4, 0), bh);
    table.setBounds (0, 5, W, h - bar);

    auto& header = table.getHeader();
    header.setColumnVisible (timeColumn, W > 400);
    header.setColumnVisible (sourceColumn, W > 300);
    fitContentColumn();
}

void CustomLoggerUI::fitContentColumn()
{
    auto& header = table.getHeader();
    int others = table.getViewport()->getScrollBarThickness();
    for (int id : { timeColumn, sourceColumn })
        if (header.isColumnVisible (id))
            others += header.getColumnWidth (id);
    header.setColumnWidth (contentColumn, jmax (100, getWidth() - others));
    fittedWidths = { header.getColumnWidth (timeColumn), header.getColumnWidth (sourceColumn) };
}

void CustomLoggerUI::tableColumnsResized (TableHeaderComponent* header)
{
    // A widened "Time" or "Source" takes its room from "Content"; the
    // content column's own edge stays where the operator puts it.
    if (std::pair (header->getColumnWidth (timeColumn), header->getColumnWidth (sourceColumn)) != fittedWidths)
        fitContentColumn();
}

void CustomLoggerUI::mouseDown (const MouseEvent& e)
{
    const auto p = e.getEventRelativeTo (&table).getPosition();
    pressedRow = table.getRowContainingPosition (p.x, p.y);
    if (pressedRow < 0)
        return;

    table.selectRow (pressedRow);
    table.grabKeyboardFocus();

    if (e.mods.isRightButtonDown())
    {
        PopupMenu menu;
        menu.addItem (1, "Copy this line (Content only)");
        menu.addItem (2, "Copy this line (All)");
        Component::SafePointer<CustomLoggerUI> safe (this);
        const int row = pressedRow;
        menu.showMenuAsync (PopupMenu::Options(), [safe, row] (int result)
        {
            if (safe != nullptr && result > 0)
                SystemClipboard::copyTextToClipboard (safe->getCopyText (row, result == 2));
        });
    }
}

void CustomLoggerUI::mouseDrag (const MouseEvent& e)
{
    const auto p = e.getEventRelativeTo (&table).getPosition();
    const int row = table.getRowContainingPosition (p.x, p.y);
    if (pressedRow >= 0 && row >= 0)
        table.selectRangeOfRows (pressedRow, row);
}

//==============================================================================
int CustomLoggerUI::LogList::getNumRows()
{
    return owner.totalLogRow.load();
}

void CustomLoggerUI::LogList::paintRowBackground (Graphics& g, int row, int, int, bool)
{
    auto c = levelColour (owner.getRow (row)).darker (2.0f);
    if (row % 2 == 0)
        c = c.brighter (0.05f);
    g.fillAll (c);
}

void CustomLoggerUI::LogList::paintCell (Graphics& g, int row, int column, int width, int height, bool)
{
    // Unsqueezed, inside the cell with a gap on each side, cut with "..."
    // where it is too long: texts of neighbouring columns never meet.
    const auto r = owner.getRow (row);
    g.setColour (levelColour (r));
    g.setFont (rowFontHeight);
    const String text = column == timeColumn ? r.time : column == sourceColumn ? r.source : r.line;
    g.drawText (text, Rectangle<int> (width, height).reduced (cellPadding, 0), Justification::centredLeft, true);
}

String CustomLoggerUI::LogList::getCellTooltip (int row, int)
{
    const auto r = owner.getRow (row);
    if (r.entrySource.isEmpty() && r.entryTime.isEmpty() && r.line.isEmpty())
        return "[Error]";
    if (r.entrySource.isNotEmpty())
        return r.entrySource + " (" + r.entryTime + ")\n" + r.line;
    return r.line;
}

} // namespace juce
