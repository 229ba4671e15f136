#pragma once

namespace juce
{

/** One entry of the panel catalogue: a name and the function that makes its content. */
struct ShapeShifterDefinition
{
    using CreatorFunc = std::function<ShapeShifterContent* (const String& contentName)>;

    ShapeShifterDefinition (const String& name, CreatorFunc creator) : contentName (name), createFunc (std::move (creator)) {}

    String contentName;
    CreatorFunc createFunc;
};

/** The catalogue of panel contents by name, in registration order (which
    numbers them in the "View" menu). */
class ShapeShifterFactory
{
public:
    ShapeShifterFactory();
    ~ShapeShifterFactory();

    LUMIVAR_DECLARE_SINGLETON (ShapeShifterFactory)

    OwnedArray<ShapeShifterDefinition> defs;
    /** Old name to current name; keys compare without regard to case. */
    StringPairArray aliases { true };

    void addDefinition (const String& name, ShapeShifterDefinition::CreatorFunc creator);
    ShapeShifterDefinition* getDefinitionForName (const String& name);
    /** Null, creating nothing, for a name no definition has. */
    ShapeShifterContent* createContentForName (const String& name);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeShifterFactory)
};

} // namespace juce
