// haul_soundgen: makes the game's sound clips from their recipes.
//
//   haul_soundgen RECIPE.json OUT.wav
//
// The build runs it for every assets/sounds/*.json; see Recipe.h for what a recipe holds.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "soundgen/Recipe.h"
#include "soundgen/Synth.h"
#include "soundgen/WavWriter.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: haul_soundgen RECIPE.json OUT.wav\n";
    return 2;
  }
  const std::filesystem::path recipeFile = argv[1], wavFile = argv[2];
  std::ifstream in(recipeFile);
  if (!in) {
    std::cerr << recipeFile.string() << ": cannot read\n";
    return 1;
  }
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    std::cerr << recipeFile.string() << ": bad JSON: " << e.what() << "\n";
    return 1;
  }
  std::string error;
  const auto recipe = haul::soundgen::Recipe::Parse(json, error);
  if (!recipe) {
    std::cerr << recipeFile.string() << ": " << error << "\n";
    return 1;
  }
  if (!haul::soundgen::WriteWav(wavFile, haul::soundgen::Render(*recipe), recipe->sampleRate, error)) {
    std::cerr << "haul_soundgen: " << error << "\n";
    return 1;
  }
  return 0;
}
