/*
 * Checks font measuring and UTF-8 decoding, label wrapping and alignment, and the reading of a
 * sprite's size and slice border. The plain tests call static or free functions directly, while
 * the TextLabel tests need the running runtime and canvas from the fixture. Sprite tests write
 * small files to the test temp directory and read them back by path. The sprite info provider is
 * shared state, so the test that swaps it must clear it again.
 */
#include "UiFixture.h"

#include "engine/ui/Font.h"
#include "engine/ui/SpriteInfo.h"

#include <fstream>

using namespace wh;

TEST(Font, RealMetricsScaleWithSize) {
    Font* f = Font::Get();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Path(), WORDHOOK_FONT_PATH);
    float w40 = f->Measure("Wordhook", 40);
    EXPECT_GT(w40, 100);
    EXPECT_LT(w40, 400);
    EXPECT_NEAR(f->Measure("Wordhook", 80), 2 * w40, 1e-3);
    EXPECT_GT(f->Measure("WW", 40), f->Measure("ii", 40)) << "proportional, not fixed width";
    EXPECT_GT(f->LineHeight(40), f->Ascender(40));
    EXPECT_EQ(Font::Get("/no/such/font.ttf"), nullptr);
}

TEST(Font, Utf8Decoding) {
    // One, two and three byte sequences, then a byte that can never start one. The index is
    // advanced by each call (1, 3, 6, 7), and the bad byte must yield the replacement character
    // and still move on by one, or a decoding loop would never end.
    std::string s = "a\xC3\xA9\xE2\x82\xAC\xFF";
    size_t i = 0;
    EXPECT_EQ(Font::NextCodePoint(s, i), U'a');
    EXPECT_EQ(Font::NextCodePoint(s, i), U'\u00E9');
    EXPECT_EQ(Font::NextCodePoint(s, i), U'\u20AC');
    EXPECT_EQ(Font::NextCodePoint(s, i), char32_t(0xFFFD));
    EXPECT_EQ(i, s.size());
}

class TextLabel : public whtest::UiFixture {};

TEST_F(TextLabel, WrapsWithinItsWidthAndAligns) {
    Text* t = UiFactory::CreateText("label", canvas, "the quick brown fox jumps over the lazy dog",
                                    40, {}, {300, 400});
    const TextLayout& l = t->Layout();
    ASSERT_GT(l.lines.size(), 2u);
    for (auto& line : l.lines) EXPECT_LE(line.width, 300.0f) << line.text;
    EXPECT_NEAR(l.height, l.lineHeight * float(l.lines.size()), 1e-3);
    t->SetWrap(false);
    EXPECT_EQ(t->Layout().lines.size(), 1u);
    t->SetAlignment(TextAlign::UpperLeft);
    t->SetText("Hi");
    // Line positions are measured from the centre of the box, so the 300 wide box runs from -150
    // to 150.
    EXPECT_NEAR(t->Layout().lines[0].x, -150, 1e-3);
    t->SetAlignment(TextAlign::MiddleRight);
    EXPECT_NEAR(t->Layout().lines[0].x + t->Layout().lines[0].width, 150, 1e-3);
    t->SetText("Supercalifragilistic");
    t->SetWrap(true);
    // Narrowing the box must invalidate the layout without a frame being run. The word has no
    // space to break at, so it has to be split inside itself to fit 120.
    RectTransform::Of(t->GetObject())->SetSizeDelta({120, 400});
    for (auto& line : t->Layout().lines) EXPECT_LE(line.width, 120.0f) << "long words split";
}

TEST(SpriteInfo, SvgAttributesPngHeaderAndMissingFiles) {
    std::string dir = ::testing::TempDir();
    {
        // Each temporary stream is closed at the end of its statement, so the files are complete
        // before they are read. Here stroke-width comes before width, so a reader that merely
        // searched for "width=" would return 3, and the px suffix must be ignored too.
        std::ofstream(dir + "/a.svg")
            << "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
               "stroke-width=\"3\" width=\"120px\" height=\"48\" data-slice=\"10 12 10 "
               "12\"><rect/></svg>";
        std::ofstream(dir + "/b.svg") << "<svg viewBox=\"0 0 64 32\"></svg>";
        const unsigned char png[24] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13,
                                       'I',  'H', 'D', 'R', 0,    0,    1,    0x2C, 0, 0, 0, 0x50};
        std::ofstream(dir + "/c.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png), 24);
    }
    SpriteInfo a = GetSpriteInfo(dir + "/a.svg");
    EXPECT_TRUE(a.found);
    EXPECT_EQ(a.width, 120);
    EXPECT_EQ(a.height, 48);
    EXPECT_EQ(a.border, (Border{10, 12, 10, 12}));
    SpriteInfo b = GetSpriteInfo(dir + "/b.svg");
    EXPECT_EQ(b.width, 64);
    EXPECT_EQ(b.height, 32);
    SpriteInfo c = GetSpriteInfo(dir + "/c.png");
    EXPECT_EQ(c.width, 300);
    EXPECT_EQ(c.height, 80);
    // A missing file is reported through the found flag, not by a failure.
    EXPECT_FALSE(GetSpriteInfo(dir + "/none.svg").found);
    SetSpriteInfoProvider([](const std::string&) { return SpriteInfo{true, 7, 9, {}}; });
    EXPECT_EQ(GetSpriteInfo(dir + "/a.svg").width, 7) << "the art pipeline can replace the reader";
    SetSpriteInfoProvider(nullptr);
}

TEST_F(TextLabel, ImageNativeSizeFromItsSvg) {
    std::string path = ::testing::TempDir() + "/native.svg";
    std::ofstream(path) << "<svg width=\"210\" height=\"90\"/>";
    Image* img = Box("img", canvas, {}, {10, 10});
    img->SetSprite(path);
    img->SetNativeSize();
    // The 10 by 10 box takes the sprite's 210 by 90 and stays centred on (540, 960), so its corner
    // is half a size up and left.
    whtest::ExpectRect(ScreenRectOf(img), 540 - 105, 960 - 45, 210, 90);
}
