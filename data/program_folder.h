#pragma once

#include <string>

// The folder of the running program, with its trailing '/': the database and the local pages
// lie beside the program, wherever it was started from.
std::string programFolder();
