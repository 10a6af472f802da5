// Sound: sources playing by their own clock without a device, the listener and where a
// source is heard from, scene files, and the clips the build generates from recipes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <nlohmann/json.hpp>

#include "haul/audio/AudioListener.h"
#include "haul/audio/AudioSource.h"
#include "haul/audio/AudioSystem.h"
#include "haul/audio/WavFile.h"
#include "support/TestWorld.h"

namespace haul::testing {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Counts lines rather than occurrences, so a test can require that a message was logged exactly
// once.
int CountLines(const Log& log, std::string_view part) {
  return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(), [&](const std::string& l) {
    return l.find(part) != std::string::npos;
  }));
}

// Reads the length from the WAV file itself, which gives the playback tests a figure that does not
// come from the audio system they check. A file that cannot be read records a failure and counts
// as 0 seconds.
double ClipSeconds(const AudioClip& clip) {
  std::string error;
  const auto wav = WavFile::Load(clip->file, error);
  EXPECT_TRUE(wav) << error;
  return wav ? wav->seconds() : 0;
}

// A world with one source and an audio system that opens no device, so sounds advance only as
// frames are run and the results do not depend on the machine's sound.
class SilentAudio : public ::testing::Test {
 protected:
  SilentAudio() {
    world.engine().SetScene("empty", {});
    // The system is registered before the source is created, so it is in place from the source's
    // first moment.
    world.engine().AddSystem(&audio);
    source = world.engine().CreateObject("truck")->AddComponent<AudioSource>();
    bump = world.resources().LoadClip("bump");
    engineLoop = world.resources().LoadClip("engine");
  }
  // Members are destroyed in reverse order, audio before world, so the engine must let go of its
  // pointer to the system first.
  ~SilentAudio() override { world.engine().RemoveSystem(&audio); }

  // Frames run until the main clip stops, up to `limit`.
  int FramesUntilSilent(int limit = 1000) {
    int frames = 0;
    // The limit keeps a looping or stuck source from running forever; reaching it shows up as a
    // wrong frame count.
    while (source->isPlaying() && frames < limit) {
      world.Run(1, kDt);
      ++frames;
    }
    return frames;
  }

  TestWorld world;
  // Built from the engine of world, so it must stay declared after it.
  AudioSystem audio{world.engine(), AudioSystem::Output::Silent};
  AudioSource* source = nullptr;
  AudioClip bump, engineLoop;
};

TEST_F(SilentAudio, AClipPlaysForItsLengthAtItsPitchAndThroughAPause) {
  // Later lines read the clips' files, so a missing clip ends the test here.
  ASSERT_TRUE(bump && engineLoop) << "the build generates the clips into " << world.resources().soundFolder();
  EXPECT_TRUE(audio.silent());
  const double length = ClipSeconds(bump);
  struct Case {
    float pitch;
    float timeScale;
  };
  // The third case pauses the game with a time scale of 0 and still expects the full length: sound
  // runs on real frame time, not on game time.
  for (const Case c : {Case{1, 1}, Case{2, 1}, Case{1, 0}}) {
    world.engine().SetTimeScale(c.timeScale);
    source->clip = bump;
    source->pitch = c.pitch;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // Pitch shortens the playing time, and a frame begun counts in full. A clip of 0.26 s would
    // take 15.6, so 16 frames, at pitch 1 and 7.8, so 8 frames, at pitch 2.
    const int expected = static_cast<int>(std::ceil(length / (kDt * c.pitch)));
    EXPECT_EQ(FramesUntilSilent(), expected) << "pitch " << c.pitch << ", time scale " << c.timeScale;
  }
  world.engine().SetTimeScale(1);
  // Three rounds of playing still leave just one notice in the log.
  EXPECT_EQ(CountLines(world.log(), "running silent"), 1);
}

TEST_F(SilentAudio, LoopsGoOnOneShotsOverlayAndStopEndsOnlyTheMainClip) {
  ASSERT_TRUE(bump && engineLoop);
  source->clip = engineLoop;
  source->loop = true;
  source->Play();
  world.Run(150, kDt);  // 2.5 loops of the one-second clip
  EXPECT_TRUE(source->isPlaying());
  // The time is the position within the current loop, 2.5 s less two full loops. The tolerance is
  // a little more than one frame of 0.0167 s.
  EXPECT_NEAR(source->time(), 0.5, 0.02);

  source->PlayOneShot(bump);
  source->PlayOneShot(bump, 0.5f);
  // The same clip twice counts as two sounds: a new one-shot does not replace the one before it.
  EXPECT_EQ(source->oneShotsPlaying(), 2u);
  EXPECT_TRUE(source->isPlaying()) << "a one-shot plays over the main clip";
  source->Play();
  EXPECT_EQ(source->time(), 0.0) << "Play starts over";
  EXPECT_EQ(source->oneShotsPlaying(), 2u) << "and leaves the one-shots alone";
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->oneShotsPlaying(), 2u) << "one-shots play out after Stop";
  // Just enough frames for the whole bump clip. No frame has run since the one-shots began, so
  // both must end here.
  world.Run(static_cast<int>(std::ceil(ClipSeconds(bump) / kDt)), kDt);
  EXPECT_EQ(source->oneShotsPlaying(), 0u);

  for (int i = 0; i < 10; ++i) source->PlayOneShot(bump);
  // Ten requests fill the limit, and those beyond it do not raise the count.
  EXPECT_EQ(source->oneShotsPlaying(), AudioSource::kMaxOneShots);
}

TEST_F(SilentAudio, DisablingDeactivatingOrDestroyingStopsEverySound) {
  ASSERT_TRUE(bump && engineLoop);
  source->clip = engineLoop;
  source->loop = true;
  // Makes enabling, activating and copying start the main clip again, which the checks below rely
  // on to tell a restart from a sound that was never stopped.
  source->playOnAwake = true;
  // Starts both kinds of sound, so each way of stopping has a main clip and a one-shot to end. The
  // assertion leaves only this lambda, not the test.
  const auto play = [&] {
    source->Play();
    source->PlayOneShot(bump);
    ASSERT_TRUE(source->isPlaying());
  };

  play();
  // Unlike Stop, which lets one-shots play out, disabling the source silences them as well.
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->oneShotsPlaying(), 0u);
  // The request is dropped with a log line and not kept for later; the sound heard after enabling
  // comes from playOnAwake.
  source->Play();
  EXPECT_FALSE(source->isPlaying()) << "a disabled source does not play";
  EXPECT_TRUE(world.log().Contains("Play ignored"));
  source->SetEnabled(true);
  EXPECT_TRUE(source->isPlaying()) << "playOnAwake plays again on enabling";

  play();
  source->object().SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->oneShotsPlaying(), 0u);
  source->object().SetActive(true);

  play();
  // Copied while the original has both a main clip and a one-shot running, so that playback state
  // carried over by mistake would be seen.
  SceneObject* copy = world.engine().Instantiate(source->object(), Vec3(0), Quat(1, 0, 0, 0));
  auto* copied = copy->GetComponent<AudioSource>();
  EXPECT_EQ(copied->clip, engineLoop);
  EXPECT_EQ(copied->oneShotsPlaying(), 0u) << "a copy starts with none of the original's sounds";
  EXPECT_TRUE(copied->isPlaying()) << "but plays on waking like any playOnAwake source";

  world.engine().Destroy(&source->object());
  // Runs the audio system past the destruction of a source that was still playing.
  world.Run(2, kDt);
  EXPECT_EQ(world.engine().FindObject("truck"), nullptr);
}

TEST(AudioDevice, WithoutADeviceToHearTheSystemSaysSoOnceAndRunsSilent) {
  // OpenAL's null output stands for a machine without sound, whether or not this one has any.
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  TestWorld world;
  world.engine().SetScene("empty", {});
  {
    // The inner scope ends the system before the world, after RemoveSystem has taken it out of the
    // engine.
    AudioSystem audio(world.engine(), AudioSystem::Output::Device);
    world.engine().AddSystem(&audio);
    // A device was asked for, so being silent here shows the fallback and not the chosen output.
    EXPECT_TRUE(audio.silent());
    auto* source = world.engine().CreateObject("horn")->AddComponent<AudioSource>();
    source->clip = world.resources().LoadClip("click");
    ASSERT_TRUE(source->clip);
    source->Play();
    world.Run(3, kDt);
    // Without a device the click still ends by the source's own clock, within 3 frames or 0.05 s,
    // so code that waits for a sound to finish is not left waiting.
    EXPECT_FALSE(source->isPlaying());
    world.engine().RemoveSystem(&audio);
  }
  EXPECT_EQ(CountLines(world.log(), "no sound device"), 1);
  EXPECT_EQ(CountLines(world.log(), "running silent"), 1);
}

// The values in the scene are chosen to be read back one by one. An unknown clip name does not
// fail the load: the source is created without a clip and a warning names what was missing.
TEST(AudioSceneFiles, SourcesAndListenersLoadAndAMissingClipIsWarnedAbout) {
  TestWorld world;
  ASSERT_TRUE(world.LoadText(R"({ "objects": [
    { "name": "Camera", "components": [ { "type": "AudioListener" } ] },
    { "name": "Truck", "components": [ { "type": "AudioSource", "clip": "engine", "loop": true,
        "playOnAwake": true, "volume": 0.5, "pitch": 1.2, "spatialBlend": 1, "minDistance": 3,
        "maxDistance": 80 } ] },
    { "name": "Horn", "components": [ { "type": "AudioSource", "clip": "nope" } ] } ] })"))
      << world.loader().lastError();
  const auto& truck = world.Get<AudioSource>("Truck");
  ASSERT_TRUE(truck.clip);
  EXPECT_EQ(truck.clip->name, "engine");
  EXPECT_TRUE(truck.loop);
  EXPECT_FLOAT_EQ(truck.volume, 0.5f);
  EXPECT_FLOAT_EQ(truck.pitch, 1.2f);
  EXPECT_FLOAT_EQ(truck.spatialBlend, 1.0f);
  EXPECT_FLOAT_EQ(truck.minDistance, 3.0f);
  EXPECT_FLOAT_EQ(truck.maxDistance, 80.0f);
  EXPECT_TRUE(truck.isPlaying()) << "playOnAwake";
  EXPECT_FALSE(world.Get<AudioSource>("Horn").clip);
  EXPECT_TRUE(world.log().Contains("no sound clip named \"nope\""));
  EXPECT_EQ(AudioSystem::FindListener(world.engine()), &world.Get<AudioListener>("Camera"));
}

// Depth in the hierarchy decides first, then scene order, and listeners that are disabled or on
// inactive objects do not count. The cases switch off the winner each time to uncover the next
// one.
TEST(AudioListening, TheListenerNearestTheRootHearsAndBlendPullsSourcesTowardsIt) {
  TestWorld world;
  world.engine().SetScene("empty", {});
  Engine& e = world.engine();
  EXPECT_EQ(AudioSystem::FindListener(e), nullptr);
  SceneObject* rig = e.CreateObject("Rig");
  // Three levels down, below Rig and Arm, so it hears only once both listeners at the second level
  // are out.
  auto* deep = e.CreateObject("Deep", e.CreateObject("Arm", rig))->AddComponent<AudioListener>();
  auto* first = e.CreateObject("First", rig)->AddComponent<AudioListener>();
  auto* second = e.CreateObject("Second", e.CreateObject("Other"))->AddComponent<AudioListener>();
  auto* off = e.CreateObject("Off")->AddComponent<AudioListener>();
  // This one sits at the root and would win by depth if disabled listeners were counted.
  off->SetEnabled(false);
  EXPECT_EQ(AudioSystem::FindListener(e), first) << "nearest the root, first in scene order";
  first->object().SetActive(false);
  EXPECT_EQ(AudioSystem::FindListener(e), second);
  second->SetEnabled(false);
  EXPECT_EQ(AudioSystem::FindListener(e), deep);

  // A listener at (10, 0, 0) facing +x: its right is -z.
  Transform& ears = deep->transform();
  ears.SetPosition(Vec3(10, 0, 0));
  // A quarter turn about y carries forward from +z to +x and right from +x to -z.
  ears.SetRotation(EulerDegrees(Vec3(0, 90, 0)));
  struct Case {
    const Transform* listener;
    Vec3 source;
    float blend;
    Vec3 heard;
  };
  // The result is in the listener's own frame: x to the right, y up, z ahead. The source at (20,
  // 2, 0) is 10 m ahead and 2 m up, so it is heard at (0, 2, 10). Blend, limited to the range 0 to
  // 1, scales that offset, so 0.5 gives (0, 1, 5). Without a listener the world position is used
  // unchanged.
  const Case cases[] = {
      {&ears, {10, 0, 5}, 1, {-5, 0, 0}},    // to its left
      {&ears, {20, 2, 0}, 1, {0, 2, 10}},    // ahead and above
      {&ears, {20, 2, 0}, 0.5f, {0, 1, 5}},  // half way to the listener
      {&ears, {20, 2, 0}, 0, {0, 0, 0}},     // on the listener
      {&ears, {20, 2, 0}, 3, {0, 2, 10}},    // blend clamped
      {nullptr, {1, 2, 3}, 1, {1, 2, 3}},    // no listener: the origin
  };
  for (const auto& c : cases) {
    const Vec3 heard = AudioSystem::HeardPosition(c.listener, c.source, c.blend);
    EXPECT_NEAR(glm::length(heard - c.heard), 0.0f, 1e-4f)
        << c.source.x << "," << c.source.y << "," << c.source.z << " blend " << c.blend << " heard "
        << heard.x << "," << heard.y << "," << heard.z;
  }
}

// Reads a little-endian number from its highest byte down, so the bytes 22 56 in hex give 0x5622 =
// 22050. The cast to unsigned char keeps bytes from 0x80 up from being sign-extended into the
// higher bits. Indexing is unchecked: the caller must know that the bytes are there, and at most 4
// fit the result.
std::uint32_t Le(const std::vector<char>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i)
    v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

// Checks each generated file twice, first byte by byte against the header layout and then through
// the WavFile loader, with the recipe giving the expected rate and length.
TEST(GeneratedSounds, EveryRecipeMakesAValidWavOfItsLengthAndLoopsJoinWithoutAClick) {
  const std::filesystem::path recipes = std::filesystem::path(TestWorld::DefaultAssets()) / "sounds";
  std::set<std::string> made;
  for (const auto& entry : std::filesystem::directory_iterator(recipes)) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    std::ifstream in(entry.path());
    const auto recipe = nlohmann::json::parse(in);
    const double rate = recipe.value("sampleRate", 22050.0);
    const bool loop = recipe.value("loop", false);
    // The number of samples is duration times rate, rounded to the nearest: 0.5 s at 22050 Hz
    // makes 11025.
    const auto expected = static_cast<std::size_t>(std::llround(recipe.at("duration").get<double>() * rate));

    const std::filesystem::path file = std::filesystem::path(HAUL_GENERATED_SOUNDS) / (name + ".wav");
    std::ifstream wavIn(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(wavIn), std::istreambuf_iterator<char>()};
    // The fixed offsets below all lie within a 44-byte header, so a missing or cut file must end
    // the test before they are read.
    ASSERT_GE(bytes.size(), 44u) << file;
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    // The RIFF size leaves out the 8 bytes of the tag and the size field itself.
    EXPECT_EQ(Le(bytes, 4, 4), bytes.size() - 8);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(Le(bytes, 20, 2), 1u) << "PCM";
    EXPECT_EQ(Le(bytes, 22, 2), 1u) << "mono";
    EXPECT_EQ(Le(bytes, 24, 4), static_cast<std::uint32_t>(rate));
    EXPECT_EQ(Le(bytes, 34, 2), 16u) << "bits";
    EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
    // Two bytes for each 16-bit mono sample.
    EXPECT_EQ(Le(bytes, 40, 4), expected * 2);

    std::string error;
    const auto wav = WavFile::Load(file, error);
    ASSERT_TRUE(wav) << error;
    // Fatal because the checks that follow index into the samples.
    ASSERT_EQ(wav->samples.size(), expected);
    const auto& s = wav->samples;
    // The size of the jump from sample i to the next. The index wraps, so the step at the last
    // sample is the seam where a loop returns to its start.
    const auto step = [&](std::size_t i) { return std::abs(s[(i + 1) % s.size()] - s[i]); };
    if (loop) {
      // The jump from the last sample to the first is no bigger than the sound's own steps
      // around it: a click would stand out from its neighbours.
      int local = 0;
      // Takes the largest of the first 64 steps and the last 64 before the seam. Counting back
      // from size - 2 keeps the seam itself out of the figure it is compared with, and needs a
      // loop of at least 65 samples for the index not to wrap below zero.
      for (std::size_t i = 0; i < 64; ++i) local = std::max({local, step(i), step(s.size() - 2 - i)});
      EXPECT_LE(step(s.size() - 1), local) << "first " << s.front() << ", last " << s.back();
    } else {
      // 327 is about 1% of the 16-bit full scale of 32767; ending on a larger value would be heard
      // as a click when the sound stops.
      EXPECT_LE(std::abs(s.back()), 327) << "a one-shot ends in silence";
    }
    made.insert(name);
  }
  // Names the clips that must exist, so an empty recipe folder or a removed recipe fails here
  // instead of passing with nothing checked.
  for (const char* name : {"engine", "crash", "skid", "bump", "rolling", "click"})
    EXPECT_TRUE(made.count(name)) << name;
}

}  // namespace
}  // namespace haul::testing
