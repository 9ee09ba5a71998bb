// A folder of the program's files for one run that must never touch the player's.
#pragma once

#include <string>

// A folder of this process's own for the program's files (with its data folder), made in the
// system's temporary folder and removed with everything in it at the end.
class TScratchFolder {
public:
    explicit TScratchFolder(const std::string& name);
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;
    // Empty when it could not be made; then Problem says why.
    const std::string& Path() const { return path; }
    const std::string& Problem() const { return problem; }

private:
    std::string path, problem;
};
