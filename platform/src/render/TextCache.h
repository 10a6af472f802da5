#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "GlTexture.h"
#include "haul/core/Log.h"

typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace haul {

enum class TextBlockAlign { Left, Center, Right };

// A block of text drawn once into a texture, in white, to be tinted when drawn.
struct TextImage {
  GlTexture texture;
  int width = 0;   // pixels
  int height = 0;  // pixels
  long long lastUsed = 0;
};

// Text as textures, with the fonts it needs. Texts are kept by their words, size, face,
// wrapping and alignment, and let go when not drawn for a while. Without a font file it logs
// that once and gives no textures.
class TextCache {
 public:
  // `anisotropy` applies to texts made for the world (see Get).
  TextCache(Log& log, float anisotropy);
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;
  ~TextCache();

  bool available() const { return available_; }
  // Lines split at "\n"; a wrapWidth above 0 also breaks lines longer than that many pixels.
  // Texts for the world get mipmaps, being seen at every distance. Null for empty text or
  // when no font is available.
  const TextImage* Get(std::string_view text, int pixelSize, bool bold, int wrapWidth, TextBlockAlign align,
                       bool forWorld = false);
  // The pixel width of one line of text.
  int Width(std::string_view text, int pixelSize, bool bold);
  // Pixels from one line's top to the next.
  int LineHeight(int pixelSize, bool bold);

  // Forgets texts not drawn for a while; call once a frame.
  void EndFrame();
  // Counts the textures made and let go: a drawn frame may be shown again only while this
  // stays the same, since a new texture can take the name of one let go.
  std::uint64_t changes() const { return changes_; }

 private:
  TTF_Font* Font(int pixelSize, bool bold);

  Log& log_;
  float anisotropy_;
  bool available_ = false;
  bool ttfStarted_ = false;
  std::string regularFile_, boldFile_;
  long long frame_ = 0;
  std::uint64_t changes_ = 0;
  struct FontCloser {
    void operator()(TTF_Font* f) const;
  };
  std::map<std::pair<int, bool>, std::unique_ptr<TTF_Font, FontCloser>> fonts_;
  using Key = std::tuple<std::string, int, bool, int, int, bool>;
  std::map<Key, std::unique_ptr<TextImage>, std::less<>> texts_;
};

}  // namespace haul
