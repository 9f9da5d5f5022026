#pragma once
// Where the overlay files, help pages and the initial clone file are: next to the program
// first, then the install folder (share/torvane beside the program's bin folder). The
// environment variable TORVANE_DATA_DIR names another folder.
#include <string>

// With a trailing separator.
[[nodiscard]] std::string cmcDataFolder();

// The user's own Torvane folder for what the program keeps on its own (the archive of images
// read from radios, alignment backups): the platform's user data folder + "torvane"; the
// environment variable TORVANE_USER_DATA_DIR names another folder. Made when missing; with a
// trailing separator.
[[nodiscard]] std::string cmcUserDataFolder();
