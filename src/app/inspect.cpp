#include "app/inspect.h"

#include "platform/core/field_json.h"

namespace app {

namespace {

// 0.3f as 0.3 rather than 0.30000001192092896: poses are read by people too.
nlohmann::json short_float(float f) {
  return td::float_to_json(f);
}

nlohmann::json vec(td::Vec3 v) {
  return {short_float(v.x), short_float(v.y), short_float(v.z)};
}

}  // namespace

nlohmann::json declared_fields(td::Behaviour& b) {
  td::RefEncoder enc;
  enc.object = [](td::GameObject* o) -> nlohmann::json {
    return {{"path", o->path()}, {"active", o->active_self()}};
  };
  enc.behaviour = [](td::Behaviour* ref, const td::BehaviourSlot&) -> nlohmann::json {
    nlohmann::json j = nlohmann::json::object();
    ref->describe_state(j);
    j["path"] = ref->game_object().path();
    j["enabled"] = ref->enabled();
    return j;
  };
  nlohmann::json fields = nlohmann::json::object();
  td::FieldWriter writer(fields, enc);
  b.fields(writer);
  return fields;
}

nlohmann::json dump_event(td::Behaviour& b) {
  return {{"ev", "dump"},
          {"class", b.type_name()},
          {"path", b.game_object().path()},
          {"fields", declared_fields(b)}};
}

nlohmann::json pose_event(const td::GameObject& o, td::Vec3 velocity) {
  td::Quat q = o.rotation();
  return {{"ev", "pose"},
          {"path", o.path()},
          {"position", vec(o.position())},
          {"rotation", {short_float(q.x), short_float(q.y), short_float(q.z), short_float(q.w)}},
          {"velocity", vec(velocity)}};
}

}  // namespace app
