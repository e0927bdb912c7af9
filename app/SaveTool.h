#pragma once
#include <string>
#include <vector>

#include "engine/store/SettingsStore.h"

namespace carshop {

// The save as text: a JSON list of {"key", "type", "value"} in the order the keys were first
// written. Floats are printed with nine significant digits, which reads back to the same bits.
std::string SaveToJson(const std::vector<eng::StoreEntry>& entries);

// Reads such a list whole. False with `error` naming the problem (and the entry, numbered from 1)
// when any part of it is not a valid entry: nothing is half-read.
bool SaveFromJson(const std::string& text, const std::string& label, std::vector<eng::StoreEntry>& entries,
                  std::string* error);

// `carshop save export`: prints the save at `savePath`. Returns the exit status.
int ExportSave(const std::string& savePath);
// `carshop save import FILE`: checks the whole file, then writes its entries into the save; keys
// the file does not name keep their values. A bad file leaves the save untouched.
int ImportSave(const std::string& file, const std::string& savePath);

}  // namespace carshop
