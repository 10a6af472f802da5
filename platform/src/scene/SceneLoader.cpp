#include "haul/scene/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <new>
#include <optional>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "haul/scene/Quoted.h"
#include "scene/FloatRangeScan.h"
#include "scene/JsonFieldValue.h"

namespace haul {

namespace {

using nlohmann::json;

// How deep objects may nest below a scene root, counting the objects prefabs bring in, and
// how deep prefabs may place prefabs. The builder recurses once per level.
constexpr int kMaxDepth = 64;
// What one scene may build. Prefabs placing prefabs multiply: a few kilobytes of files can
// ask for millions of objects, so the build stops at these before the memory is spent.
constexpr std::size_t kMaxObjects = 100'000;
constexpr std::size_t kMaxComponents = 4 * kMaxObjects;
// The scene file and every prefab file once for each time it is placed: a bound on the texts
// (names, paths, values) that placements copy, however few objects carry them.
constexpr std::size_t kMaxPlacedBytes = std::size_t{64} << 20;
// Metres, degrees and scale factors of a placed object; beyond this the world's arithmetic in
// floats no longer holds together.
constexpr float kTransformLimit = 1e6f;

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

// One key as a step of a JSON path: "~" and "/" as JSON pointers write them, and the rest
// printable.
std::string Step(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return Escaped(out);
}

// Where references written in one file start: the scene root, or a prefab instance's root.
struct RefBase {
  SceneObject* prefabRoot = nullptr;  // null: the scene root
};

struct PendingReference {
  RefBase base;
  std::string path;
  std::function<std::string(SceneObject&)> bind;
  std::string where;      // file and JSON path of the field
  bool replaced = false;  // a later write of the same field (an override) took its place
};

// One field of one behaviour being built.
struct FieldOf {
  const Behaviour* behaviour;
  const FieldInfo* field;
  bool operator==(const FieldOf&) const = default;
};
struct FieldOfHash {
  std::size_t operator()(const FieldOf& f) const {
    return std::hash<const void*>()(f.behaviour) ^ (std::hash<const void*>()(f.field) << 1);
  }
};

struct Location {
  std::string file;
  std::string at;  // JSON path
};

// A behaviour the build made, and where its fields were written: the checks after the build
// say where a value is missing or wrong.
struct BuiltBehaviour {
  Behaviour* behaviour;
  const ComponentRegistry::Entry* entry;
  Location component;                 // where a file writes the component
  std::optional<Location> placement;  // the outermost placement of the prefab it came with
  std::vector<std::pair<const FieldInfo*, Location>> written;  // the last write of each field

  const Location* Written(std::string_view field) const {
    for (const auto& [f, where] : written)
      if (f->name == field) return &where;
    return nullptr;
  }
  // A field never written is the placement's to give (through its overrides), or else the
  // component's own.
  const Location& Blame(std::string_view field) const {
    if (const Location* w = Written(field)) return *w;
    return placement ? *placement : component;
  }
};

struct ParsedPrefab {
  json doc;
  std::size_t bytes;
};

class SceneBuild final : public FieldLoadContext {
 public:
  SceneBuild(const ComponentRegistry& registry, Resources& resources, Engine& engine)
      : registry_(registry), resources_(resources), engine_(engine) {}

  Resources& resources() override { return resources_; }
  void Warn(const std::string& what) override { warnings_.push_back(where_ + ": " + what); }
  void RequestReference(std::string path, std::function<std::string(SceneObject&)> bind) override {
    pendingFor_[writing_].push_back(pending_.size());
    pending_.push_back(PendingReference{base_, std::move(path), std::move(bind), where_});
  }

  std::vector<std::unique_ptr<SceneObject>> Scene(const json& doc, const std::string& file,
                                                  std::size_t bytes) {
    placedBytes_ = bytes;
    if (!doc.is_object()) Fail(file, "", "a scene file must be a JSON object");
    for (const auto& [key, value] : doc.items())
      if (key != "objects") Fail(file, "/" + Step(key), "unknown key " + Quoted(key));
    if (!doc.contains("objects") || !doc["objects"].is_array())
      Fail(file, "/objects", "expected an array of objects");
    std::vector<std::unique_ptr<SceneObject>> roots;
    const json& objects = doc["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i)
      roots.push_back(Object(objects[i], file, "/objects/" + std::to_string(i), RefBase{}, {}, 1));
    roots_ = &roots;
    for (const auto& p : pending_)
      if (!p.replaced) Resolve(p);
    CheckFields();
    return roots;
  }

  const std::vector<std::string>& warnings() const { return warnings_; }

  [[noreturn]] static void Fail(const std::string& file, const std::string& pointer,
                                const std::string& what) {
    throw LoadError{file + ": " + (pointer.empty() ? "/" : pointer) + ": " + what};
  }

 private:
  // `depth` counts this object's level below the scene root: 1 for a root.
  std::unique_ptr<SceneObject> Object(const json& j, const std::string& file, const std::string& at,
                                      RefBase base, const std::vector<std::string>& prefabStack, int depth) {
    if (depth > kMaxDepth) Fail(file, at, "objects nested deeper than " + std::to_string(kMaxDepth));
    if (!j.is_object()) Fail(file, at, "expected an object, got " + JsonKind(j));
    if (j.contains("prefab")) return Placement(j, file, at, base, prefabStack, depth);

    static const char* kKeys[] = {"name",     "tag",   "layer",      "active",  "position",
                                  "rotation", "scale", "components", "children"};
    for (const auto& [key, value] : j.items())
      if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
        Fail(file, at + "/" + Step(key), "unknown key " + Quoted(key));
    if (!j.contains("name") || !j["name"].is_string())
      Fail(file, at + "/name", "an object needs a text name");
    if (++objects_ > kMaxObjects)
      Fail(file, at, "the scene builds more than " + std::to_string(kMaxObjects) + " objects");
    auto object = std::make_unique<SceneObject>(&engine_, j["name"].get<std::string>());
    Placed(*object, j, file, at);
    if (j.contains("components")) {
      const json& list = j["components"];
      if (!list.is_array()) Fail(file, at + "/components", "expected an array, got " + JsonKind(list));
      for (std::size_t i = 0; i < list.size(); ++i)
        Component(*object, list[i], file, at + "/components/" + std::to_string(i), base);
    }
    Children(*object, j, file, at, base, prefabStack, depth);
    return object;
  }

  void Children(SceneObject& object, const json& j, const std::string& file, const std::string& at,
                RefBase base, const std::vector<std::string>& prefabStack, int depth) {
    if (!j.contains("children")) return;
    const json& list = j["children"];
    if (!list.is_array()) Fail(file, at + "/children", "expected an array, got " + JsonKind(list));
    for (std::size_t i = 0; i < list.size(); ++i)
      object.AddChild(
          Object(list[i], file, at + "/children/" + std::to_string(i), base, prefabStack, depth + 1));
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
    if (j.contains("layer")) {
      const json& layer = j["layer"];
      if (!layer.is_number_integer() || layer.get<std::int64_t>() < 0 ||
          layer.get<std::int64_t>() >= SceneObject::kLayers)
        Fail(file, at + "/layer",
             "expected a layer number from 0 to " + std::to_string(SceneObject::kLayers - 1));
      o.SetLayer(static_cast<std::int32_t>(layer.get<std::int64_t>()));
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
    for (float x : f)
      if (std::abs(x) > kTransformLimit) Fail(file, at, OutOfRange(x, -kTransformLimit, kTransformLimit));
    return Vec3(f[0], f[1], f[2]);
  }

  void Component(SceneObject& object, const json& j, const std::string& file, const std::string& at,
                 RefBase base) {
    if (!j.is_object()) Fail(file, at, "expected a component object, got " + JsonKind(j));
    if (!j.contains("type") || !j["type"].is_string())
      Fail(file, at + "/type", "a component needs a text type");
    const std::string type = j["type"].get<std::string>();
    const ComponentRegistry::Entry* entry = registry_.Find(type);
    if (!entry) Fail(file, at + "/type", "unknown component " + Quoted(type));
    if (++components_ > kMaxComponents)
      Fail(file, at, "the scene builds more than " + std::to_string(kMaxComponents) + " components");
    auto behaviour = registry_.Create(type);
    Behaviour& b = *object.AddBehaviour(std::move(behaviour));
    builtIndex_[&b] = built_.size();
    built_.push_back(BuiltBehaviour{&b, entry, Location{file, at}, std::nullopt, {}});
    for (const auto& [key, value] : j.items()) {
      if (key == "type") continue;
      if (key == "enabled") {
        if (!value.is_boolean()) Fail(file, at + "/enabled", "expected bool, got " + JsonKind(value));
        b.SetEnabled(value.get<bool>());
        continue;
      }
      SetField(*entry, b, key, value, file, at + "/" + Step(key), base);
    }
  }

  void SetField(const ComponentRegistry::Entry& entry, Behaviour& b, const std::string& key,
                const json& value, const std::string& file, const std::string& at, RefBase base) {
    const FieldInfo* field = entry.Find(key);
    if (!field) Fail(file, at, "unknown field " + Quoted(key) + " of " + entry.name);
    where_ = file + ": " + at;
    base_ = base;
    // References bind once the whole scene is built; one written earlier (by the prefab)
    // must not bind over this write.
    writing_ = FieldOf{&b, field};
    if (auto it = pendingFor_.find(writing_); it != pendingFor_.end()) {
      for (const std::size_t i : it->second) pending_[i].replaced = true;
      pendingFor_.erase(it);
    }
    if (auto e = field->load(b, ViewOf(value), *this); !e.empty())
      Fail(file, at, "field " + Quoted(key) + " of " + entry.name + ": " + e);
    auto& written = built_[builtIndex_.at(&b)].written;
    const auto it =
        std::find_if(written.begin(), written.end(), [&](const auto& w) { return w.first == field; });
    if (it != written.end())
      it->second = Location{file, at};
    else
      written.emplace_back(field, Location{file, at});
  }

  std::unique_ptr<SceneObject> Placement(const json& j, const std::string& file, const std::string& at,
                                         RefBase base, std::vector<std::string> prefabStack, int depth) {
    static const char* kKeys[] = {"prefab",   "name",     "tag",   "layer",     "active",
                                  "position", "rotation", "scale", "overrides", "children"};
    for (const auto& [key, value] : j.items())
      if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
        Fail(file, at + "/" + Step(key), "unknown key " + Quoted(key));
    if (!j["prefab"].is_string()) Fail(file, at + "/prefab", "expected a prefab name");
    const std::string name = j["prefab"].get<std::string>();
    if (!Resources::IsPlainName(name)) Fail(file, at + "/prefab", "bad prefab name " + Quoted(name));
    if (std::find(prefabStack.begin(), prefabStack.end(), name) != prefabStack.end()) {
      std::string chain;
      for (const auto& p : prefabStack) chain += p + " -> ";
      Fail(file, at + "/prefab", "cyclic prefab: " + chain + name);
    }
    if (prefabStack.size() >= static_cast<std::size_t>(kMaxDepth))
      Fail(file, at + "/prefab", "prefabs nested deeper than " + std::to_string(kMaxDepth));
    prefabStack.push_back(name);

    const std::filesystem::path path = resources_.PrefabPath(name);
    const std::string prefabFile = path.string();
    const ParsedPrefab& prefab = Prefab(name, path, file, at);
    placedBytes_ += prefab.bytes;
    if (placedBytes_ > kMaxPlacedBytes)
      Fail(file, at + "/prefab",
           "the scene's placements add up to more than " + std::to_string(kMaxPlacedBytes >> 20) +
               " MiB of prefab files");
    const json& doc = prefab.doc;
    if (!doc.is_object() || !doc.contains("root"))
      Fail(prefabFile, "/root", "a prefab file needs a root object");
    for (const auto& [key, value] : doc.items())
      if (key != "root") Fail(prefabFile, "/" + Step(key), "unknown key " + Quoted(key));

    // The prefab's own references start at its root, which exists only once it is built;
    // they are bound to it here, before anything else can ask for them.
    const std::size_t firstPending = pending_.size();
    const std::size_t firstBuilt = built_.size();
    auto root = Object(doc["root"], prefabFile, "/root", RefBase{}, prefabStack, depth);
    for (std::size_t i = firstPending; i < pending_.size(); ++i)
      if (!pending_[i].base.prefabRoot) pending_[i].base.prefabRoot = root.get();
    // Placements further out see these too and take their place: the outermost one is where
    // a field the prefab leaves empty can still be given.
    for (std::size_t i = firstBuilt; i < built_.size(); ++i) built_[i].placement = Location{file, at};

    Placed(*root, j, file, at);
    if (j.contains("overrides")) Overrides(*root, j["overrides"], file, at + "/overrides", base);
    Children(*root, j, file, at, base, prefabStack, depth);
    return root;
  }

  void Overrides(SceneObject& root, const json& j, const std::string& file, const std::string& at,
                 RefBase base) {
    if (!j.is_object()) Fail(file, at, "expected an object of paths, got " + JsonKind(j));
    for (const auto& [path, changes] : j.items()) {
      const std::string here = at + "/" + Step(path);
      SceneObject* target = root.FindChild(path);
      if (!target) Fail(file, here, "the prefab has no object " + Quoted(path));
      if (!changes.is_object())
        Fail(file, here, "expected an object of components, got " + JsonKind(changes));
      for (const auto& [type, fields] : changes.items()) {
        if (type == "active") {
          if (!fields.is_boolean()) Fail(file, here + "/active", "expected bool, got " + JsonKind(fields));
          target->SetActive(fields.get<bool>());
          continue;
        }
        const std::string there = here + "/" + Step(type);
        const ComponentRegistry::Entry* entry = registry_.Find(type);
        if (!entry) Fail(file, there, "unknown component " + Quoted(type));
        Behaviour* b = nullptr;
        int count = 0;
        for (const auto& candidate : target->behaviours())
          if (candidate->typeName() == type) {
            if (!b) b = candidate.get();
            ++count;
          }
        if (!b) Fail(file, there, "object " + Quoted(path) + " of the prefab has no " + type);
        // Changing only the first would leave the others as the prefab has them, unnoticed.
        if (count > 1)
          Fail(file, there,
               "object " + Quoted(path) + " of the prefab has " + std::to_string(count) + " " + type +
                   ": an override cannot tell them apart");
        if (!fields.is_object()) Fail(file, there, "expected an object of fields, got " + JsonKind(fields));
        for (const auto& [key, value] : fields.items()) {
          if (key == "enabled") {
            if (!value.is_boolean()) Fail(file, there + "/enabled", "expected bool, got " + JsonKind(value));
            b->SetEnabled(value.get<bool>());
            continue;
          }
          SetField(*entry, *b, key, value, file, there + "/" + Step(key), base);
        }
      }
    }
  }

  const ParsedPrefab& Prefab(const std::string& name, const std::filesystem::path& path,
                             const std::string& file, const std::string& at) {
    if (auto it = prefabs_.find(name); it != prefabs_.end()) return it->second;
    std::string text;
    if (!ReadFile(path, text))
      Fail(file, at + "/prefab", "no prefab " + Quoted(name) + " (" + Escaped(path.string()) + ")");
    ParsedPrefab parsed{Parse(text, path.string()), text.size()};
    return prefabs_.emplace(name, std::move(parsed)).first->second;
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
    if (!found) throw LoadError{p.where + ": dangling reference " + Quoted(p.path)};
    if (auto e = p.bind(*found); !e.empty())
      throw LoadError{p.where + ": reference " + Quoted(p.path) + ": " + e};
  }

  // Once everything is built and bound: the fields a behaviour cannot do without, and the
  // rules its fields keep together.
  void CheckFields() const {
    for (const BuiltBehaviour& built : built_) {
      for (const FieldInfo& field : built.entry->fields)
        if (field.empty && field.empty(*built.behaviour))
          FailField(built, field.name,
                    built.Written(field.name) ? "required, and may not be empty" : "required, and not set");
      for (const FieldRule& rule : built.entry->rules)
        if (auto e = rule.check(*built.behaviour); !e.empty()) FailField(built, rule.field, e);
    }
  }

  [[noreturn]] static void FailField(const BuiltBehaviour& built, const std::string& field,
                                     const std::string& what) {
    const Location& where = built.Blame(field);
    Fail(where.file, where.at,
         "field " + Quoted(field) + " of " + built.entry->name + " on " +
             Quoted(built.behaviour->object().Path()) + ": " + what);
  }

 public:
  static json Parse(const std::string& text, const std::string& file) {
    json doc;
    try {
      doc = json::parse(text);
    } catch (const json::parse_error& e) {
      std::string what = e.what();
      if (auto colon = what.rfind(": "); colon != std::string::npos) what = what.substr(colon + 2);
      const std::size_t byte = e.byte > 0 ? e.byte - 1 : 0;
      throw LoadError{file + ": " + LineAndColumn(text, byte) + ": bad JSON: " + Escaped(what)};
    } catch (const json::out_of_range&) {
      // A number past what a double holds; the scan below says where.
      if (!FindNumberPastFloat(text)) throw;
    }
    if (auto past = FindNumberPastFloat(text))
      throw LoadError{file + ": " + LineAndColumn(text, past->byte) + ": the number " + Escaped(past->token) +
                      " is out of a float's range"};
    return doc;
  }

 private:
  const ComponentRegistry& registry_;
  Resources& resources_;
  Engine& engine_;
  std::vector<PendingReference> pending_;
  // The live requests of a field: one for a reference, one per entry for a list of them.
  std::unordered_map<FieldOf, std::vector<std::size_t>, FieldOfHash> pendingFor_;
  FieldOf writing_{};
  std::vector<std::string> warnings_;
  std::map<std::string, ParsedPrefab> prefabs_;
  std::vector<std::unique_ptr<SceneObject>>* roots_ = nullptr;
  std::string where_;
  RefBase base_;
  std::vector<BuiltBehaviour> built_;
  std::unordered_map<const Behaviour*, std::size_t> builtIndex_;
  std::size_t objects_ = 0;
  std::size_t components_ = 0;
  std::size_t placedBytes_ = 0;
};

}  // namespace

SceneLoader::SceneLoader(const ComponentRegistry& registry, Resources& resources, Log& log)
    : registry_(registry), resources_(resources), log_(log) {}

bool SceneLoader::Build(const std::string& name, Engine& engine,
                        std::vector<std::unique_ptr<SceneObject>>& roots) {
  if (!Resources::IsPlainName(name)) {
    lastError_ = "scene " + Quoted(name) + " refused: not a scene name";
    log_.Error(lastError_);
    return false;
  }
  const std::filesystem::path path = resources_.ScenePath(name);
  std::string text;
  if (!ReadFile(path, text)) {
    lastError_ = "scene " + Quoted(name) + " refused: " + Escaped(path.string()) + ": no such scene file";
    log_.Error(lastError_);
    return false;
  }
  return BuildFromText(text, path.string(), engine, roots);
}

bool SceneLoader::BuildFromText(std::string_view text, const std::string& file, Engine& engine,
                                std::vector<std::unique_ptr<SceneObject>>& roots) {
  SceneBuild build(registry_, resources_, engine);
  std::string refused;
  try {
    roots = build.Scene(SceneBuild::Parse(std::string(text), file), file, text.size());
  } catch (const LoadError& e) {
    refused = e.line;
  } catch (const nlohmann::json::exception& e) {
    refused = file + ": " + Escaped(e.what());
  } catch (const std::bad_alloc&) {
    // The build owns everything it made, so giving up frees it all again.
    refused = file + ": out of memory while building it";
  }
  if (!refused.empty()) {
    lastError_ = "scene refused: " + refused;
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

bool SceneLoader::HasReferences(const Behaviour& behaviour) {
  return registry_.HasReferences(behaviour);
}

}  // namespace haul
