#pragma once

namespace juce
{

/** The framework's shared small pictures and the image buttons made from
    them. Each picture is drawn once, when the manager is made, and shared. */
class AssetManager
{
public:
    AssetManager();
    virtual ~AssetManager();

    LUMIVAR_DECLARE_SINGLETON (AssetManager)

    Image warningImage, eyeImage, powerImage, dragImage, reloadImage, explorerImage;
    Image addImage, removeImage, downArrowImage, rightArrowImage, pinImage;
    /** The pictures of a bool toggle: editable, and read-only (blue). */
    Image checkboxOnImage, checkboxOffImage, checkboxOnReadOnlyImage, checkboxOffReadOnlyImage;

    /** Dim at rest, full under the mouse, veiled white while pressed. Owned by the caller. */
    static ImageButton* createImageButton (const Image& image);
    /** A toggle: grey and faint while off, the picture itself while on. Owned by the caller. */
    static ImageButton* createOverlayImageButton (const Image& image);

    ImageButton* getAddButton();
    ImageButton* getRemoveButton();
    ImageButton* getDownArrowButton();
    ImageButton* getRightArrowButton();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AssetManager)
};

} // namespace juce
