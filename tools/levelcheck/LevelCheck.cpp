#include "levelcheck/LevelCheck.h"

#include "haul/core/Resources.h"
#include "haul/scene/Quoted.h"
#include "levelcheck/Fences.h"
#include "levelcheck/References.h"
#include "levelcheck/RuleNames.h"

namespace haul::levelcheck {

std::vector<Problem> LevelCheck::Check(const std::string& scene) {
  LevelProblems problems;
  if (!Resources::IsPlainName(scene)) {
    problems.Add("(scene)", "not a scene name: letters, digits, '_', '-', '.' and spaces only");
    return problems.found();
  }
  SceneRoots roots;
  if (!services_.loader().Build(scene, services_.engine(), roots)) {
    problems.Add("(scene)", services_.loader().lastError());
    return problems.found();
  }
  CheckRuleNames(roots, problems);
  CheckReferences(roots, services_.registry(), problems);
  // The fences build their colliders when they wake: the scene is woken (no frame runs) and
  // read again as the game has it.
  services_.engine().SetScene(scene, std::move(roots));
  CheckFences(services_.engine().roots(), problems);
  return problems.found();
}

std::string LevelCheck::Line(const std::string& scene, const Problem& problem) {
  // A name that is not a plain one may hold anything; it is shown escaped.
  return (Resources::IsPlainName(scene) ? scene : Quoted(scene)) + ": " + problem.path + ": " + problem.what;
}

}  // namespace haul::levelcheck
