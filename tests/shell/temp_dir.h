/*
 * Gives each test its own folder under the system temp directory, created by mkdtemp from a fixed
 * prefix and removed with everything in it when the object is destroyed. The helpers turn a bare
 * name into a path inside it, so tests write, read and count files without building paths.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace shell::testing {

// A fresh folder for the program's files, removed afterwards.
class TempDir {
  public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tkv-shell-XXXXXX").string();
        // mkdtemp fills in the trailing XXXXXX in place, so tmpl holds the real folder name
        // afterwards. A failure is only recorded as non-fatal, and path_ keeps the unfilled
        // pattern.
        if (::mkdtemp(tmpl.data()) == nullptr)
            ADD_FAILURE() << "mkdtemp failed";
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    // Copying is barred because each copy's destructor would remove the same folder.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }
    // Names in the folder, to see that no temporary file was left behind.
    int entries() const {
        int n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(path_))
            ++n;
        return n;
    }

  private:
    std::string path_;
};

}  // namespace shell::testing
