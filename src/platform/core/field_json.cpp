/*
 * Moves declared fields between C++ values and JSON, in both directions, as visitors that a
 * behaviour's field declaration drives. The reader keeps a stack of frames, one per open list or
 * record, and looks up each name in the top one; the writer keeps a matching stack of JSON nodes
 * to add to. References are queued while reading and resolved later by the owner of the queue.
 * Nested records are checked for unknown names as they close, the outermost object only when
 * finish() is called after the visit.
 */
#include "platform/core/field_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/core/behaviour.h"
#include "platform/core/binding.h"
#include "platform/core/scene_values.h"

namespace td {

using nlohmann::json;

json float_to_json(float f) {
  if (!std::isfinite(f)) return nullptr;
  // JSON numbers are held as doubles, and widening 0.3f directly would print 0.30000001192092896.
  // Parsing its shortest text gives the double nearest 0.3, which prints as 0.3.
  return std::strtod(shortest_text(f).c_str(), nullptr);
}

json arg_to_json(const Arg& a) {
  return std::visit(
      [](const auto& v) -> json {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<V, float>) {
          return float_to_json(v);
        } else {
          return v;
        }
      },
      a);
}

FieldReader::FieldReader(const json& fields, std::string path, std::string scope,
                         std::vector<PendingRef>& refs,
                         std::vector<std::pair<Binding*, std::string>>* bindings)
    : scope_(std::move(scope)), refs_(refs), bindings_(bindings) {
  if (!fields.is_null() && !fields.is_object()) fail(path, "expected an object of fields");
  // Null fields become a frame without a node: every lookup in it misses, so all values keep what
  // they had.
  stack_.push_back({fields.is_null() ? nullptr : &fields, std::move(path), 0, {}});
}

void FieldReader::fail(const std::string& path, const std::string& what) const {
  throw SceneError("", path, what);
}

void FieldReader::check_unknown(const Frame& f) const {
  if (!f.node || !f.node->is_object()) return;
  for (auto it = f.node->begin(); it != f.node->end(); ++it) {
    // Only names that take() found are in `used`, so a misspelt field is reported here rather than
    // silently ignored.
    if (std::find(f.used.begin(), f.used.end(), it.key()) == f.used.end())
      fail(f.path + "/" + it.key(), "unknown field '" + it.key() + "'");
  }
}

void FieldReader::finish() {
  check_unknown(stack_.front());
}

const json* FieldReader::take(const char* name, std::string& path) {
  Frame& f = stack_.back();
  // A null name means the next list element. The counter advances even without a node, so paths
  // still tell elements apart: the third element of "/a" is "/a/2".
  if (!name) {
    size_t i = f.next++;
    path = last_path_ = f.path + "/" + std::to_string(i);
    if (!f.node) return nullptr;
    return i < f.node->size() ? &(*f.node)[i] : nullptr;
  }
  path = last_path_ = f.path + "/" + name;
  if (!f.node) return nullptr;
  auto it = f.node->find(name);
  if (it == f.node->end()) return nullptr;
  f.used.emplace_back(name);
  return &*it;
}

namespace {
std::string read_bool(const json& j, bool& out) {
  if (!j.is_boolean()) return std::string("expected true or false, found ") + json_type_name(j);
  out = j.get<bool>();
  return "";
}
std::string read_text(const json& j, std::string& out) {
  if (!j.is_string()) return std::string("expected a string, found ") + json_type_name(j);
  out = j.get<std::string>();
  return "";
}
}  // namespace

// An absent field leaves v untouched, so its value before the read is the default. parse returns
// an empty string on success.
template <class T>
void FieldReader::read(const char* name, T& v, std::string (*parse)(const json&, T&)) {
  std::string p;
  if (const json* j = take(name, p))
    if (std::string bad = parse(*j, v); !bad.empty()) fail(p, bad);
}

void FieldReader::value(const char* name, int32_t& v) {
  read(name, v, read_int32);
}
void FieldReader::value(const char* name, float& v) {
  read(name, v, read_float);
}
void FieldReader::value(const char* name, double& v) {
  read(name, v, read_double);
}
void FieldReader::value(const char* name, bool& v) {
  read(name, v, read_bool);
}
void FieldReader::value(const char* name, std::string& v) {
  read(name, v, read_text);
}
void FieldReader::value(const char* name, Vec3& v) {
  read(name, v, read_vec3);
}
void FieldReader::value(const char* name, Quat& v) {
  read(name, v, read_rotation);
}

void FieldReader::value(const char* name, Arg& v) {
  std::string p;
  const json* j = take(name, p);
  if (!j) return;
  // An explicit null clears the argument, while an absent field leaves it alone.
  if (j->is_null()) {
    v = std::monostate{};
  } else if (j->is_boolean()) {
    // The integer test must come before is_number(), which is true for integers too: 5 is stored
    // as int32_t, 5.0 as float.
    v = j->get<bool>();
  } else if (j->is_number_integer()) {
    int32_t i = 0;
    if (std::string bad = read_int32(*j, i); !bad.empty()) fail(p, bad);
    v = i;
  } else if (j->is_number()) {
    float f = 0;
    if (std::string bad = read_float(*j, f); !bad.empty()) fail(p, bad);
    v = f;
  } else if (j->is_string()) {
    v = j->get<std::string>();
  } else {
    fail(p, std::string("expected a number, string or boolean, found ") + json_type_name(*j));
  }
}

// Returns false when there is nothing to queue, for an absent or null field; the caller's Ref then
// keeps its value.
bool FieldReader::read_ref(const char* name, PendingRef& ref) {
  std::string p;
  const json* j = take(name, p);
  ref.json_path = p;
  if (!j) return false;
  if (j->is_null()) return false;
  if (!j->is_string()) fail(p, std::string("expected an object id, found ") + json_type_name(*j));
  std::string id = j->get<std::string>();
  ref.component_index = 0;
  // Only a non-empty, all-digit tail after the last colon is a component number: "door:2" gives id
  // "door" and index 2, while "door:" and "a:b" remain whole ids.
  if (auto colon = id.rfind(':'); colon != std::string::npos && colon + 1 < id.size() &&
                                  std::all_of(id.begin() + static_cast<long>(colon) + 1, id.end(),
                                              [](char c) { return c >= '0' && c <= '9'; })) {
    auto digits = std::string_view(id).substr(colon + 1);
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), ref.component_index);
    // The tail is known to be digits, so the one failure left is a number too big for an int.
    if (r.ec != std::errc()) fail(p, "component number out of range in '" + id + "'");
    id = id.substr(0, colon);
  }
  if (id.empty()) fail(p, "empty object id");
  ref.id = id;
  ref.scope = scope_;
  return true;
}

void FieldReader::object_ref(const char* name, Ref<GameObject>& r) {
  PendingRef ref;
  if (!read_ref(name, ref)) return;
  // Keeps the address of the Ref, so its owner must not move until the queue is resolved. Lists
  // are resized before their elements are visited, which keeps element addresses steady during the
  // read.
  ref.object = &r;
  refs_.push_back(std::move(ref));
}

void FieldReader::behaviour_ref(const char* name, const BehaviourSlot& slot) {
  PendingRef ref;
  if (!read_ref(name, ref)) return;
  ref.slot = slot;
  refs_.push_back(std::move(ref));
}

size_t FieldReader::begin_list(const char* name, size_t current) {
  std::string p;
  const json* j = take(name, p);
  if (j && !j->is_array()) fail(p, std::string("expected a list, found ") + json_type_name(*j));
  // Pushed even when the list is absent, because end_list() pops in either case. The current size
  // is then returned, and each element finds no node and keeps its value.
  stack_.push_back({j, p, 0, {}});
  return j ? j->size() : current;
}

void FieldReader::end_list() {
  stack_.pop_back();
}

bool FieldReader::begin_record(const char* name) {
  std::string p;
  const json* j = take(name, p);
  // No frame is pushed for an absent record, so end_record() must not follow a false result.
  if (!j) return false;
  if (!j->is_object()) fail(p, std::string("expected an object, found ") + json_type_name(*j));
  stack_.push_back({j, p, 0, {}});
  return true;
}

void FieldReader::end_record() {
  check_unknown(stack_.back());
  stack_.pop_back();
}

void FieldReader::invalid(const char* name, const std::string& what) {
  // List elements have no name to build a path from, so the path of the last lookup is used.
  fail(name ? stack_.back().path + "/" + name : last_path_, what);
}

void FieldReader::note_binding(Binding& b) {
  // The path recorded is that of the innermost open frame; callers that want no bindings pass a
  // null list.
  if (bindings_) bindings_->emplace_back(&b, stack_.back().path);
}

// ---------------------------------------------------------------------------

FieldWriter::FieldWriter(json& out, RefEncoder enc) : enc_(std::move(enc)) {
  // An existing object keeps its other keys; anything else is replaced by an empty object.
  if (!out.is_object()) out = json::object();
  stack_.push_back(&out);
}

// Returns the stored node, not the argument, so that begin_list() and begin_record() can push it.
// The pointer holds because nothing is added to the parent until the child has been popped.
json* FieldWriter::put(const char* name, json v) {
  json& top = *stack_.back();
  if (name) {
    top[name] = std::move(v);
    return &top[name];
  }
  top.push_back(std::move(v));
  return &top.back();
}

void FieldWriter::value(const char* name, float& v) {
  put(name, float_to_json(v));
}

void FieldWriter::value(const char* name, Arg& v) {
  put(name, arg_to_json(v));
}

void FieldWriter::object_ref(const char* name, Ref<GameObject>& r) {
  GameObject* o = r.get();
  // get() gives null for a destroyed target, so such a reference is written as null, as is one
  // with no encoder set.
  put(name, o && enc_.object ? enc_.object(o) : json(nullptr));
}

void FieldWriter::behaviour_ref(const char* name, const BehaviourSlot& slot) {
  Behaviour* b = slot.get();
  put(name, b && enc_.behaviour ? enc_.behaviour(b, slot) : json(nullptr));
}

size_t FieldWriter::begin_list(const char* name, size_t current) {
  stack_.push_back(put(name, json::array()));
  // Returning the current size makes the caller's resize a no-op, so writing leaves the list as it
  // was.
  return current;
}

bool FieldWriter::begin_record(const char* name) {
  stack_.push_back(put(name, json::object()));
  return true;
}

}  // namespace td
