/*
 * Hands scene registration, lookup, loading and the loaded event to Engine::Get(); no scene state
 * is kept here, so what these calls see depends on the current engine.
 */
#include "engine/core/scene.h"

#include "engine/core/engine.h"

namespace SceneManager {
void Register(const std::string& name, SceneBuilder builder) {
  Engine::Get().RegisterScene(name, std::move(builder));
}
bool IsRegistered(const std::string& name) {
  return Engine::Get().HasScene(name);
}
void LoadScene(const std::string& name) {
  Engine::Get().RequestLoad(name);
}
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
  return Engine::Get().RequestLoadAsync(name);
}
Scene& GetActiveScene() {
  return Engine::Get().ActiveScene();
}
Event<Scene&>& sceneLoaded() {
  return Engine::Get().SceneLoadedEvent();
}
}  // namespace SceneManager
