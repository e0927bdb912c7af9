#pragma once
#include <memory>
#include <string>
#include <vector>

namespace eng {

class World;
class Object;

// Scenes and templates are JSON object trees:
//   { "name": "Garage", "tag": "", "layer": 0, "active": true,
//     "position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1],
//     "components": [ { "type": "Label", "enabled": true, "text": "..." } ],
//     "children": [ { "template": "MenuObjects/Box", "name": "Box", "overrides": { "Label.text": "x" } } ] }
// A scene file is { "objects": [ ... ] } (or just the list). A reference is "@/Root/Child" from the
// scene root, or "@Child/Leaf" from the root of the file ("@." is the root itself).
// Broken data yields an error naming the file, the object path and the field; nothing is built.

std::vector<std::unique_ptr<Object>> ReadScene(World& world, const std::string& sceneName, std::string* error);
bool SceneFileExists(const World& world, const std::string& sceneName);
std::string SceneFilePath(const World& world, const std::string& sceneName);

// Objects from JSON text (scene form); `fileLabel` names the source in errors.
std::vector<std::unique_ptr<Object>> ReadObjectsFromText(World& world, const std::string& text,
                                                         const std::string& fileLabel, std::string* error);

// One template file: a single object tree, kept unplaced.
std::unique_ptr<Object> ReadTemplateFile(World& world, const std::string& file, const std::string& label,
                                         std::string* error);
// The same from its text; `label` is the resource path ("MenuObjects/Box").
std::unique_ptr<Object> ReadTemplateText(World& world, const std::string& text, const std::string& label,
                                         std::string* error);

}  // namespace eng
