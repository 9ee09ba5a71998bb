// The scratch folder: made under the system's temporary folder, named so that no two runs share one.
#include "frame/scratch_folder.h"

#include <filesystem>
#include <random>
#include <system_error>

#include "platform/files.h"

TScratchFolder::TScratchFolder(const std::string& name) {
    std::error_code code;
    const auto folder =
        std::filesystem::temp_directory_path(code) /
        (name + "-" + std::to_string(Platform::ProcessId()) + "-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder / "data", code);
    if (code) {
        problem = "no folder for the program's files: " + code.message();
        return;
    }
    path = folder.string();
}

TScratchFolder::~TScratchFolder() {
    std::error_code code;
    if (!path.empty()) std::filesystem::remove_all(path, code);
}
