// An SVG's own size read from its root element, as the drawing library would make it.
#include "render/SvgSize.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "support/TestWorld.h"

namespace haul::testing {
namespace {

// Pins the size reader from two sides. A table of short root tags fixes which texts give a size
// and which give none, then every .svg in the game's pictures folder is measured against the
// surface SDL_image really draws, so the two cannot drift apart unnoticed.
TEST(SvgSize, ReadsTheRootsWidthAndHeightInPixels) {
  const struct {
    const char* what;
    const char* text;
    // Empty means no size may be reported. A viewBox is no substitute: 100% by 100% with a 5 x 5
    // viewBox still expects nothing. Fractions go up, not to the nearest: 10.2 gives 11.
    std::optional<Vec2> size;
  } cases[] = {
      {"plain numbers", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)",
       Vec2(200, 100)},
      {"pixels, single quotes, spaces round =", "<svg height = '30px' width='40px' viewBox='0 0 4 3'>",
       Vec2(40, 30)},
      {"a declaration and a comment first",
       "<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"> -->\n<svg\nwidth=\"8\" height=\"9\">",
       Vec2(8, 9)},
      {"another element first", R"(<html><svg width="3" height="3">)", std::nullopt},
      {"fractions round up", R"(<svg width="10.2" height="7.5">)", Vec2(11, 8)},
      {"another unit", R"(<svg width="10mm" height="10mm">)", std::nullopt},
      {"a share of the page", R"(<svg width="100%" height="100%" viewBox="0 0 5 5">)", std::nullopt},
      {"no height", R"(<svg width="10" viewBox="0 0 10 10">)", std::nullopt},
      {"stroke-width is not width", R"(<svg stroke-width="3" height="5">)", std::nullopt},
      {"a tag cut short", "<svg width=\"3\" height=\"3\"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SvgSize::FromText(c.text), c.size);
  }
}

TEST(SvgSize, MatchesTheDrawingLibraryOnEveryPictureOfTheGame) {
  int svgs = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(TestWorld::DefaultAssets()) / "pictures")) {
    if (entry.path().extension() != ".svg") continue;
    SCOPED_TRACE(entry.path().filename().string());
    SDL_RWops* rw = SDL_RWFromFile(entry.path().c_str(), "rb");
    ASSERT_NE(rw, nullptr);
    // Zero for both sides asks for the picture's own size, unscaled. The loader leaves the stream
    // open, so it is closed here, before the assertion that may leave the test.
    SDL_Surface* drawn = IMG_LoadSizedSVG_RW(rw, 0, 0);
    SDL_RWclose(rw);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(SvgSize::Read(entry.path()), Vec2(drawn->w, drawn->h));
    SDL_FreeSurface(drawn);
    ++svgs;
  }
  // Without this, a folder holding no .svg would pass with nothing compared.
  EXPECT_GT(svgs, 0);
}

}  // namespace
}  // namespace haul::testing
