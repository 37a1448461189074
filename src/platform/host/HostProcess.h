#pragma once

#include <string>

// Facts about the running process that the toolbox's Process Manager answers.
class HostProcess {
public:
    // The executable's file name, from /proc/self/exe (the program's name when that cannot be read).
    static std::string Name();
};
