#pragma once
#include <string>
#include <vector>

namespace game {

// folder/name, with the separator added only when folder does not end with one.
std::string joinPath(const std::string& folder, const std::string& name);

// The names in the open folder folder, without "." and "..", in the order the system gives.
std::vector<std::string> namesIn(int folder);

// Removes every entry of the open folder folder, without following any link: files, links,
// pipes and empty folders. A folder that is not empty is left, and with it its parent.
void removeEntries(int folder);

} // namespace game
