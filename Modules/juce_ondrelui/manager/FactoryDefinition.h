#pragma once

namespace juce
{

/** One creatable kind of a Factory: its type name, where its entry sits in
    the add menu ("A/B" for nested sub-menus), and how to build the item. */
template <class T>
class BaseFactoryDefinition
{
public:
    BaseFactoryDefinition (const String& path, const String& typeName)
        : type (typeName), menuPath (path) {}
    virtual ~BaseFactoryDefinition() = default;

    virtual const String& getTypeRef() const    { return type; }
    virtual T* create()                         { return createDefault<T>(); }

    String type;
    String menuPath;
    Image icon;
    bool isEnabled = true;

private:
    template <class U>
    static U* createDefault()
    {
        if constexpr (std::is_constructible_v<U, var>)
            return new U (var());
        else if constexpr (std::is_default_constructible_v<U>)
            return new U();
        else
            return nullptr;
    }
};

template <class T, typename CreateFunc>
class FactoryDefinition : public BaseFactoryDefinition<T>
{
public:
    FactoryDefinition (const String& path, const String& typeName, CreateFunc func)
        : BaseFactoryDefinition<T> (path, typeName), createFunc (std::move (func)) {}

    CreateFunc createFunc;
};

/** A definition with a parameter object handed to its create function; the
    object always carries the definition's "type". */
template <class T, typename CreateFunc>
class FactoryParametricDefinition : public FactoryDefinition<T, CreateFunc>
{
public:
    FactoryParametricDefinition (const String& path, const String& typeName, CreateFunc func,
                                 var parameters = var (new DynamicObject()))
        : FactoryDefinition<T, CreateFunc> (path, typeName, std::move (func)), params (parameters)
    {
        if (params.getDynamicObject() == nullptr)
            params = var (new DynamicObject());

        params.getDynamicObject()->setProperty ("type", typeName);
    }

    var params;
};

/** The definition every factory uses: create (var params) -> new T. */
template <class T>
class FactorySimpleParametricDefinition : public FactoryParametricDefinition<T, std::function<T* (var)>>
{
public:
    using CreateFunc = std::function<T* (var)>;
    using Base = FactoryParametricDefinition<T, CreateFunc>;

    FactorySimpleParametricDefinition (const String& path, const String& typeName, CreateFunc func,
                                       var parameters = var (new DynamicObject()))
        : Base (path, typeName, std::move (func), parameters) {}

    static FactorySimpleParametricDefinition* createDef (const String& path, const String& typeName, CreateFunc func,
                                                         var parameters = var (new DynamicObject()))
    {
        return new FactorySimpleParametricDefinition (path, typeName, std::move (func), parameters);
    }

    FactorySimpleParametricDefinition* addParam (const String& name, const var& value)
    {
        this->params.getDynamicObject()->setProperty (name, value);
        return this;
    }

    /** The create function sees the definition's own parameter object. */
    T* create() override
    {
        return this->createFunc ? this->createFunc (this->params) : nullptr;
    }

    /** The parameters overlaid with the data's properties, on a copy: the
        definition's own object is left as it was. */
    virtual T* createWithParams (var data)
    {
        auto* dataObject = data.getDynamicObject();
        if (dataObject == nullptr)
            return create();

        var merged (this->params.getDynamicObject()->clone().get());
        for (auto& p : dataObject->getProperties())
            merged.getDynamicObject()->setProperty (p.name, p.value);

        return this->createFunc ? this->createFunc (merged) : nullptr;
    }
};

} // namespace juce
