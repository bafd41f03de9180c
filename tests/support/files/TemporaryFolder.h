// An empty folder that is deleted, with all in it, when this object goes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/Errors.h"
#include "runtime/Files.h"

namespace Quorvel {

class TemporaryFolder {
public:
    TemporaryFolder() {
        if (!mkdtemp(path.data())) throw IOException("Could not make a temporary folder.");
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    ~TemporaryFolder() {
        Files::Flush();
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    const std::string& Path() const { return path; }
    std::string operator/(const std::string& name) const { return path + "/" + name; }

private:
    std::string path = std::filesystem::temp_directory_path() / "tarnwick-XXXXXX";
};

}  // namespace Quorvel
