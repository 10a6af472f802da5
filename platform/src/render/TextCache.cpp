/*
 * Turns strings into white GL textures through SDL_ttf and keeps them for reuse. Get takes a font
 * from Font, looks the text up by its key and, on a miss, renders, uploads and stores it; Width
 * and LineHeight measure with the same fonts and make no texture. Get stamps what it returns with
 * the frame counter, which EndFrame advances before it drops texts left unused. The cache owns
 * both fonts and images, so a pointer from Get holds only until EndFrame drops its text or the
 * cache is destroyed.
 */
#include "TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "FontLocator.h"

namespace haul {

namespace {
// A text last used in frame 10 is still kept at frame 130 and dropped at 131.
constexpr long long kKeepFrames = 120;
constexpr int kMinSize = 4, kMaxSize = 512;  // pixels
}  // namespace

void TextCache::FontCloser::operator()(TTF_Font* f) const {
  TTF_CloseFont(f);
}

TextCache::TextCache(Log& log, float anisotropy) : log_(log), anisotropy_(anisotropy) {
  if (TTF_Init() != 0) {
    log_.Warning(std::string("no text: the font library did not start: ") + TTF_GetError());
    return;
  }
  // Kept apart from available_, so the destructor shuts the library down even when no font file
  // was found.
  ttfStarted_ = true;
  const FontLocator::Files files = FontLocator::Find();
  regularFile_ = files.regular;
  boldFile_ = files.bold;
  if (regularFile_.empty()) {
    log_.Warning("no text: DejaVu Sans was not found (install the fonts-dejavu-core package)");
    return;
  }
  available_ = true;
}

TextCache::~TextCache() {
  // Members outlive the destructor's body, so the fonts must be closed here, before TTF_Quit.
  texts_.clear();
  fonts_.clear();
  if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
  if (!available_) return nullptr;
  pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  const bool ownBold = bold && !boldFile_.empty();
  TTF_Font* f = TTF_OpenFont((ownBold ? boldFile_ : regularFile_).c_str(), pixelSize);
  if (!f) {
    log_.Warning("no text: cannot open the font " + (ownBold ? boldFile_ : regularFile_) + ": " +
                 TTF_GetError());
    // Turns all text off, so the warning is not repeated on each call.
    available_ = false;
    return nullptr;
  }
  if (bold && !ownBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  fonts_.emplace(key, std::unique_ptr<TTF_Font, FontCloser>(f));
  return f;
}

const TextImage* TextCache::Get(std::string_view text, int pixelSize, bool bold, int wrapWidth,
                                TextBlockAlign align, bool forWorld) {
  if (text.empty()) return nullptr;
  TTF_Font* font = Font(pixelSize, bold);
  if (!font) return nullptr;
  Key key{std::string(text), pixelSize, bold, std::max(wrapWidth, 0), static_cast<int>(align), forWorld};
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second->lastUsed = frame_;
    return it->second.get();
  }
  // Alignment is a setting of the font, which texts of other alignments share, so it is set before
  // each render.
  TTF_SetFontWrappedAlign(font, align == TextBlockAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                : align == TextBlockAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                 : TTF_WRAPPED_ALIGN_LEFT);
  const std::string& words = std::get<0>(key);
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, words.c_str(), SDL_Color{255, 255, 255, 255},
                                                  static_cast<Uint32>(std::max(wrapWidth, 0)));
  if (!s) return nullptr;  // nothing visible in it (only spaces) or a glyph failure
  auto image = std::make_unique<TextImage>();
  GlTexture::Options options;
  options.mipmaps = forWorld;
  options.anisotropy = forWorld ? anisotropy_ : 1.0f;
  const bool ok = image->texture.Upload(s, options);
  image->width = s->w;
  image->height = s->h;
  SDL_FreeSurface(s);
  // Nothing is stored on failure, so the next call tries again.
  if (!ok) return nullptr;
  image->lastUsed = frame_;
  ++changes_;
  return texts_.emplace(std::move(key), std::move(image)).first->second.get();
}

int TextCache::Width(std::string_view text, int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  if (!font || text.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h) != 0) return 0;
  return w;
}

int TextCache::LineHeight(int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  return font ? TTF_FontLineSkip(font) : pixelSize;
}

void TextCache::EndFrame() {
  ++frame_;
  changes_ +=
      std::erase_if(texts_, [&](const auto& entry) { return frame_ - entry.second->lastUsed > kKeepFrames; });
}

}  // namespace haul
