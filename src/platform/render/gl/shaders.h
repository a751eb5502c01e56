#pragma once
// Shader sources of the world renderer (GLSL 330 core).
namespace td::gl {

extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kScreenTriangleVertex;
extern const char* const kSkyFragment;
extern const char* const kStretchFragment;

}  // namespace td::gl
