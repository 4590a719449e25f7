#pragma once

#include <string>

// The folder of the running program, with its trailing '/': the database and the local pages
// lie beside the program, wherever it was started from.
std::string programFolder();

// The database engine cannot open a file whose path holds a colon: it reads what comes before
// as a server's name. When the program folder's path holds one, this gives the process a view
// of the folder under a path without one: a mount namespace of its own (inside a user namespace,
// which any user may make, mapping the user to itself) in which the folder is bound onto a
// folder inside the engine's lock folder. Call at the start of main, while the process has one
// thread. Where the system allows no such namespace nothing changes, and the engine's folder
// stays the program folder.
void reachProgramFolderWithoutColon();

// The folder that the engine opens the database and its own configuration from, with its
// trailing '/': the program folder, or its view without a colon.
std::string engineFolder();
