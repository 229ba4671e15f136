#pragma once

namespace juce
{

/** The "Logger" panel: the logger's history as a table, one row per line of
    each entry, coloured by level. A burst of messages refreshes it once, one
    "Logger Refresh Rate" interval after its first message. */
class CustomLoggerUI : public ShapeShifterContentComponent,
                       public CustomLogger::LogListener,
                       public Button::Listener,
                       private TableHeaderComponent::Listener,
                       private Timer
{
public:
    CustomLoggerUI (const String& contentName, CustomLogger* logger);
    ~CustomLoggerUI() override;

    /** One table row: the entry's first line carries its time and source. */
    struct Row
    {
        String time, source, line;        // the cells
        String entryTime, entrySource;     // of the entry, on every line
        int severity = -1;
        bool found = false;
    };

    class LogList : public TableListBoxModel
    {
    public:
        explicit LogList (CustomLoggerUI& owner) : owner (owner) {}
        int getNumRows() override;
        void paintRowBackground (Graphics&, int row, int width, int height, bool selected) override;
        void paintCell (Graphics&, int row, int column, int width, int height, bool selected) override;
        String getCellTooltip (int row, int column) override;

    private:
        CustomLoggerUI& owner;
    };

    enum ColumnIds { timeColumn = 1, sourceColumn = 2, contentColumn = 3 };
    static constexpr float rowFontHeight = 12.0f;
    /** The room between a cell's text and each of its edges. */
    static constexpr int cellPadding = 4;

    CustomLogger* logger;
    LogList logList { *this };
    TableListBox table { "CustomLogger", &logList };
    TextButton clearButton { "Clear" }, copyAllButton { "Copy All" }, autoScrollButton { "Auto Scroll" };
    std::atomic<int> totalLogRow { 0 };

    static inline const Colour infoColour { 153, 153, 153 };
    static Colour debugColour()     { return Colour (24, 181, 239).withSaturation (0.2f).darker (0.3f); }
    static Colour levelColour (const Row& r);

    /** Time of day as the "Time" column shows it ("9:05:03.042"); without milliseconds for "Copy All". */
    static String timeText (int64 ms, bool withMillis = true);

    Row getRow (int row) const;
    /** The whole history as "Copy All" puts it on the clipboard. */
    String getAllText() const;
    void clearLog();
    /** The text of menu entry 1 (content only) or 2 (all) for a row. */
    String getCopyText (int row, bool all) const;

    void newMessage (const CustomLogger::LogEvent&) override;
    void buttonClicked (Button* b) override;
    void resized() override;
    void mouseDown (const MouseEvent& e) override;
    void mouseDrag (const MouseEvent& e) override;

    /** The refresh the timer makes, public so tests need not wait for it. */
    void refresh();

private:
    void timerCallback() override;
    /** "Content" takes the width the other visible columns and the scroll bar leave, at least 100. */
    void fitContentColumn();
    void tableColumnsResized (TableHeaderComponent*) override;
    void tableColumnsChanged (TableHeaderComponent*) override {}
    void tableSortOrderChanged (TableHeaderComponent*) override {}

    /** "Time" and "Source" as fitContentColumn last saw them. */
    std::pair<int, int> fittedWidths;
    Array<LogElement> history;   // the logger's, as of the last refresh
    int pressedRow = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLoggerUI)
};

} // namespace juce
