#pragma once

#include <optional>
#include <string>
#include <string_view>

// Deployment configuration: the environment variable when set (and not empty), else the first
// "key=value" line of verdalia.conf beside the program.
std::optional<std::string> deploymentSetting(const char* variable, std::string_view key);
