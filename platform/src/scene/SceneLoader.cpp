#include "haul/scene/SceneLoader.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "scene/JsonFieldValue.h"

namespace haul {

namespace {

using nlohmann::json;

// Thrown inside one build only, and caught at its top: a bad file stops the build at once.
struct LoadError {
  std::string line;
};

std::string LineAndColumn(std::string_view text, std::size_t byte) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

bool ReadFile(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// Where references written in one file start: the scene root, or a prefab instance's root.
struct RefBase {
  SceneObject* prefabRoot = nullptr;  // null: the scene root
};

struct PendingReference {
  RefBase base;
  std::string path;
  std::function<std::string(SceneObject&)> bind;
  std::string where;  // file and JSON path of the field
};

class SceneBuild final : public FieldLoadContext {
 public:
  SceneBuild(const ComponentRegistry& registry, Resources& resources, Engine& engine)
      : registry_(registry), resources_(resources), engine_(engine) {}

  Resources& resources() override { return resources_; }
  void Warn(const std::string& what) override { warnings_.push_back(where_ + ": " + what); }
  void RequestReference(std::string path, std::function<std::string(SceneObject&)> bind) override {
    pending_.push_back(PendingReference{base_, std::move(path), std::move(bind), where_});
  }

  std::vector<std::unique_ptr<SceneObject>> Scene(const json& doc, const std::string& file) {
    if (!doc.is_object()) Fail(file, "", "a scene file must be a JSON object");
    for (const auto& [key, value] : doc.items())
      if (key != "objects") Fail(file, "/" + key, "unknown key \"" + key + "\"");
    if (!doc.contains("objects") || !doc["objects"].is_array())
      Fail(file, "/objects", "expected an array of objects");
    std::vector<std::unique_ptr<SceneObject>> roots;
    const json& objects = doc["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i)
      roots.push_back(Object(objects[i], file, "/objects/" + std::to_string(i), RefBase{}, {}));
    roots_ = &roots;
    for (const auto& p : pending_) Resolve(p);
    return roots;
  }

  const std::vector<std::string>& warnings() const { return warnings_; }

  [[noreturn]] static void Fail(const std::string& file, const std::string& pointer,
                                const std::string& what) {
    throw LoadError{file + ": " + (pointer.empty() ? "/" : pointer) + ": " + what};
  }

 private:
  std::unique_ptr<SceneObject> Object(const json& j, const std::string& file, const std::string& at,
                                      RefBase base, std::vector<std::string> prefabStack) {
    if (!j.is_object()) Fail(file, at, "expected an object, got " + JsonKind(j));
    if (j.contains("prefab")) return Placement(j, file, at, base, std::move(prefabStack));

    static const char* kKeys[] = {"name",     "tag",   "active",     "position",
                                  "rotation", "scale", "components", "children"};
    for (const auto& [key, value] : j.items())
      if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
        Fail(file, at + "/" + key, "unknown key \"" + key + "\"");
    if (!j.contains("name") || !j["name"].is_string())
      Fail(file, at + "/name", "an object needs a text name");
    auto object = std::make_unique<SceneObject>(&engine_, j["name"].get<std::string>());
    Placed(*object, j, file, at);
    if (j.contains("components")) {
      const json& list = j["components"];
      if (!list.is_array()) Fail(file, at + "/components", "expected an array, got " + JsonKind(list));
      for (std::size_t i = 0; i < list.size(); ++i)
        Component(*object, list[i], file, at + "/components/" + std::to_string(i), base);
    }
    Children(*object, j, file, at, base, prefabStack);
    return object;
  }

  void Children(SceneObject& object, const json& j, const std::string& file, const std::string& at,
                RefBase base, const std::vector<std::string>& prefabStack) {
    if (!j.contains("children")) return;
    const json& list = j["children"];
    if (!list.is_array()) Fail(file, at + "/children", "expected an array, got " + JsonKind(list));
    for (std::size_t i = 0; i < list.size(); ++i)
      object.AddChild(Object(list[i], file, at + "/children/" + std::to_string(i), base, prefabStack));
  }

  // Name, tag, activity and transform: the keys an object and a prefab placement share.
  void Placed(SceneObject& o, const json& j, const std::string& file, const std::string& at) {
    if (j.contains("name")) {
      if (!j["name"].is_string()) Fail(file, at + "/name", "expected text, got " + JsonKind(j["name"]));
      o.SetName(j["name"].get<std::string>());
    }
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) Fail(file, at + "/tag", "expected text, got " + JsonKind(j["tag"]));
      o.SetTag(j["tag"].get<std::string>());
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean())
        Fail(file, at + "/active", "expected bool, got " + JsonKind(j["active"]));
      o.SetActive(j["active"].get<bool>());
    }
    if (j.contains("position")) o.transform().localPosition = Vector(j["position"], file, at + "/position");
    if (j.contains("rotation"))
      o.transform().localRotation = EulerDegrees(Vector(j["rotation"], file, at + "/rotation"));
    if (j.contains("scale")) o.transform().localScale = Vector(j["scale"], file, at + "/scale");
  }

  Vec3 Vector(const json& j, const std::string& file, const std::string& at) {
    float f[3];
    if (auto e = LoadFloats(ViewOf(j), f, 3, "vec3"); !e.empty()) Fail(file, at, e);
    return Vec3(f[0], f[1], f[2]);
  }

  void Component(SceneObject& object, const json& j, const std::string& file, const std::string& at,
                 RefBase base) {
    if (!j.is_object()) Fail(file, at, "expected a component object, got " + JsonKind(j));
    if (!j.contains("type") || !j["type"].is_string())
      Fail(file, at + "/type", "a component needs a text type");
    const std::string type = j["type"].get<std::string>();
    const ComponentRegistry::Entry* entry = registry_.Find(type);
    if (!entry) Fail(file, at + "/type", "unknown component \"" + type + "\"");
    auto behaviour = registry_.Create(type);
    Behaviour& b = *object.AddBehaviour(std::move(behaviour));
    for (const auto& [key, value] : j.items()) {
      if (key == "type") continue;
      if (key == "enabled") {
        if (!value.is_boolean()) Fail(file, at + "/enabled", "expected bool, got " + JsonKind(value));
        b.SetEnabled(value.get<bool>());
        continue;
      }
      SetField(*entry, b, key, value, file, at + "/" + key, base);
    }
  }

  void SetField(const ComponentRegistry::Entry& entry, Behaviour& b, const std::string& key,
                const json& value, const std::string& file, const std::string& at, RefBase base) {
    const FieldInfo* field = entry.Find(key);
    if (!field) Fail(file, at, "unknown field \"" + key + "\" of " + entry.name);
    where_ = file + ": " + at;
    base_ = base;
    if (auto e = field->load(b, ViewOf(value), *this); !e.empty())
      Fail(file, at, "field \"" + key + "\" of " + entry.name + ": " + e);
  }

  std::unique_ptr<SceneObject> Placement(const json& j, const std::string& file, const std::string& at,
                                         RefBase base, std::vector<std::string> prefabStack) {
    static const char* kKeys[] = {"prefab",   "name",  "tag",       "active",  "position",
                                  "rotation", "scale", "overrides", "children"};
    for (const auto& [key, value] : j.items())
      if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
        Fail(file, at + "/" + key, "unknown key \"" + key + "\"");
    if (!j["prefab"].is_string()) Fail(file, at + "/prefab", "expected a prefab name");
    const std::string name = j["prefab"].get<std::string>();
    if (!Resources::IsPlainName(name)) Fail(file, at + "/prefab", "bad prefab name \"" + name + "\"");
    if (std::find(prefabStack.begin(), prefabStack.end(), name) != prefabStack.end()) {
      std::string chain;
      for (const auto& p : prefabStack) chain += p + " -> ";
      Fail(file, at + "/prefab", "cyclic prefab: " + chain + name);
    }
    prefabStack.push_back(name);

    const std::filesystem::path path = resources_.PrefabPath(name);
    const std::string prefabFile = path.string();
    const json& doc = Prefab(name, path, file, at);
    if (!doc.is_object() || !doc.contains("root"))
      Fail(prefabFile, "/root", "a prefab file needs a root object");
    for (const auto& [key, value] : doc.items())
      if (key != "root") Fail(prefabFile, "/" + key, "unknown key \"" + key + "\"");

    // The prefab's own references start at its root, which exists only once it is built;
    // they are bound to it here, before anything else can ask for them.
    const std::size_t firstPending = pending_.size();
    auto root = Object(doc["root"], prefabFile, "/root", RefBase{}, prefabStack);
    for (std::size_t i = firstPending; i < pending_.size(); ++i)
      if (!pending_[i].base.prefabRoot) pending_[i].base.prefabRoot = root.get();

    Placed(*root, j, file, at);
    if (j.contains("overrides")) Overrides(*root, j["overrides"], file, at + "/overrides", base);
    Children(*root, j, file, at, base, prefabStack);
    return root;
  }

  void Overrides(SceneObject& root, const json& j, const std::string& file, const std::string& at,
                 RefBase base) {
    if (!j.is_object()) Fail(file, at, "expected an object of paths, got " + JsonKind(j));
    for (const auto& [path, changes] : j.items()) {
      const std::string here = at + "/" + EscapePointer(path);
      SceneObject* target = root.FindChild(path);
      if (!target) Fail(file, here, "the prefab has no object \"" + path + "\"");
      if (!changes.is_object())
        Fail(file, here, "expected an object of components, got " + JsonKind(changes));
      for (const auto& [type, fields] : changes.items()) {
        if (type == "active") {
          if (!fields.is_boolean()) Fail(file, here + "/active", "expected bool, got " + JsonKind(fields));
          target->SetActive(fields.get<bool>());
          continue;
        }
        const ComponentRegistry::Entry* entry = registry_.Find(type);
        if (!entry) Fail(file, here + "/" + type, "unknown component \"" + type + "\"");
        Behaviour* b = nullptr;
        for (const auto& candidate : target->behaviours())
          if (candidate->typeName() == type) {
            b = candidate.get();
            break;
          }
        if (!b) Fail(file, here + "/" + type, "object \"" + path + "\" of the prefab has no " + type);
        if (!fields.is_object())
          Fail(file, here + "/" + type, "expected an object of fields, got " + JsonKind(fields));
        for (const auto& [key, value] : fields.items()) {
          if (key == "enabled") {
            if (!value.is_boolean())
              Fail(file, here + "/" + type + "/enabled", "expected bool, got " + JsonKind(value));
            b->SetEnabled(value.get<bool>());
            continue;
          }
          SetField(*entry, *b, key, value, file, here + "/" + type + "/" + key, base);
        }
      }
    }
  }

  static std::string EscapePointer(const std::string& s) {
    std::string out;
    for (char c : s) {
      if (c == '~')
        out += "~0";
      else if (c == '/')
        out += "~1";
      else
        out += c;
    }
    return out;
  }

  const json& Prefab(const std::string& name, const std::filesystem::path& path, const std::string& file,
                     const std::string& at) {
    if (auto it = prefabs_.find(name); it != prefabs_.end()) return it->second;
    std::string text;
    if (!ReadFile(path, text))
      Fail(file, at + "/prefab", "no prefab \"" + name + "\" (" + path.string() + ")");
    return prefabs_.emplace(name, Parse(text, path.string())).first->second;
  }

  void Resolve(const PendingReference& p) {
    SceneObject* found = nullptr;
    std::string_view path = p.path;
    if (!path.empty() && path.front() != '/' && p.base.prefabRoot) {
      found = (path == ".") ? p.base.prefabRoot : p.base.prefabRoot->FindChild(path);
    } else {
      if (!path.empty() && path.front() == '/') path.remove_prefix(1);
      const std::size_t slash = path.find('/');
      const std::string_view first = path.substr(0, slash);
      const std::string_view rest =
          slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
      for (const auto& r : *roots_)
        if (r->name() == first)
          if ((found = r->FindChild(rest))) break;
    }
    if (!found) throw LoadError{p.where + ": dangling reference \"" + p.path + "\""};
    if (auto e = p.bind(*found); !e.empty())
      throw LoadError{p.where + ": reference \"" + p.path + "\": " + e};
  }

 public:
  static json Parse(const std::string& text, const std::string& file) {
    try {
      return json::parse(text);
    } catch (const json::parse_error& e) {
      std::string what = e.what();
      if (auto colon = what.rfind(": "); colon != std::string::npos) what = what.substr(colon + 2);
      const std::size_t byte = e.byte > 0 ? e.byte - 1 : 0;
      throw LoadError{file + ": " + LineAndColumn(text, byte) + ": bad JSON: " + what};
    }
  }

 private:
  const ComponentRegistry& registry_;
  Resources& resources_;
  Engine& engine_;
  std::vector<PendingReference> pending_;
  std::vector<std::string> warnings_;
  std::map<std::string, json> prefabs_;
  std::vector<std::unique_ptr<SceneObject>>* roots_ = nullptr;
  std::string where_;
  RefBase base_;
};

}  // namespace

SceneLoader::SceneLoader(const ComponentRegistry& registry, Resources& resources, Log& log)
    : registry_(registry), resources_(resources), log_(log) {}

bool SceneLoader::Build(const std::string& name, Engine& engine,
                        std::vector<std::unique_ptr<SceneObject>>& roots) {
  if (!Resources::IsPlainName(name)) {
    lastError_ = "scene \"" + name + "\" refused: not a scene name";
    log_.Error(lastError_);
    return false;
  }
  const std::filesystem::path path = resources_.ScenePath(name);
  std::string text;
  if (!ReadFile(path, text)) {
    lastError_ = "scene \"" + name + "\" refused: " + path.string() + ": no such scene file";
    log_.Error(lastError_);
    return false;
  }
  return BuildFromText(text, path.string(), engine, roots);
}

bool SceneLoader::BuildFromText(std::string_view text, const std::string& file, Engine& engine,
                                std::vector<std::unique_ptr<SceneObject>>& roots) {
  SceneBuild build(registry_, resources_, engine);
  try {
    roots = build.Scene(SceneBuild::Parse(std::string(text), file), file);
  } catch (const LoadError& e) {
    lastError_ = "scene refused: " + e.line;
    log_.Error(lastError_);
    roots.clear();
    return false;
  } catch (const nlohmann::json::exception& e) {
    lastError_ = "scene refused: " + file + ": " + e.what();
    log_.Error(lastError_);
    roots.clear();
    return false;
  }
  for (const auto& w : build.warnings()) log_.Warning(w);
  lastError_.clear();
  return true;
}

void SceneLoader::RemapReferences(Behaviour& copy, const ReferenceMap& map) {
  registry_.RemapReferences(copy, map);
}

}  // namespace haul
