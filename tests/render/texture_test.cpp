/*
 * Generates each texture and samples single points to see that markings and surfaces are where
 * they should be, then checks repeatability and the lookup by name. Sampling takes fractions of
 * the image, so the tests hold at any resolution that keeps the layout.
 */
#include <gtest/gtest.h>

#include "platform/render/texture.h"

namespace td {
namespace {

struct Texel {
  int r, g, b;
};

// Expects u and v from 0 to 1. At exactly 1 the product equals the width or height, one past the
// end, so it is held to the last texel. Each texel takes four bytes, and the fourth is left out of
// the result.
Texel at(const TextureImage& img, float u, float v) {
  int x = std::min(img.width - 1, static_cast<int>(u * img.width));
  int y = std::min(img.height - 1, static_cast<int>(v * img.height));
  const uint8_t* p = &img.rgba[static_cast<size_t>((y * img.width + x) * 4)];
  return {p[0], p[1], p[2]};
}

// The ranges for asphalt, white and yellow do not overlap, so a sample can never pass as two of
// them.
bool asphalt(Texel t) {
  return t.r < 80 && t.g < 80 && t.b < 85;
}
bool white(Texel t) {
  return t.r > 220 && t.g > 220 && t.b > 220;
}
bool yellow(Texel t) {
  return t.r > 220 && t.g > 170 && t.b < 80;
}

// Where the markings are on each road texture, and what the others are made of.
TEST(TextureTest, MarkingsAndSurfacesSitWhereTheRoadExpectsThem) {
  // On the road, u runs across and v along it: the lane dash at u = 0.27 is white at v = 0.25 and
  // bare at 0.75, while the centre line is yellow at both heights tried. The lambdas capture
  // nothing, which lets them convert to the plain function pointer.
  struct Case {
    TextureKind kind;
    float u, v;
    bool (*expect)(Texel);
    const char* what;
  } cases[] = {
      {TextureKind::road, 0.5f, 0.3f, yellow, "solid centre line"},
      {TextureKind::road, 0.5f, 0.8f, yellow, "centre line is not dashed"},
      {TextureKind::road, 0.04f, 0.6f, white, "edge line"},
      {TextureKind::road, 0.27f, 0.25f, white, "lane dash"},
      {TextureKind::road, 0.27f, 0.75f, asphalt, "gap between dashes"},
      {TextureKind::road, 0.15f, 0.5f, asphalt, "lane surface"},
      {TextureKind::zebra, 0.03f, 0.5f, white, "first crossing stripe"},
      {TextureKind::zebra, 0.19f, 0.5f, asphalt, "gap between stripes"},
      {TextureKind::grass, 0.3f, 0.3f, [](Texel t) { return t.g > t.r + 40 && t.g > t.b + 40; },
       "green"},
      {TextureKind::stripes, 0.1f, 0.05f, [](Texel t) { return t.r > 180 && t.g < 60; },
       "red stripe"},
      {TextureKind::none, 0.5f, 0.5f, white, "plain white"},
  };
  for (const Case& c : cases) {
    TextureImage img = generate_texture(c.kind);
    // This has to stop the test on failure, because the sampling below indexes the bytes without a
    // bounds check.
    ASSERT_EQ(img.rgba.size(), static_cast<size_t>(img.width * img.height * 4));
    Texel t = at(img, c.u, c.v);
    EXPECT_TRUE(c.expect(t)) << c.what << ": rgb(" << t.r << ", " << t.g << ", " << t.b << ")";
  }
}

TEST(TextureTest, GeneratedTexturesAreTheSameEveryRun) {
  // Both images are built in the same process and compared byte for byte, so a generator that
  // carried random state from one call to the next would fail.
  for (int k = 0; k < kTextureKindCount; ++k)
    EXPECT_EQ(generate_texture(static_cast<TextureKind>(k)).rgba,
              generate_texture(static_cast<TextureKind>(k)).rgba);
}

TEST(TextureTest, NamesMapToKinds) {
  // The empty name is valid and means no texture, whereas an unknown name gives no result at all.
  EXPECT_EQ(texture_named(""), TextureKind::none);
  EXPECT_EQ(texture_named("zebra"), TextureKind::zebra);
  EXPECT_FALSE(texture_named("marble"));
}

}  // namespace
}  // namespace td
