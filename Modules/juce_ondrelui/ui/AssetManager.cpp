namespace juce
{

LUMIVAR_IMPLEMENT_SINGLETON (AssetManager)

namespace
{
    Image drawPicture (int size, const std::function<void (Graphics&, Rectangle<float>)>& draw)
    {
        Image image (Image::ARGB, size, size, true);
        Graphics g (image);
        draw (g, Rectangle<float> (0.0f, 0.0f, (float) size, (float) size));
        return image;
    }

    void drawDisc (Graphics& g, Rectangle<float> r, Colour colour)
    {
        g.setColour (colour);
        g.fillEllipse (r.reduced (1.0f));
    }

    Image desaturatedCopy (const Image& image)
    {
        Image grey = image.createCopy();
        if (grey.getFormat() == Image::RGB || grey.getFormat() == Image::ARGB)
            grey.desaturate();
        return grey;
    }
}

AssetManager::AssetManager()
{
    warningImage = drawPicture (24, [] (Graphics& g, Rectangle<float> r)
    {
        Path p;
        p.addTriangle (r.getCentreX(), 2.0f, 22.0f, 21.0f, 2.0f, 21.0f);
        g.setColour (Colour (0xFFFFD400));
        g.fillPath (p);
        g.setColour (Colours::black);
        g.fillRect (11.0f, 8.0f, 2.0f, 8.0f);
        g.fillRect (11.0f, 17.0f, 2.0f, 2.0f);
    });
    eyeImage = drawPicture (20, [] (Graphics& g, Rectangle<float> r)
    {
        Path eye;
        eye.startNewSubPath (1.0f, 10.0f);
        eye.quadraticTo (10.0f, 1.0f, 19.0f, 10.0f);
        eye.quadraticTo (10.0f, 19.0f, 1.0f, 10.0f);
        g.setColour (Colour (0xFF18B5EF));
        g.fillPath (eye);
        g.setColour (Colour (0xFF0B4F6B));
        g.fillEllipse (r.withSizeKeepingCentre (7.0f, 7.0f));
    });
    powerImage = drawPicture (20, [] (Graphics& g, Rectangle<float> r)
    {
        drawDisc (g, r, Colour (0xFFE03030));
        g.setColour (Colours::white);
        Path arc;
        arc.addCentredArc (10.0f, 10.5f, 5.0f, 5.0f, 0.0f, 0.6f, MathConstants<float>::twoPi - 0.6f, true);
        g.strokePath (arc, PathStrokeType (1.8f));
        g.fillRect (9.1f, 4.0f, 1.8f, 6.0f);
    });
    dragImage = drawPicture (16, [] (Graphics& g, Rectangle<float>)
    {
        g.setColour (Colour (0xFF9A9A9A));
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 2; ++col)
                g.fillEllipse (4.0f + col * 6.0f, 2.5f + row * 4.5f, 2.5f, 2.5f);
    });
    reloadImage = drawPicture (20, [] (Graphics& g, Rectangle<float> r)
    {
        drawDisc (g, r, Colour (0xFF2A7FD4));
        Path arc;
        arc.addCentredArc (10.0f, 10.0f, 5.0f, 5.0f, 0.0f, 0.4f, MathConstants<float>::twoPi - 0.9f, true);
        g.setColour (Colours::white);
        g.strokePath (arc, PathStrokeType (1.6f));
    });
    explorerImage = drawPicture (24, [] (Graphics& g, Rectangle<float>)
    {
        g.setColour (Colour (0xFFCCCCCC));
        g.drawEllipse (3.0f, 3.0f, 12.0f, 12.0f, 2.0f);
        g.drawLine (13.5f, 13.5f, 21.0f, 21.0f, 3.0f);
    });
    addImage = drawPicture (20, [] (Graphics& g, Rectangle<float> r)
    {
        drawDisc (g, r, Colour (0xFF3FA845));
        g.setColour (Colours::white);
        g.fillRect (9.0f, 5.0f, 2.0f, 10.0f);
        g.fillRect (5.0f, 9.0f, 10.0f, 2.0f);
    });
    removeImage = drawPicture (20, [] (Graphics& g, Rectangle<float> r)
    {
        drawDisc (g, r, Colour (0xFFD03A3A));
        g.setColour (Colours::white);
        g.drawLine (6.5f, 6.5f, 13.5f, 13.5f, 2.0f);
        g.drawLine (13.5f, 6.5f, 6.5f, 13.5f, 2.0f);
    });
    downArrowImage = drawPicture (16, [] (Graphics& g, Rectangle<float>)
    {
        Path p;
        p.startNewSubPath (3.0f, 5.5f);
        p.lineTo (8.0f, 10.5f);
        p.lineTo (13.0f, 5.5f);
        g.setColour (Colour (0xFFDDDDDD));
        g.strokePath (p, PathStrokeType (2.0f));
    });
    rightArrowImage = drawPicture (16, [] (Graphics& g, Rectangle<float>)
    {
        Path p;
        p.startNewSubPath (5.5f, 3.0f);
        p.lineTo (10.5f, 8.0f);
        p.lineTo (5.5f, 13.0f);
        g.setColour (Colour (0xFFDDDDDD));
        g.strokePath (p, PathStrokeType (2.0f));
    });
    auto checkbox = [] (Colour frame, Colour tick, bool on)
    {
        return drawPicture (24, [=] (Graphics& g, Rectangle<float> r)
        {
            const auto box = r.reduced (3.0f);
            g.setColour (Colour (0xFF1F1F1F));
            g.fillRoundedRectangle (box, 3.0f);
            g.setColour (frame);
            g.drawRoundedRectangle (box, 3.0f, 1.5f);
            if (! on)
                return;
            Path p;
            p.startNewSubPath (7.0f, 12.5f);
            p.lineTo (10.5f, 16.0f);
            p.lineTo (17.0f, 8.0f);
            g.setColour (tick);
            g.strokePath (p, PathStrokeType (2.5f));
        });
    };
    checkboxOnImage = checkbox (Colour (0xFF888888), Colour (0xFFFF922F), true);
    checkboxOffImage = checkbox (Colour (0xFF888888), Colour (0xFFFF922F), false);
    checkboxOnReadOnlyImage = checkbox (Colour (0xFF18B5EF), Colour (0xFF18B5EF), true);
    checkboxOffReadOnlyImage = checkbox (Colour (0xFF18B5EF), Colour (0xFF18B5EF), false);

    pinImage = drawPicture (16, [] (Graphics& g, Rectangle<float>)
    {
        g.setColour (Colour (0xFFD42A2A));
        g.fillEllipse (4.0f, 1.0f, 8.0f, 8.0f);
        g.setColour (Colour (0xFFAAAAAA));
        g.drawLine (8.0f, 8.0f, 8.0f, 15.0f, 1.5f);
    });
}

AssetManager::~AssetManager() = default;

ImageButton* AssetManager::createImageButton (const Image& image)
{
    auto* b = new ImageButton();
    b->setImages (false, true, true,
                  image, 0.7f, Colours::transparentBlack,
                  image, 1.0f, Colours::transparentBlack,
                  image, 1.0f, Colours::white.withAlpha (0.7f), 0.0f);
    return b;
}

ImageButton* AssetManager::createOverlayImageButton (const Image& image)
{
    const Image grey = desaturatedCopy (image);
    auto* b = new ImageButton();
    b->setImages (false, true, true,
                  grey, 0.5f, Colours::transparentBlack,
                  grey, 1.0f, Colours::white.withAlpha (0.2f),
                  image, 1.0f, Colours::transparentBlack, 0.0f);
    return b;
}

ImageButton* AssetManager::getAddButton()           { return createImageButton (addImage); }
ImageButton* AssetManager::getRemoveButton()        { return createImageButton (removeImage); }
ImageButton* AssetManager::getDownArrowButton()     { return createImageButton (downArrowImage); }
ImageButton* AssetManager::getRightArrowButton()    { return createImageButton (rightArrowImage); }

} // namespace juce
