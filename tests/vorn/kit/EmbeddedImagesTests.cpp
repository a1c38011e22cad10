#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "TessaronResources.h"
#include "tests/ThemeColours.h"

#include <optional>
#include <vector>

// The embedded images must parse with the framework's SVG reader, keep the
// canvas the code lays them out by, and really use the colour that their users
// replace. Setting TESSARON_WRITE_IMAGES to a folder also writes every image,
// at full size and at the small sizes the editor draws it, as PNG files there.

namespace
{
struct EmbeddedImage
{
    const char* name;
    const char* data;
    int size;
    float width, height;
    std::optional<juce::Colour> onlyColour; // the one colour it is drawn in, when it is recoloured
    float smallWidth, smallHeight; // a size the editor draws it at
};

const juce::Colour white { 0xffffffff };

#define TESSARON_IMAGE(name) #name, TessaronResources::name##_svg, TessaronResources::name##_svgSize

const EmbeddedImage embeddedImages[] = {
    { TESSARON_IMAGE (knob_back), 600, 600, std::nullopt, 40, 40 },
    { TESSARON_IMAGE (knob_front), 420, 420, std::nullopt, 28, 28 },
    { TESSARON_IMAGE (filter_lowpass), 500, 150, white, 22, 6.6f },
    { TESSARON_IMAGE (filter_highpass), 500, 150, white, 22, 6.6f },
    { TESSARON_IMAGE (filter_bandpass), 500, 150, white, 22, 6.6f },
    { TESSARON_IMAGE (filter_notch), 500, 150, white, 22, 6.6f },
    { TESSARON_IMAGE (mute_icon), 200, 200, white, 16, 16 },
    { TESSARON_IMAGE (solo_icon), 200, 200, white, 16, 16 },
    { TESSARON_IMAGE (loop_icon), 200, 200, white, 18, 18 },
    { TESSARON_IMAGE (track_icon), 200, 200, white, 18, 18 },
    { TESSARON_IMAGE (random_icon), 200, 200, white, 22, 22 },
    { TESSARON_IMAGE (save_icon), 200, 200, theme::highlight, 20, 20 },
    { TESSARON_IMAGE (arrow_left), 200, 200, white, 16, 16 },
    { TESSARON_IMAGE (arrow_left_pressed), 200, 200, white, 16, 16 },
    { TESSARON_IMAGE (arrow_right), 200, 200, white, 16, 16 },
    { TESSARON_IMAGE (arrow_right_pressed), 200, 200, white, 16, 16 },
    { TESSARON_IMAGE (cog_icon), 200, 200, theme::highlight, 22, 22 },
    { TESSARON_IMAGE (product_logo), 600, 90, std::nullopt, 172, 32 },
    { TESSARON_IMAGE (maker_logo), 350, 108, std::nullopt, 832, 32 },
};

#undef TESSARON_IMAGE

std::unique_ptr<juce::Drawable> parse (const EmbeddedImage& image)
{
    return juce::Drawable::createFromImageData (image.data, (size_t) image.size);
}

// The drawable fitted into an image of the given size, on the given ground.
juce::Image render (const juce::Drawable& drawable, int width, int height, juce::Colour ground, juce::RectanglePlacement placement = juce::RectanglePlacement::centred, float opacity = 1.0f)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (ground);
    drawable.drawWithin (g, { (float) width, (float) height }, placement, opacity);
    return image;
}

void forEachShape (juce::Component& component, const std::function<void (juce::DrawableShape&)>& visit)
{
    if (auto* shape = dynamic_cast<juce::DrawableShape*> (&component))
        visit (*shape);

    for (auto* child : component.getChildren())
        forEachShape (*child, visit);
}

void PrintTo (const EmbeddedImage& image, std::ostream* stream)
{
    *stream << image.name;
}

std::string nameOf (const testing::TestParamInfo<EmbeddedImage>& info)
{
    return info.param.name;
}

class EmbeddedImageTest : public testing::TestWithParam<EmbeddedImage>
{
};

class RecolouredImageTest : public testing::TestWithParam<EmbeddedImage>
{
};

std::vector<EmbeddedImage> recolouredImages()
{
    std::vector<EmbeddedImage> images;

    for (const auto& image : embeddedImages)
        if (image.onlyColour.has_value())
            images.push_back (image);

    return images;
}

TEST_P (EmbeddedImageTest, ParsesToItsCanvas)
{
    const auto& image = GetParam();
    auto drawable = parse (image);
    ASSERT_NE (drawable, nullptr);

    // The users fit the drawing's bounds into their boxes, so the drawing
    // spans its whole canvas and keeps the canvas's proportions.
    const auto bounds = drawable->getDrawableBounds();
    EXPECT_NEAR (bounds.getX(), 0.0f, 1.0f);
    EXPECT_NEAR (bounds.getY(), 0.0f, 1.0f);
    EXPECT_NEAR (bounds.getWidth(), image.width, image.width * 0.01f);
    EXPECT_NEAR (bounds.getHeight(), image.height, image.height * 0.01f);
}

TEST_P (EmbeddedImageTest, DrawsSomethingVisible)
{
    auto drawable = parse (GetParam());
    ASSERT_NE (drawable, nullptr);

    const auto image = render (*drawable, 200, 200, juce::Colours::transparentBlack);
    int covered = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            covered += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;

    EXPECT_GT (covered, 200);
}

// A recoloured image is drawn only in the colour that is replaced: after the
// replacement every visible pixel has the new colour, and no original colour
// is left for a second replacement.
TEST_P (RecolouredImageTest, RecolouringReachesEveryShape)
{
    const auto& image = GetParam();
    auto drawable = parse (image);
    ASSERT_NE (drawable, nullptr);

    const juce::Colour red { 0xffff0000 };
    EXPECT_TRUE (drawable->replaceColour (*image.onlyColour, red));
    EXPECT_FALSE (drawable->replaceColour (*image.onlyColour, red));

    const auto rendered = render (*drawable, 200, 200, juce::Colours::transparentBlack);
    int offColour = 0, onColour = 0;

    for (int y = 0; y < rendered.getHeight(); ++y)
    {
        for (int x = 0; x < rendered.getWidth(); ++x)
        {
            const auto pixel = rendered.getPixelAt (x, y);

            if (pixel.getAlpha() < 64)
                continue;

            const bool isRed = pixel.getRed() > 200 && pixel.getGreen() < 40 && pixel.getBlue() < 40;
            (isRed ? onColour : offColour) += 1;
        }
    }

    EXPECT_GT (onColour, 200);
    EXPECT_EQ (offColour, 0);
}

INSTANTIATE_TEST_SUITE_P (Resources, EmbeddedImageTest, testing::ValuesIn (embeddedImages), nameOf);
INSTANTIATE_TEST_SUITE_P (Resources, RecolouredImageTest, testing::ValuesIn (recolouredImages()), nameOf);

// The filter-mode badges are outlines only: every shape is a white stroke 16
// units wide with no fill.
TEST (EmbeddedImages, FilterModeImagesAreWhiteStrokesSixteenWide)
{
    for (const auto& image : embeddedImages)
    {
        if (! juce::String (image.name).startsWith ("filter_"))
            continue;

        auto drawable = parse (image);
        ASSERT_NE (drawable, nullptr);
        int strokes = 0;

        forEachShape (*drawable, [&] (juce::DrawableShape& shape)
                      {
            const auto fill = shape.getFill();
            EXPECT_TRUE (fill.isColour() && fill.colour.isTransparent()) << image.name;

            if (shape.getStrokeType().getStrokeThickness() <= 0.0f)
                return;

            ++strokes;
            EXPECT_FLOAT_EQ (shape.getStrokeType().getStrokeThickness(), 16.0f) << image.name;
            EXPECT_EQ (shape.getStrokeFill().colour, white) << image.name; });

        EXPECT_GT (strokes, 0) << image.name;
    }
}

TEST (EmbeddedImages, FontLoadsAsTypeface)
{
    auto typeface = juce::Typeface::createSystemTypefaceFor (TessaronResources::roboto_medium_ttf,
                                                             (size_t) TessaronResources::roboto_medium_ttfSize);
    ASSERT_NE (typeface, nullptr);
    EXPECT_TRUE (typeface->getName().startsWith ("Roboto"));

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (juce::Font (typeface).withHeight (20.0f), "TESSARON", 0.0f, 0.0f);
    EXPECT_GT (glyphs.getBoundingBox (0, -1, true).getWidth(), 50.0f);
}

//==============================================================================
// Pictures for the eye: each image at full size, and as the editor shows it
// (recoloured, on the dark ground, at its small size), enlarged four times
// without smoothing so that every pixel can be judged.

const juce::Colour darkGround { 0xff131313 };
const juce::Colour sampleColours[] = { theme::filterAccent, theme::outAccent, theme::frame };

juce::Image enlarged (const juce::Image& image, int factor)
{
    juce::Image big (juce::Image::ARGB, image.getWidth() * factor, image.getHeight() * factor, true);

    for (int y = 0; y < big.getHeight(); ++y)
        for (int x = 0; x < big.getWidth(); ++x)
            big.setPixelAt (x, y, image.getPixelAt (x / factor, y / factor));

    return big;
}

void writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk());
    juce::PNGImageFormat().writeImageToStream (image, stream);
}

TEST (EmbeddedImages, WritesPicturesWhenAsked)
{
    const auto folderName = juce::SystemStats::getEnvironmentVariable ("TESSARON_WRITE_IMAGES", {});

    if (folderName.isEmpty())
        GTEST_SKIP() << "set TESSARON_WRITE_IMAGES to a folder to get the pictures";

    const juce::File folder (folderName);
    ASSERT_TRUE (folder.createDirectory());

    for (const auto& image : embeddedImages)
    {
        auto drawable = parse (image);
        ASSERT_NE (drawable, nullptr);
        const auto scale = 400.0f / juce::jmax (image.width, image.height);
        const auto fullW = juce::roundToInt (image.width * scale), fullH = juce::roundToInt (image.height * scale);
        writePng (render (*drawable, fullW, fullH, darkGround), folder.getChildFile (juce::String (image.name) + ".png"));

        const auto smallW = (int) std::ceil (image.smallWidth), smallH = (int) std::ceil (image.smallHeight);

        if (juce::String (image.name).endsWith ("_logo"))
        {
            // As the bottom bar shows them: left- or right-aligned, at alpha 0.8.
            const auto placement = juce::String (image.name) == "product_logo"
                                       ? juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid
                                       : juce::RectanglePlacement::xRight | juce::RectanglePlacement::yMid;
            writePng (render (*drawable, smallW, smallH, darkGround, placement, 0.8f),
                      folder.getChildFile (juce::String (image.name) + "_small.png"));
            continue;
        }

        juce::Image sheet (juce::Image::ARGB, (smallW + 2) * 3 * 6, smallH * 6, true);
        juce::Graphics g (sheet);
        g.fillAll (darkGround);
        int x = 0;

        for (auto colour : sampleColours)
        {
            auto copy = drawable->createCopy();

            if (image.onlyColour.has_value())
                copy->replaceColour (*image.onlyColour, colour);

            g.drawImageAt (enlarged (render (*copy, smallW, smallH, darkGround), 6), x, 0);
            x += (smallW + 2) * 6;
        }

        writePng (sheet, folder.getChildFile (juce::String (image.name) + "_small.png"));
    }
}
} // namespace
