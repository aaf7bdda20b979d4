#pragma once
// engine/data: scenes and templates as JSON files (format: docs/data-format.md).
//
// A file is read in two steps. Parsing checks every key against the component registry and
// converts every value, loading the assets it names (clips, controllers, templates); building then
// creates the objects, resolves references by path and activates the scene. Any fault stops with
// a DataError naming the file and the field path.
#include <string>

namespace kb {

class World;

// Registers the "Template" asset kind, makes the data folder's scenes the world's scene source and
// reads <dataDir>/settings.json into kb::Settings. Call once per world, after the modules'
// component types are registered.
void installData(World& world, const std::string& dataDir);

// Reads the text of a settings file (an object of strings, numbers and true/false) into
// kb::Settings; a fault throws DataError naming `file` and the key.
void applySettingsText(const std::string& text, const std::string& file);

}  // namespace kb
