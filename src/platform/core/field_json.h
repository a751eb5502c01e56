#pragma once
// Reading declared fields from scene JSON and writing them back out (trace dumps, copies).
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/fields.h"

namespace td {

// A bad scene file: the file, the JSON path of the offending value, and what is wrong.
class SceneError : public std::runtime_error {
 public:
  SceneError(const std::string& file, const std::string& json_path, const std::string& what)
      : std::runtime_error(file + ": at " + (json_path.empty() ? "/" : json_path) + ": " + what),
        file_(file),
        path_(json_path),
        message_(what) {}
  const std::string& file() const { return file_; }
  const std::string& json_path() const { return path_; }
  const std::string& message() const { return message_; }

 private:
  std::string file_, path_, message_;
};

// A reference met while reading, resolved once every object of the load exists.
struct PendingRef {
  std::string id;         // object id as written
  int component_index;    // "id:N" picks the N-th behaviour of the type; 0 otherwise
  std::string json_path;  // for the error message
  std::string scope;      // prefab instance prefix, tried first
  Ref<GameObject>* object = nullptr;
  BehaviourSlot slot;  // set for behaviour references
};

// Reads one behaviour's "fields" object. Errors throw SceneError (as a plain path, no file;
// the scene builder adds the file). finish() rejects fields the behaviour does not declare.
class FieldReader final : public Fields {
 public:
  FieldReader(const nlohmann::json& fields, std::string path, std::string scope,
              std::vector<PendingRef>& refs,
              std::vector<std::pair<Binding*, std::string>>* bindings);
  void finish();

  void value(const char* name, int32_t& v) override;
  void value(const char* name, float& v) override;
  void value(const char* name, double& v) override;
  void value(const char* name, bool& v) override;
  void value(const char* name, std::string& v) override;
  void value(const char* name, Vec3& v) override;
  void value(const char* name, Quat& v) override;
  void value(const char* name, Arg& v) override;
  void object_ref(const char* name, Ref<GameObject>& r) override;
  void behaviour_ref(const char* name, const BehaviourSlot& slot) override;
  size_t begin_list(const char* name, size_t current) override;
  void end_list() override;
  bool begin_record(const char* name) override;
  void end_record() override;
  void note_binding(Binding& b) override;
  void invalid(const char* name, const std::string& what) override;

 private:
  struct Frame {
    const nlohmann::json* node;
    std::string path;
    size_t next = 0;
    std::vector<std::string> used;
  };
  const nlohmann::json* take(const char* name, std::string& path);
  [[noreturn]] void fail(const std::string& path, const std::string& what) const;
  void check_unknown(const Frame& f) const;
  bool read_ref(const char* name, PendingRef& ref);
  // Reads `name` with `parse` when present; its complaint becomes an error at the value's path.
  template <class T>
  void read(const char* name, T& v, std::string (*parse)(const nlohmann::json&, T&));

  std::vector<Frame> stack_;
  std::string last_path_;  // of the value read last, for invalid()
  std::string scope_;
  std::vector<PendingRef>& refs_;
  std::vector<std::pair<Binding*, std::string>>* bindings_;
};

// How a writer shows references.
struct RefEncoder {
  std::function<nlohmann::json(GameObject*)> object;
  std::function<nlohmann::json(Behaviour*, const BehaviourSlot&)> behaviour;
};

// Writes every declared field into a JSON object.
class FieldWriter final : public Fields {
 public:
  FieldWriter(nlohmann::json& out, RefEncoder enc);

  void value(const char* name, int32_t& v) override { put(name, v); }
  void value(const char* name, float& v) override;
  void value(const char* name, double& v) override { put(name, v); }
  void value(const char* name, bool& v) override { put(name, v); }
  void value(const char* name, std::string& v) override { put(name, v); }
  void value(const char* name, Vec3& v) override {
    put(name, nlohmann::json::array({v.x, v.y, v.z}));
  }
  void value(const char* name, Quat& v) override {
    put(name, nlohmann::json::array({v.x, v.y, v.z, v.w}));
  }
  void value(const char* name, Arg& v) override;
  void object_ref(const char* name, Ref<GameObject>& r) override;
  void behaviour_ref(const char* name, const BehaviourSlot& slot) override;
  size_t begin_list(const char* name, size_t current) override;
  void end_list() override { stack_.pop_back(); }
  bool begin_record(const char* name) override;
  void end_record() override { stack_.pop_back(); }

 private:
  nlohmann::json* put(const char* name, nlohmann::json v);
  std::vector<nlohmann::json*> stack_;
  RefEncoder enc_;
};

nlohmann::json arg_to_json(const Arg& a);
// A float as the shortest JSON number that reads back as it (null when not finite).
nlohmann::json float_to_json(float f);

}  // namespace td
