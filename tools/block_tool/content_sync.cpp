/*
 * Compares generated files with an asset folder and then brings the folder in line. Compare only
 * reads and returns a Report; Apply acts on that report, so it needs the same files and asset
 * folder Compare was given.
 */
#include "tools/block_tool/content_sync.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace block_tool {
namespace {

bool SameText(const std::filesystem::path& path, const std::string& text) {
    // Compared byte for byte, so other line endings count as a change. A file that cannot be
    // opened counts as different.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream current;
    current << in.rdbuf();
    return current.str() == text;
}

}  // namespace

ContentSync::Report ContentSync::Compare(const ContentFiles& files, const std::filesystem::path& assets,
                                         const std::vector<std::string>& owned) {
    Report report;
    for (const auto& [file, text] : files) {
        if (SameText(assets / file, text))
            ++report.unchanged;
        else
            report.changed.push_back(file);
    }
    for (const std::string& folder : owned) {
        // A folder not made yet holds nothing stale, and iterating over it would throw.
        if (!std::filesystem::is_directory(assets / folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / folder)) {
            if (!entry.is_regular_file()) continue;
            // Brought to the form of the map's keys: relative to the assets, with forward slashes
            // on each platform.
            const std::string file = entry.path().lexically_relative(assets).generic_string();
            if (!files.count(file)) report.stale.push_back(file);
        }
    }
    // Directory order is unspecified; sorting keeps the listing the same between runs.
    std::sort(report.stale.begin(), report.stale.end());
    return report;
}

void ContentSync::WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        // The inner scope closes the stream before the rename, so its buffered text is written out
        // first.
        std::ofstream out(temporary, std::ios::binary);
        out << text;
        if (!out) throw std::runtime_error(path.string() + ": cannot be written");
    }
    std::filesystem::rename(temporary, path);
}

void ContentSync::Apply(const ContentFiles& files, const Report& report,
                        const std::filesystem::path& assets) {
    // A changed name that is not among the files makes at() throw.
    for (const std::string& file : report.changed) WriteFile(assets / file, files.at(file));
    for (const std::string& file : report.stale) std::filesystem::remove(assets / file);
}

}  // namespace block_tool
