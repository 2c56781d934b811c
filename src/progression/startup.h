#pragma once
// Start-up of the progression managers, and the profile printer of the command line.
#include <cstdio>

struct Catalogue;

namespace progression {

// Loads the item catalogue and creates the persistent managers (data manager, catalogue
// holder, the coin packs' store). A bad content file stops start-up: one message naming the file
// and the entry goes to standard error and the answer is false.
bool StartPersistentManagers();
// The same with a catalogue already loaded (tests, tools). Managers alive already stay.
bool StartPersistentManagers(const Catalogue& catalogue);

// Prints the decrypted save file of the data folder to out and answers 0; answers 1 with the
// reason on err when it is missing or unreadable. Never writes to the folder.
int PrintProfile(std::FILE* out, std::FILE* err);

}  // namespace progression
