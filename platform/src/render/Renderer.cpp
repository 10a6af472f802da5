#include "haul/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "GuiPainter.h"
#include "LineDrawer.h"
#include "ParticleDrawer.h"
#include "PictureCache.h"
#include "PicturePreloadImpl.h"
#include "ScreenPainter.h"
#include "ShadowMap.h"
#include "SkyDrawer.h"
#include "SpriteBatch.h"
#include "TextCache.h"
#include "WorldDrawer.h"
#include "WorldSignature.h"
#include "WorldTarget.h"
#include "haul/core/Transform.h"
#include "haul/render/Camera.h"
#include "haul/render/Environment.h"
#include "haul/render/Light.h"
#include "haul/render/MeshRenderer.h"
#include "haul/render/ParticleEmitter.h"
#include "haul/render/RuntimeMesh.h"
#include "haul/render/ScreenPicture.h"
#include "haul/render/ScreenText.h"
#include "haul/render/WorldText.h"
#include "haul/ui/UiImage.h"

namespace haul {
namespace {

// Texels on a side of the shadow map. A software GL pays for every texel it clears and
// rasterises, each frame.
constexpr int kShadowMapSize = 2048;
constexpr int kSoftwareShadowMapSize = 1024;
constexpr float kNoCameraGrey = 0.13f;
// The most pixels a software GL draws the world in, when the scale is left to the renderer:
// about what it shades in a sixtieth of a second in the heaviest level with two threads.
constexpr float kSoftwareWorldPixels = 1280.0f * 720.0f;
// Below this a world stretched over the window looks smeared.
constexpr float kLeastWorldScale = 0.5f;

bool IsSoftware(const std::string& renderer) {
  for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
    if (renderer.find(name) != std::string::npos) return true;
  return false;
}

Vec3 Rgb(const Color& c) {
  return Vec3(c.r, c.g, c.b);
}

}  // namespace

struct Renderer::Impl {
  Impl(Engine& e, Window& w, Log& l, bool isSoftware, float anisotropy)
      : engine(e),
        window(w),
        log(l),
        software(isSoftware),
        pictures(l, anisotropy),
        texts(l, anisotropy),
        screen(batch, pictures, texts),
        gui(batch, pictures, texts),
        world(pictures, texts),
        particles(pictures) {}

  Engine& engine;
  Window& window;
  Log& log;
  bool software;
  PictureCache pictures;
  TextCache texts;
  SpriteBatch batch;
  ScreenPainter screen;
  GuiPainter gui;
  WorldDrawer world;
  SkyDrawer sky;
  ParticleDrawer particles;
  LineDrawer lines;
  std::function<void(std::vector<WorldLine>&)> lineSource;
  std::vector<WorldLine> frameLines;
  ShadowMap shadowMap;
  WorldTarget worldTarget;
  float worldScaleSetting = 0;  // 0: chosen by the renderer
  bool worldTargetFailed = false;
  Environment defaultEnvironment;

  // What the frame shows, in scene order, gathered again when the scene's make-up changed;
  // the cameras by depth, every frame.
  std::vector<const Camera*> cameras;
  std::vector<const MeshRenderer*> meshes;
  std::vector<const RuntimeMesh*> runtimeMeshes;
  std::vector<const WorldText*> worldTexts;
  std::vector<const ParticleEmitter*> emitters;
  std::vector<FlatPicture> screenPictures;
  std::vector<const ScreenText*> screenTexts;
  const Light* sun = nullptr;
  const Environment* environment = nullptr;

  void Gather();
  void GatherScene();
  enum class Kind : std::uint8_t {
    Other,
    Mesh,
    ScreenPicture,
    UiImage,
    ScreenText,
    RuntimeMesh,
    Emitter,
    WorldText,
    Camera,
    Light,
    Environment
  };
  Kind KindOf(const std::type_info& t);
  std::unordered_map<const std::type_info*, Kind> kinds;
  std::vector<const Camera*> sceneCameras;  // in scene order
  std::uint64_t gatheredAt = 0;             // the engine's count of scene changes when last gathered
  bool gathered = false;
  void Visit(const SceneObject& o);
  WorldLighting Lighting() const;
  const Camera* ShadowCamera() const;
  // `cleared`: the window was just cleared as this camera clears.
  void DrawCamera(const Camera& camera, const WorldLighting& lighting, int width, int height, bool cleared);
  void DrawWorld(int width, int height);
  // The world's programs and its shadow map are made when a camera first draws or when asked
  // to: a flat first screen (the splash, a menu) does not wait for them. False, said once in
  // the log, when the GL cannot make them.
  bool WorldReady();
  enum class SetUp : std::uint8_t { NotYet, Done, Failed };
  SetUp worldSetUp = SetUp::NotYet;
  float WorldScale(int width, int height) const;
  void ClearWindow() const;
  Vec2 Layout() const;
  float Scale(Vec2 layout) const;

  // The frame on the screen, for leaving an unchanged one there.
  bool shown = false;
  bool redraw = false;
  bool shownWorldKnown = false;  // the frame on the screen has a world, of signature shownWorld
  bool worldPending = false;     // this frame's world is the one on the screen and not drawn yet
  std::uint64_t shownSignature = 0;
  double shownAt = 0;  // unscaled seconds
  std::uint64_t shownWorld = 0;
  double shownWorldAt = 0;       // unscaled seconds
  std::uint64_t frameWorld = 0;  // this frame's world
  std::uint64_t WorldNow(int width, int height) const;
  // The world on the screen is younger than its cameras' frame rate allows to replace.
  bool Early() const;
  // When the frame is drawn after all: the world Draw left undrawn, or a clear window
  // under a flat layer.
  void DrawHeldWorld();
};

std::uint64_t Renderer::Impl::WorldNow(int width, int height) const {
  return WorldSignature::Of(
      WorldSignature::Scene{cameras, meshes, runtimeMeshes, worldTexts, emitters, sun, environment},
      gatheredAt, width, height);
}

bool Renderer::Impl::Early() const {
  float rate = 0;
  for (const Camera* c : cameras) {
    if (c->framesPerSecond <= 0) return false;
    rate = std::max(rate, c->framesPerSecond);
  }
  const double now = engine.time().unscaledTime;
  // A little early counts as on time, or a rate that divides the game's would skip a frame.
  return now >= shownWorldAt && now - shownWorldAt < 0.9 / static_cast<double>(rate);
}

void Renderer::Impl::DrawHeldWorld() {
  if (!worldPending) {
    ClearWindow();
    return;
  }
  worldPending = false;
  const int width = window.drawableWidth(), height = window.drawableHeight();
  // The GUI pass may have changed the scene's make-up since Draw gathered it.
  if (!gathered || gatheredAt != engine.sceneChanges()) {
    Gather();
    frameWorld = WorldNow(width, height);
  }
  if (cameras.empty()) {
    ClearWindow();
    return;
  }
  DrawWorld(width, height);
}

Renderer::Impl::Kind Renderer::Impl::KindOf(const std::type_info& t) {
  // type_info's == may compare names character by character, and a level has thousands of
  // behaviours to sort every time its make-up changes: each class is asked once.
  if (const auto it = kinds.find(&t); it != kinds.end()) return it->second;
  Kind k = Kind::Other;
  if (t == typeid(MeshRenderer))
    k = Kind::Mesh;
  else if (t == typeid(ScreenPicture))
    k = Kind::ScreenPicture;
  else if (t == typeid(UiImage))
    k = Kind::UiImage;
  else if (t == typeid(ScreenText))
    k = Kind::ScreenText;
  else if (t == typeid(RuntimeMesh))
    k = Kind::RuntimeMesh;
  else if (t == typeid(ParticleEmitter))
    k = Kind::Emitter;
  else if (t == typeid(WorldText))
    k = Kind::WorldText;
  else if (t == typeid(Camera))
    k = Kind::Camera;
  else if (t == typeid(Light))
    k = Kind::Light;
  else if (t == typeid(Environment))
    k = Kind::Environment;
  kinds.emplace(&t, k);
  return k;
}

void Renderer::Impl::Visit(const SceneObject& o) {
  if (!o.activeSelf()) return;
  for (const auto& b : o.behaviours()) {
    if (!b->enabled()) continue;
    const Behaviour* p = b.get();
    switch (KindOf(typeid(*p))) {
      case Kind::Mesh:
        meshes.push_back(static_cast<const MeshRenderer*>(p));
        break;
      case Kind::ScreenPicture:
        screenPictures.push_back(FlatPicture{static_cast<const ScreenPicture*>(p), nullptr});
        break;
      case Kind::UiImage:
        screenPictures.push_back(FlatPicture{nullptr, static_cast<const UiImage*>(p)});
        break;
      case Kind::ScreenText:
        screenTexts.push_back(static_cast<const ScreenText*>(p));
        break;
      case Kind::RuntimeMesh:
        runtimeMeshes.push_back(static_cast<const RuntimeMesh*>(p));
        break;
      case Kind::Emitter:
        emitters.push_back(static_cast<const ParticleEmitter*>(p));
        break;
      case Kind::WorldText:
        worldTexts.push_back(static_cast<const WorldText*>(p));
        break;
      case Kind::Camera:
        sceneCameras.push_back(static_cast<const Camera*>(p));
        break;
      case Kind::Light:
        if (!sun) sun = static_cast<const Light*>(p);
        break;
      case Kind::Environment:
        if (!environment) environment = static_cast<const Environment*>(p);
        break;
      case Kind::Other:
        break;
    }
  }
  for (const auto& child : o.children()) Visit(*child);
}

void Renderer::Impl::Gather() {
  // What is drawn changes only with the scene's make-up (objects, behaviours, their being
  // active or enabled), so a level of thousands of objects is walked only when it changed.
  // A camera's depth may change by itself.
  const auto byDepth = [](const Camera* a, const Camera* b) { return a->depth < b->depth; };
  if (!gathered || gatheredAt != engine.sceneChanges()) {
    gathered = true;
    gatheredAt = engine.sceneChanges();
    GatherScene();
  }
  cameras = sceneCameras;
  std::stable_sort(cameras.begin(), cameras.end(), byDepth);
}

void Renderer::Impl::GatherScene() {
  sceneCameras.clear();
  meshes.clear();
  runtimeMeshes.clear();
  worldTexts.clear();
  emitters.clear();
  screenPictures.clear();
  screenTexts.clear();
  sun = nullptr;
  environment = nullptr;
  for (const auto& root : engine.roots()) Visit(*root);
}

WorldLighting Renderer::Impl::Lighting() const {
  const Environment& env = environment ? *environment : defaultEnvironment;
  WorldLighting l;
  l.ambient = Rgb(env.ambientColor);
  l.skyTop = Rgb(env.skyTopColor);
  l.skyHorizon = Rgb(env.skyHorizonColor);
  l.skyGround = Rgb(env.groundColor);
  l.fog = env.fog && env.fogEnd > env.fogStart;
  l.fogColor = Rgb(env.fogColor);
  l.fogStart = env.fogStart;
  l.fogEnd = env.fogEnd;
  if (sun) {
    const Vec3 d = sun->direction();
    l.sunDirection = glm::length(d) > 0 ? -glm::normalize(d) : Vec3(0, 1, 0);
    l.sunColor = Rgb(sun->color) * std::max(sun->intensity, 0.0f);
    l.shadowStrength = std::clamp(sun->shadowStrength, 0.0f, 1.0f);
  }
  return l;
}

// The shadow map follows the camera that shows the most of the screen.
const Camera* Renderer::Impl::ShadowCamera() const {
  const Camera* best = nullptr;
  float bestArea = 0;
  for (const Camera* c : cameras) {
    const float area = c->viewport.width * c->viewport.height;
    if (area > bestArea) best = c, bestArea = area;
  }
  return best;
}

void Renderer::Impl::DrawCamera(const Camera& camera, const WorldLighting& lighting, int width, int height,
                                bool cleared) {
  const Rect& v = camera.viewport;
  const int x0 = static_cast<int>(std::lround(std::clamp(v.x, 0.0f, 1.0f) * static_cast<float>(width)));
  const int y0 = static_cast<int>(std::lround(std::clamp(v.y, 0.0f, 1.0f) * static_cast<float>(height)));
  const int x1 =
      static_cast<int>(std::lround(std::clamp(v.x + v.width, 0.0f, 1.0f) * static_cast<float>(width)));
  const int y1 =
      static_cast<int>(std::lround(std::clamp(v.y + v.height, 0.0f, 1.0f) * static_cast<float>(height)));
  if (x1 <= x0 || y1 <= y0) return;
  glViewport(x0, y0, x1 - x0, y1 - y0);
  // A clear of the whole window is far cheaper for a software GL than a clear of a part.
  const bool whole = x0 == 0 && y0 == 0 && x1 == width && y1 == height;
  if (whole) {
    glDisable(GL_SCISSOR_TEST);
  } else {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
  }
  glDepthMask(GL_TRUE);
  if (cleared) {
    // The window's clear was this camera's.
  } else if (camera.clearFlags == CameraClear::Color) {
    const Color& c = camera.clearColor;
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clearFlags == CameraClear::Depth) {
    glClear(GL_DEPTH_BUFFER_BIT);
  } else {
    // The sky's dome stops under the horizon; the clear paints the rest of it.
    glClearColor(lighting.skyGround.x, lighting.skyGround.y, lighting.skyGround.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  const Transform& t = camera.transform();
  const Quat r = t.rotation();
  WorldView view(camera.ViewMatrix(),
                 camera.ProjectionMatrix(static_cast<float>(x1 - x0) / static_cast<float>(y1 - y0)),
                 t.position(), r * Vec3(1, 0, 0), r * Vec3(0, 1, 0), r * Vec3(0, 0, 1));
  view.pixelsPerMetre = static_cast<float>(y1 - y0) / 2 /
                        std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) / 2);
  world.DrawOpaque(view, lighting);
  if (camera.clearFlags == CameraClear::Sky) sky.Draw(view, lighting);
  world.DrawBlended(view, lighting);
  particles.Draw(emitters, view, lighting);
  lines.Draw(frameLines, view);
  glDisable(GL_SCISSOR_TEST);
}

bool Renderer::Impl::WorldReady() {
  if (worldSetUp == SetUp::NotYet) {
    std::string error;
    const bool made = world.Init(error) && sky.Init(error) && particles.Init(error) && lines.Init(error) &&
                      worldTarget.Init(error) &&
                      shadowMap.Init(software ? kSoftwareShadowMapSize : kShadowMapSize, error);
    if (const GLenum e = glGetError(); made && e != GL_NO_ERROR)
      error = "the GL refused to set up drawing (error " + std::to_string(e) + ")";
    worldSetUp = error.empty() ? SetUp::Done : SetUp::Failed;
    if (!error.empty()) log.Error("cannot draw the world: " + error);
  }
  return worldSetUp == SetUp::Done;
}

float Renderer::Impl::WorldScale(int width, int height) const {
  if (worldScaleSetting > 0) return std::clamp(worldScaleSetting, kLeastWorldScale, 1.0f);
  if (!software || width <= 0 || height <= 0) return 1.0f;
  const float pixels = static_cast<float>(width) * static_cast<float>(height);
  return std::clamp(std::sqrt(kSoftwareWorldPixels / pixels), kLeastWorldScale, 1.0f);
}

void Renderer::Impl::DrawWorld(int windowWidth, int windowHeight) {
  // The world's own picture when it is drawn at fewer pixels than the window's; the cameras'
  // viewports are fractions of it as of the window.
  const float scale = worldTargetFailed ? 1.0f : WorldScale(windowWidth, windowHeight);
  int width = windowWidth, height = windowHeight;
  bool offscreen = false;
  if (scale < 1.0f) {
    width = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowWidth) * scale)));
    height = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowHeight) * scale)));
    offscreen = width < windowWidth || height < windowHeight;
  }
  WorldLighting lighting = Lighting();
  world.Prepare(meshes, runtimeMeshes, worldTexts);
  frameLines.clear();
  if (lineSource) lineSource(frameLines);
  // The shadow map first: a software GL then finishes it before the window's picture starts.
  const Camera* lead = ShadowCamera();
  if (sun && sun->shadows && lead && lighting.shadowStrength > 0) {
    const Transform& t = lead->transform();
    const Rect& v = lead->viewport;
    const float aspect =
        (v.width * static_cast<float>(width)) / std::max(v.height * static_cast<float>(height), 1.0f);
    shadowMap.Fit(t.position(), t.forward(), lead->fieldOfView, aspect, lead->nearClip,
                  std::min(sun->shadowDistance, lead->farClip), sun->direction());
    world.DrawShadows(shadowMap);
    lighting.shadowMap = &shadowMap;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (offscreen) {
    std::string error;
    if (!worldTarget.Bind(width, height, error)) {
      // Drawn at the window's size from now on: slower, but the same picture.
      log.Warning("drawing the world at the window's size: " + error);
      worldTargetFailed = true;
      offscreen = false;
      width = windowWidth;
      height = windowHeight;
    }
  }
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  // The window is cleared once, by its first camera's clear when that camera covers it all;
  // under a sky that clear is the ground colour the dome leaves below the horizon.
  const Camera* first = cameras.front();
  const bool firstCoversAll = first->viewport.x <= 0 && first->viewport.y <= 0 &&
                              first->viewport.x + first->viewport.width >= 1 &&
                              first->viewport.y + first->viewport.height >= 1;
  Color background{kNoCameraGrey, kNoCameraGrey, kNoCameraGrey, 1};
  if (firstCoversAll && first->clearFlags == CameraClear::Sky)
    background = Color{lighting.skyGround.x, lighting.skyGround.y, lighting.skyGround.z, 1};
  if (firstCoversAll && first->clearFlags == CameraClear::Color) background = first->clearColor;
  glClearColor(background.r, background.g, background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (const Camera* c : cameras) DrawCamera(*c, lighting, width, height, c == first && firstCoversAll);
  if (offscreen) worldTarget.Present(windowWidth, windowHeight);
  glViewport(0, 0, windowWidth, windowHeight);
}

void Renderer::Impl::ClearWindow() const {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, window.drawableWidth(), window.drawableHeight());
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(kNoCameraGrey, kNoCameraGrey, kNoCameraGrey, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

Vec2 Renderer::Impl::Layout() const {
  if (engine.screenWidth() > 0 && engine.screenHeight() > 0)
    return Vec2(static_cast<float>(engine.screenWidth()), static_cast<float>(engine.screenHeight()));
  return Vec2(static_cast<float>(window.drawableWidth()), static_cast<float>(window.drawableHeight()));
}

float Renderer::Impl::Scale(Vec2 layout) const {
  const float sx = static_cast<float>(window.drawableWidth()) / layout.x;
  const float sy = static_cast<float>(window.drawableHeight()) / layout.y;
  return std::max((sx + sy) / 2, 0.01f);
}

// ---- the system ---------------------------------------------------------------------------------

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Renderer::~Renderer() {
  // Off the engine's list, so a later scene change does not call into a renderer that is gone.
  impl_->engine.RemoveSystem(this);
  impl_->engine.SetDrawsInSoftware(false);
}

bool Renderer::softwareRenderer() const {
  return impl_->software;
}

std::unique_ptr<Renderer> Renderer::Create(Engine& engine, Window& window, Log& log, std::string& error) {
  if (epoxy_gl_version() < 33) {
    error = "drawing needs OpenGL 3.3";
    return nullptr;
  }
  const std::string name = window.rendererName();
  const bool software = IsSoftware(name);
  float anisotropy = 1;
  // Anisotropic filtering costs a software rasteriser dearly; only hardware gets it.
  if (!software && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
    GLfloat most = 1;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
    anisotropy = std::clamp(most, 1.0f, 8.0f);
  }
  auto impl = std::make_unique<Impl>(engine, window, log, software, anisotropy);
  if (!impl->batch.Init(error)) return nullptr;
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "the GL refused to set up drawing (error " + std::to_string(e) + ")";
    return nullptr;
  }
  engine.SetDrawsInSoftware(software);
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

void Renderer::Draw() {
  Impl& m = *impl_;
  m.Gather();
  m.world.ResetCounters();
  m.particles.ResetCounters();
  m.lines.ResetCounters();
  stats_ = Stats{};
  const int width = m.window.drawableWidth(), height = m.window.drawableHeight();
  // The world is drawn now, unless it is the one on the screen: then it waits for the flat
  // layer, and a 3D menu that holds still costs next to nothing too. The flat layer is only
  // gathered, and drawn with the GUI's. A GL that cannot draw the world shows the flat layer
  // alone, on a cleared window.
  if (!m.cameras.empty() && !m.WorldReady()) m.cameras.clear();
  m.worldPending = false;
  if (!m.cameras.empty()) {
    m.frameWorld = m.WorldNow(width, height);
    const bool still = m.frameWorld == m.shownWorld;
    if (m.shown && m.shownWorldKnown && !m.lineSource && !m.redraw && (still || m.Early()))
      m.worldPending = true;
    else
      m.DrawWorld(width, height);
  }
  const Vec2 layout = m.Layout();
  m.batch.Begin(layout.x, layout.y, width, height);
  m.screen.Draw(m.screenPictures, m.screenTexts, layout, m.Scale(layout));

  stats_.cameras = static_cast<int>(m.cameras.size());
  stats_.meshes = static_cast<int>(m.meshes.size() + m.runtimeMeshes.size());
  for (const ParticleEmitter* e : m.emitters) stats_.particles += static_cast<int>(e->particles().size());
}

void Renderer::DrawGui() {
  Impl& m = *impl_;
  const Vec2 layout = m.Layout();
  m.gui.Draw(m.engine.gui().drawList(), m.Scale(layout), m.engine.time().unscaledTime);

  // A frame of only flat pictures that matches the one on the screen is left there: an idle
  // menu then costs next to nothing. Now and then it is drawn all the same, in case the
  // system lost the window's picture without saying so.
  const std::uint64_t signature = m.batch.Signature() ^ (m.pictures.changes() * 0x9E3779B97F4A7C15ull) ^
                                  (m.texts.changes() * 0xC2B2AE3D27D4EB4Full);
  const double now = m.engine.time().unscaledTime;
  const bool damaged = m.window.TakeDamage();
  const bool worldDrawn = !m.cameras.empty() && !m.worldPending;
  drawn_ = worldDrawn || damaged || m.redraw || !m.shown || signature != m.shownSignature ||
           now - m.shownAt >= kRefreshSeconds || now < m.shownAt;
  if (drawn_) {
    if (!worldDrawn) m.DrawHeldWorld();
    m.batch.Submit();
    m.shownWorldKnown = !m.cameras.empty() && !m.lineSource;  // lines are not in the signature
    m.shownWorldAt = now;
    m.shownWorld = m.frameWorld;
    m.shown = true;
    m.redraw = false;
    m.shownSignature = signature;
    m.shownAt = now;
    stats_.drawCalls =
        m.world.drawCalls() + m.particles.drawCalls() + m.lines.drawCalls() + m.batch.drawCalls();
    for (const auto& b : m.world.batcher().batches()) stats_.batchedMeshes += static_cast<int>(b->members);
    stats_.batchUpdates = m.world.batcher().updates();
    stats_.batchRebuilds = m.world.batcher().rebuilds();
  }
  // A world left undrawn asks for none of its textures, yet shows them all: they age only
  // while frames are drawn, or the slogan on the truck would be let go and drawn again.
  if (!m.worldPending) {
    m.pictures.EndFrame();
    m.texts.EndFrame();
  }
}

void Renderer::Redraw() {
  Impl& m = *impl_;
  if (drawn_) return;
  // A frame is left undrawn only when it is the one on the screen; its quads are still
  // gathered.
  m.DrawHeldWorld();
  m.batch.Submit();
  drawn_ = true;
}

void Renderer::TakePictures(PicturePreload& preload) {
  impl_->pictures.Adopt(std::move(preload.impl_->decoded));
  preload.impl_->decoded.clear();
}

void Renderer::PrepareWorld() {
  impl_->WorldReady();
}

void Renderer::SetLineSource(std::function<void(std::vector<WorldLine>&)> source) {
  impl_->lineSource = std::move(source);
}

void Renderer::SetWorldScale(float scale) {
  impl_->worldScaleSetting = std::isfinite(scale) ? std::max(scale, 0.0f) : 0.0f;
  impl_->redraw = true;
}

float Renderer::worldScale() const {
  return impl_->worldTargetFailed
             ? 1.0f
             : impl_->WorldScale(impl_->window.drawableWidth(), impl_->window.drawableHeight());
}

void Renderer::SetMeshBatching(bool on) {
  impl_->world.SetBatching(on);
  impl_->redraw = true;
}

void Renderer::RequestRedraw() {
  impl_->redraw = true;
}

void Renderer::ObjectRemoved(SceneObject& object) {
  impl_->gathered = false;
  for (const auto& b : object.behaviours()) impl_->world.Forget(b.get());
}

void Renderer::SceneUnloaded() {
  impl_->gathered = false;
  impl_->world.ForgetAll();
}

}  // namespace haul
